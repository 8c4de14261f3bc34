#pragma once

/** The saturation curve shared by the drive stage and the filters' stage states.

    A rational approximation of tanh: shape (x) ≈ x for small signals and tends to ±1 for large
    ones. The scales are the factor applied to positive and to negative inputs (the drive stage
    and the filters use 2 × (1 ∓ 0.00001), a slight asymmetry that is part of the sound).
*/
struct GroltSaturation
{
    static constexpr float positiveScale = 2.0f * (1.0f - 0.00001f);
    static constexpr float negativeScale = -2.0f * (1.0f + 0.00001f);

    static inline float shape (float x) noexcept
    {
        if (x >= 0.0f)
        {
            const float a = positiveScale * x;
            const float p = ((a + 3.0f) * a + 6.0f) * a;
            return p / (p + 12.0f);
        }

        const float a = negativeScale * x;
        const float p = ((a + 3.0f) * a + 6.0f) * a;
        return -p / (p + 12.0f);
    }
};
