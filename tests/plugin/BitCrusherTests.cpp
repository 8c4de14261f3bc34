// The bit crusher, checked with the quantisation steps that define it.

#include "plugin/BitCrusher.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

using testsignals::constant;

TEST (BitCrusher, DepthAndQuantisation)
{
    BitCrusher c;
    auto half = constant (1, 4, 0.0f);
    c.process (half.getArrayOfWritePointers(), half.getNumChannels(), 4, 0.5f);
    EXPECT_NEAR (c.getBits(), 4.659f, 1e-3f);
    EXPECT_NEAR (c.getLevels(), 12.635f, 1e-3f);

    struct Case
    {
        float in, out;
    };
    const Case full[] = { { 0.4f, 0.0f }, { 0.6f, 1.0f }, { -0.6f, -1.0f },
                          { 0.5f, 0.0f }, { 1.5f, 2.0f }, { -1.4f, -1.0f } };
    juce::AudioBuffer<float> b (1, 6);
    for (int i = 0; i < 6; ++i)
        b.setSample (0, i, full[i].in);
    c.process (b.getArrayOfWritePointers(), b.getNumChannels(), 6, 1.0f);
    EXPECT_EQ (c.getBits(), 1.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (b.getSample (0, i), full[i].out) << full[i].in; // ties go to even

    // Crush 0 keeps 24 bits: everything a float holds between -1 and 1 at 2^-23 resolution.
    auto fine = constant (1, 1, 0.123456789f);
    c.process (fine.getArrayOfWritePointers(), fine.getNumChannels(), 1, 0.0f);
    EXPECT_NEAR (fine.getSample (0, 0), 0.123456789f, 1.0f / 8388608.0f);

    // Very loud input saturates the rounding instead of wrapping around.
    auto loud = constant (1, 1, 1.0e12f);
    c.process (loud.getArrayOfWritePointers(), loud.getNumChannels(), 1, 0.0f);
    EXPECT_GT (loud.getSample (0, 0), 0.0f);
}

TEST (BitCrusher, ModulatedPathStopsJustAboveOneBit)
{
    BitCrusher c;
    std::vector<float> lfo { 0.0f, 1.0f };
    juce::AudioBuffer<float> b (1, 2);
    b.setSample (0, 0, 0.3f);
    b.setSample (0, 1, 0.3f);
    c.process (b.getArrayOfWritePointers(), 1, 2, 1.0f, { 1.0f, lfo.data() });
    const float levels = std::exp2 (1.001f) * 0.5f;
    EXPECT_FLOAT_EQ (b.getSample (0, 0), std::nearbyint (0.3f * levels) / levels);
    EXPECT_NEAR (b.getSample (0, 1), 0.3f, 1.0f / 8388608.0f); // lfo 1, depth 1: no crush
}
