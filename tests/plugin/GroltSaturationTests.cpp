// The saturation curve every drive pass applies, checked against its two-sided definition.

#include "plugin/GroltSaturation.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// The reference runs one rational curve on either side of zero and differs only in scale and sign.
// With a scale of 2, x = 1 gives a = 2, p = 32 and 32 / 44, about 0.727.
TEST (Saturation, BranchFreeFormEqualsTheTwoSidedDefinition)
{
    auto reference = [] (float x)
    {
        if (x >= 0.0f)
        {
            const float a = GroltSaturation::positiveScale * x;
            const float p = ((a + 3.0f) * a + 6.0f) * a;
            return p / (p + 12.0f);
        }

        // The negative scale makes a positive here, so the minus in the return gives the result
        // the sign of x.
        const float a = GroltSaturation::negativeScale * x;
        const float p = ((a + 3.0f) * a + 6.0f) * a;
        return -p / (p + 12.0f);
    };

    juce::Random random (3);

    for (int i = 0; i < 200000; ++i)
    {
        // The exponent runs from -5 to 3, so the linear part and the saturated ends are both hit.
        const float x = (random.nextFloat() * 2.0f - 1.0f) * std::pow (10.0f, random.nextFloat() * 8.0f - 5.0f);
        ASSERT_EQ (GroltSaturation::shape (x), reference (x)) << x;
    }
}

TEST (Saturation, SmallSignalsPassLargeOnesApproachOne)
{
    // Near zero p is about 6a, which makes the result a / 2, or x itself.
    EXPECT_NEAR (GroltSaturation::shape (0.001f), 0.001f, 1e-6f);
    EXPECT_NEAR (GroltSaturation::shape (-0.001f), -0.001f, 1e-6f);
    EXPECT_GT (GroltSaturation::shape (100.0f), 0.999f);
    EXPECT_LT (GroltSaturation::shape (-100.0f), -0.999f);
    EXPECT_EQ (GroltSaturation::shape (0.0f), 0.0f);

    for (float x = -10.0f; x < 10.0f; x += 0.01f)
        ASSERT_LE (GroltSaturation::shape (x), GroltSaturation::shape (x + 0.01f)) << x; // monotonic
}
