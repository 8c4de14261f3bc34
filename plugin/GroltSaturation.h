#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/** Four floats, or four 32-bit integers, in one vector register: GCC and Clang vector extensions,
    which compile to SSE on x86-64 and to NEON on ARM. */
typedef float GroltFloat4 __attribute__ ((vector_size (16)));
typedef std::int32_t GroltInt4 __attribute__ ((vector_size (16)));

inline GroltFloat4 groltSplat (float v) noexcept
{
    return GroltFloat4 { v, v, v, v };
}

/** The saturation curve shared by the drive stage and the filters' stage states.

    A rational approximation of tanh: shape (x) ≈ x for small signals and tends to ±1 for large
    ones. The scales are the factor applied to positive and to negative inputs (the drive stage
    and the filters use 2 × (1 ∓ 0.00001), a slight asymmetry that is part of the sound).
*/
struct GroltSaturation
{
    static constexpr float positiveScale = 2.0f * (1.0f - 0.00001f);
    static constexpr float negativeScale = -2.0f * (1.0f + 0.00001f);

    /** For x ≥ 0 it is p ÷ (p + 12) with a = positiveScale · x, for x < 0 the negative of the same
        with a = negativeScale · x (the same products, as multiplication is symmetric in sign).
        The sign picks the scale and goes back on the result through bit operations, never a
        jump: on audio the sign is a coin toss that a branch would mispredict half the time. */
    static inline float shape (float x) noexcept
    {
        const std::uint32_t bits = toBits (x);
        const std::uint32_t sign = bits & 0x80000000u;
        const std::uint32_t negative = 0u - (bits >> 31);
        const std::uint32_t scaleBits = positiveBits() ^ ((positiveBits() ^ negativeBits()) & negative);
        const float a = fromBits (scaleBits) * fromBits (bits & 0x7fffffffu);
        const float p = ((a + 3.0f) * a + 6.0f) * a;
        return fromBits (toBits (p / (p + 12.0f)) | sign); // the quotient is never negative
    }

    /** shape() on each lane, with the same operations in the same order (the same results). */
    static inline GroltFloat4 shape (GroltFloat4 x) noexcept
    {
        const auto bits = (GroltInt4) x;
        const GroltFloat4 a = scaledMagnitude (bits);
        const GroltFloat4 p = ((a + 3.0f) * a + 6.0f) * a;
        return withSignOf (bits, p / (p + 12.0f));
    }

    /** The same curve with a shorter chain of dependent operations, for recurrences that wait
        on it every sample: p and p + 12 are formed side by side as a²·(a + 3) + 6a and
        a²·(a + 3) + (6a + 12), three dependent operations after a instead of five. Rounding
        differs from shape()'s by at most four units in the last place. */
    static inline GroltFloat4 shapeShortChain (GroltFloat4 x) noexcept
    {
        const auto bits = (GroltInt4) x;
        const GroltFloat4 a = scaledMagnitude (bits);
        const GroltFloat4 cubic = (a * a) * (a + 3.0f), sixA = 6.0f * a;
        return withSignOf (bits, (cubic + sixA) / (cubic + (sixA + 12.0f)));
    }

private:
    /** a of each lane: |x| times the scale x's sign picks, by a lane select (one blend with AVX). */
    static inline GroltFloat4 scaledMagnitude (GroltInt4 bits) noexcept
    {
        const GroltFloat4 scale = bits < 0 ? groltSplat (-negativeScale) : groltSplat (positiveScale);
        return scale * (GroltFloat4) (bits & 0x7fffffff);
    }

    /** A never-negative quotient with the sign of the lane's input put back. */
    static inline GroltFloat4 withSignOf (GroltInt4 bits, GroltFloat4 quotient) noexcept
    {
        return (GroltFloat4) ((GroltInt4) quotient | (bits & (std::int32_t) 0x80000000u));
    }

    static inline std::uint32_t toBits (float f) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &f, sizeof (b));
        return b;
    }

    static inline float fromBits (std::uint32_t b) noexcept
    {
        float f;
        std::memcpy (&f, &b, sizeof (f));
        return f;
    }

    static inline std::uint32_t positiveBits() noexcept { return toBits (positiveScale); }
    static inline std::uint32_t negativeBits() noexcept { return toBits (-negativeScale); }
};
