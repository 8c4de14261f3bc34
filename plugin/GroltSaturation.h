#pragma once

#include <cmath>

/** The saturation curve shared by the drive stage and the filters' stage states.

    A rational approximation of tanh: shape (x) ≈ x for small signals and tends to ±1 for large
    ones. The scales are the factor applied to positive and to negative inputs (the drive stage
    and the filters use 2 × (1 ∓ 0.00001), a slight asymmetry that is part of the sound).
*/
struct GroltSaturation
{
    static constexpr float positiveScale = 2.0f * (1.0f - 0.00001f);
    static constexpr float negativeScale = -2.0f * (1.0f + 0.00001f);

    /** Written without branches so that loops over samples vectorise: for x ≥ 0 it is
        p ÷ (p + 12) with a = positiveScale · x, for x < 0 the negative of the same with
        a = negativeScale · x (the same products, as multiplication is symmetric in sign). */
    static inline float shape (float x) noexcept
    {
        const float magnitudeScale = std::signbit (x) ? -negativeScale : positiveScale;
        const float a = magnitudeScale * std::abs (x);
        const float p = ((a + 3.0f) * a + 6.0f) * a;
        return std::copysign (p / (p + 12.0f), x);
    }
};
