#pragma once

#include <cstdint> // brings the C library's identification (__GLIBC__)

/** MIRVAK_VECTOR_CLONES before a function builds it twice, for the x86-64 baseline and for AVX2,
    and the loader picks the one the processor runs (an ELF indirect function, resolved once).
    The loops the compiler vectorises then take eight floats per instruction instead of four on
    most processors of the last decade.

    Fit for code whose results must not depend on the processor: AVX2 brings no fused
    multiply-add (that is a separate extension, left out), so every product and sum rounds
    exactly as in the baseline build and both copies compute the same bits.

    GCC with glibc only: clang 14 emits the clones of a function defined in one file but not the
    symbol that calls from other files link to, and other C libraries may lack indirect functions.
    ThreadSanitizer builds go without: the loader runs the picking code before the sanitizer's
    runtime is ready, and the instrumented code crashes there. Elsewhere the macro is empty.
*/
#if defined(__x86_64__) && defined(__ELF__) && defined(__GLIBC__) && defined(__GNUC__) && ! defined(__clang__) \
    && ! defined(__SANITIZE_THREAD__) && ! defined(MIRVAK_NO_VECTOR_CLONES)
#define MIRVAK_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define MIRVAK_VECTOR_CLONES
#endif
