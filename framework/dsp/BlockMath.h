#pragma once

namespace mirvak
{

/** std::tan and std::exp2 of floats over whole arrays, with results identical to the C library's,
    bit for bit.

    A chain that quantises (a bit crusher) or resonates turns a one-ulp difference upstream into a
    whole quantisation step or a clearly different ring, so approximations are not an option where
    the sound must stay what it was; yet per-sample library calls cost more than the rest of a
    modulated stage. On x86-64 with glibc, these run the library's own algorithms (its float tan
    kernel and argument reduction, its table-driven exp2 in double precision, with or without fused
    multiply-adds: the float results are the same either way) four lanes at a time. A check when the
    library loads compares them with the library on a spread of arguments, and any difference (a
    C library with other algorithms) sends every call to the library instead; arguments the vector
    forms do not cover (non-finite, very large) always go to the library. Elsewhere they are plain
    loops over the library.

    Input and output may be the same array. Safe on the audio thread: no allocation, no lock.
*/
struct BlockMath
{
    /** out[i] = std::tan (x[i]) for i in [0, n). */
    static void tan (const float* x, float* out, int n) noexcept;

    /** out[i] = std::exp2 (x[i]) for i in [0, n). */
    static void exp2 (const float* x, float* out, int n) noexcept;

    /** True when the vector forms are in use (they matched the C library when it loaded). */
    static bool tanIsVectorised() noexcept;
    static bool exp2IsVectorised() noexcept;
};

} // namespace mirvak
