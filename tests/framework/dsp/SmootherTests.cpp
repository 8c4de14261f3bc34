/*
 * Checks two ways of gliding to a new value by reading the values sample by sample. GainSmoother
 * multiplies audio in whole blocks or hands out one gain per call, and moves by a share of the
 * remaining distance unless the block is long enough to finish the ramp. LinearSmoother writes
 * evenly spaced values and lands on its target after a fixed number of steps. Both keep their
 * position between calls, so the results depend on the order of calls.
 */
#include "framework/dsp/GainSmoother.h"
#include "framework/dsp/LinearSmoother.h"

#include <gtest/gtest.h>

using mirvak::GainSmoother;
using mirvak::LinearSmoother;

namespace
{
    // Filled with ones, a buffer shows the applied gain directly as its sample values.
    juce::AudioBuffer<float> ones (int channels, int n)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0f, n);
        return b;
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

    // Sample 255 is at 1 - 255/512, about 0.502, so the target first appears at sample 256.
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
    // A block of 64 covers 64/256 of the distance: 1 goes to 0.75, and the next block takes a
    // quarter of what is left, giving 0.5625.
    EXPECT_FLOAT_EQ (s.getCurrent(), 0.75f);
    EXPECT_EQ (b.getSample (0, 0), 1.0f);

    s.applyBlock (b, 1, 64, 0.0f);
    EXPECT_FLOAT_EQ (s.getCurrent(), 0.5625f);

    // Shares of a distance alone would only approach the target, so a gain this close lands on it.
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

TEST (LinearSmoother, ReachesTheTargetInItsStepsAndSettles)
{
    LinearSmoother s (128);
    s.setTarget (8000.0f);
    std::vector<float> v (200);
    s.fill (v.data(), 100);
    s.fill (v.data() + 100, 100);

    // The first value is already one step along, 62.5, so the 128th value, v[127], is the target.
    EXPECT_FLOAT_EQ (v[0], 8000.0f / 128.0f);
    EXPECT_NEAR (v[126], 8000.0f * 127.0f / 128.0f, 0.01f);
    EXPECT_EQ (v[127], 8000.0f);
    EXPECT_EQ (v[199], 8000.0f);
    EXPECT_TRUE (s.isSettled());

    for (size_t i = 1; i < v.size(); ++i)
        ASSERT_GE (v[i], v[i - 1]);

    // A target set while settled at the same value changes nothing.
    s.setTarget (8000.0f);
    EXPECT_TRUE (s.isSettled());
}
