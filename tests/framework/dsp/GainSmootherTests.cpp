/*
 * Checks by exact numbers how a gain travels to its target, in blocks and sample by sample, with a
 * step count of 256 throughout. A block at least that long ramps linearly and then holds, a
 * shorter one covers its share of the remaining distance, and a gain that is already very close
 * takes the target exactly. The buffers are filled with ones, so the output samples are the
 * applied gains themselves.
 */
#include "framework/dsp/GainSmoother.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

using mirvak::GainSmoother;

namespace
{
    juce::AudioBuffer<float> ones (int channels, int n)
    {
        return testsignals::constant (channels, n, 1.0f);
    }
}

TEST (GainSmoother, LongBlockRampsOverStepsThenHoldsTheTarget)
{
    GainSmoother s (256, 1.0f);
    auto b = ones (2, 512);
    s.applyBlock (b, 2, 512, 0.5f);

    const float increment = (0.5f - 1.0f) / 256.0f;
    float expected = 1.0f;

    for (int j = 0; j < 256; ++j, expected += increment)
        ASSERT_EQ (b.getSample (1, j), expected) << j; // accumulated in float, stopping one step short

    EXPECT_GT (b.getSample (0, 255), 0.5f);
    EXPECT_EQ (b.getSample (0, 256), 0.5f);
    EXPECT_EQ (b.getSample (1, 511), 0.5f);
    EXPECT_EQ (s.getCurrent(), 0.5f);

    auto silent = ones (1, 300);
    s.applyBlock (silent, 1, 300, 0.0f);
    EXPECT_EQ (silent.getSample (0, 299), 0.0f);
}

TEST (GainSmoother, ShortBlocksMoveTheirShareOfTheDistance)
{
    GainSmoother s (256, 1.0f);
    auto b = ones (1, 64);
    s.applyBlock (b, 1, 64, 0.0f);
    EXPECT_FLOAT_EQ (s.getCurrent(), 0.75f);
    EXPECT_EQ (b.getSample (0, 0), 1.0f);

    // The share is taken of what is left, not of the original distance: 64/256 of 0.75 goes,
    // leaving 0.5625.
    s.applyBlock (b, 1, 64, 0.0f);
    EXPECT_FLOAT_EQ (s.getCurrent(), 0.5625f);

    GainSmoother close (256, 0.500001f);
    close.applyBlock (b, 1, 64, 0.5f);
    EXPECT_EQ (close.getCurrent(), 0.5f);
}

TEST (GainSmoother, PerSampleFormMovesOneStepOfTheRemainingDistance)
{
    GainSmoother s (256, 1.0f);
    EXPECT_FLOAT_EQ (s.nextGain (0.0f), 1.0f - 1.0f / 256.0f);
    EXPECT_FLOAT_EQ (s.getCurrent(), 1.0f - 1.0f / 256.0f);
    EXPECT_EQ (s.nextGain (s.getCurrent()), s.getCurrent());

    GainSmoother close (256, 0.300001f);
    const float g = close.nextGain (0.3f);
    EXPECT_NE (g, 0.3f); // the sample still gets the step
    EXPECT_EQ (close.getCurrent(), 0.3f);
}
