// Drive, crush and downsample, each checked with the numbers that define it.

#include "plugin/BitCrusher.h"
#include "plugin/DriveStage.h"
#include "plugin/GroltSaturation.h"
#include "plugin/RateReducer.h"

#include <gtest/gtest.h>

namespace
{
    // Fills whole channels with one value, so a change from sample to sample in the output comes
    // from the stage under test and not from its input.
    juce::AudioBuffer<float> constant (int channels, int n, float v)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), v, n);
        return b;
    }

    // Feeds the curve its own output, which is what the unmodulated drive path is expected to do
    // to a sample after the gain.
    float shape2 (float x)
    {
        return GroltSaturation::shape (GroltSaturation::shape (x));
    }
}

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

        const float a = GroltSaturation::negativeScale * x;
        const float p = ((a + 3.0f) * a + 6.0f) * a;
        return -p / (p + 12.0f);
    };

    // The fixed seed repeats the same inputs on each run, so a failing x can be reproduced.
    juce::Random random (3);

    for (int i = 0; i < 200000; ++i)
    {
        const float x = (random.nextFloat() * 2.0f - 1.0f) * std::pow (10.0f, random.nextFloat() * 8.0f - 5.0f);
        // Equality is exact, so the faster form may not even round differently from the reference.
        ASSERT_EQ (GroltSaturation::shape (x), reference (x)) << x;
    }
}

TEST (Saturation, SmallSignalsPassLargeOnesApproachOne)
{
    EXPECT_NEAR (GroltSaturation::shape (0.001f), 0.001f, 1e-6f);
    EXPECT_NEAR (GroltSaturation::shape (-0.001f), -0.001f, 1e-6f);
    EXPECT_GT (GroltSaturation::shape (100.0f), 0.999f);
    EXPECT_LT (GroltSaturation::shape (-100.0f), -0.999f);
    EXPECT_EQ (GroltSaturation::shape (0.0f), 0.0f);

    for (float x = -10.0f; x < 10.0f; x += 0.01f)
        ASSERT_LE (GroltSaturation::shape (x), GroltSaturation::shape (x + 0.01f)) << x; // monotonic
}

// The silent first block lets the gains settle at full drive, where the input is multiplied by 16.
// Without it the samples checked would still lie on a ramp.
TEST (DriveStage, BlockPathAtFullDriveIsTwoPassesOfTheCurve)
{
    DriveStage drive;
    drive.prepare (48000.0, 512, 2);
    auto warmUp = constant (2, 512, 0.0f);
    drive.process (warmUp.getArrayOfWritePointers(), warmUp.getNumChannels(), 512, 1.0f); // the gains reach their targets

    auto b = constant (2, 512, 0.001f);
    drive.process (b.getArrayOfWritePointers(), b.getNumChannels(), 512, 1.0f);
    EXPECT_FLOAT_EQ (b.getSample (0, 10), shape2 (16.0f * 0.001f));
    // 0.016 is small enough for both passes to leave it almost unchanged, so the right channel can
    // be checked against the plain gain.
    EXPECT_NEAR (b.getSample (1, 10), 0.016f, 1e-4f);

    // -0.8 becomes -12.8 after the gain, about -0.999 after one pass and about -0.727 after two.
    // Sample 0 is checked because no ramp may restart at a block boundary.
    auto loud = constant (2, 512, -0.8f);
    drive.process (loud.getArrayOfWritePointers(), loud.getNumChannels(), 512, 1.0f);
    EXPECT_FLOAT_EQ (loud.getSample (0, 0), shape2 (16.0f * -0.8f));
}

TEST (DriveStage, ZeroDrivePassesTheSignalAfterTheStartUpRamp)
{
    DriveStage drive;
    drive.prepare (48000.0, 512, 2);
    auto b = constant (2, 512, 0.3f);
    drive.process (b.getArrayOfWritePointers(), b.getNumChannels(), 512, 0.0f);

    // The wet gain starts at 1 and falls to 0 over the first 256 samples.
    EXPECT_GT (b.getSample (0, 0), 0.3f);
    // Sample 300 lies past the 256-sample ramp, so only the dry signal is left.
    EXPECT_NEAR (b.getSample (0, 300), 0.3f, 1e-7f);
    // A second block at the same drive must pass from its very first sample, which shows that the
    // ramp belongs to the start-up and not to each block.
    auto after = constant (2, 512, 0.3f);
    drive.process (after.getArrayOfWritePointers(), after.getNumChannels(), 512, 0.0f);
    EXPECT_NEAR (after.getSample (1, 0), 0.3f, 1e-7f);
}

// The last argument pairs a modulation depth with one LFO value per sample. A high LFO lowers the
// drive, and this path applies the curve three times where the unmodulated one applies it twice.
TEST (DriveStage, ModulationFollowsTheLfoWithThreePasses)
{
    DriveStage drive;
    drive.prepare (48000.0, 512, 2);
    std::vector<float> lfo (512);

    // lfo at 1 with full depth: the drive amount is 0, the signal passes.
    std::fill (lfo.begin(), lfo.end(), 1.0f);
    // Eight blocks give the smoothed values 4096 samples to settle; only the last sample of the
    // last block is compared.
    for (int i = 0; i < 8; ++i)
    {
        auto b = constant (2, 512, 0.2f);
        drive.process (b.getArrayOfWritePointers(), 2, 512, 0.9f, { 1.0f, lfo.data() });
        if (i == 7)
        {
            EXPECT_NEAR (b.getSample (0, 511), 0.2f, 1e-6f);
        }
    }
    EXPECT_EQ (drive.getCachedDrive(), 0.0f);

    // lfo at 0: full drive, three passes of the curve.
    std::fill (lfo.begin(), lfo.end(), 0.0f);
    // Declared outside the loop so that the last block can still be read after it.
    juce::AudioBuffer<float> b;
    for (int i = 0; i < 8; ++i)
    {
        b = constant (2, 512, 0.01f);
        drive.process (b.getArrayOfWritePointers(), 2, 512, 1.0f, { 0.5f, lfo.data() });
    }
    // 0.01 times the gain of 16 is 0.16, which comes out near 0.1585, 0.1570 and 0.1556 after one,
    // two and three passes. The last two differ by about 0.0014, well above the 1e-4 asked for
    // below.
    const float three = GroltSaturation::shape (shape2 (16.0f * 0.01f));
    EXPECT_NEAR (b.getSample (1, 511), three, 1e-5f);
    EXPECT_GT (std::abs (three - shape2 (0.16f)), 1e-4f); // two and three passes differ audibly
}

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
    // At one bit there is one level per unit, so samples round to whole numbers. 1.5 comes out as
    // 2, which shows that the crusher does not limit its output to 1.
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
    // Scaled by 2^23 this is about 8.4e18, far beyond a 32-bit integer. Only the sign is checked,
    // as a wrapped value could turn negative.
    c.process (loud.getArrayOfWritePointers(), loud.getNumChannels(), 1, 0.0f);
    EXPECT_GT (loud.getSample (0, 0), 0.0f);
}

// Two neighbouring samples get opposite LFO values, so the bit depth has to follow the LFO sample
// by sample: full crush on the first, none on the second.
TEST (BitCrusher, ModulatedPathStopsJustAboveOneBit)
{
    BitCrusher c;
    std::vector<float> lfo { 0.0f, 1.0f };
    juce::AudioBuffer<float> b (1, 2);
    b.setSample (0, 0, 0.3f);
    b.setSample (0, 1, 0.3f);
    c.process (b.getArrayOfWritePointers(), 1, 2, 1.0f, { 1.0f, lfo.data() });
    // The modulated path bottoms out at 1.001 bits, or about 1.0007 levels, so 0.3 rounds to 0.
    const float levels = std::exp2 (1.001f) * 0.5f;
    EXPECT_FLOAT_EQ (b.getSample (0, 0), std::nearbyint (0.3f * levels) / levels);
    EXPECT_NEAR (b.getSample (0, 1), 0.3f, 1.0f / 8388608.0f); // lfo 1, depth 1: no crush
}

// The hold is a time and not a fixed sample count: 441 samples at 44.1 kHz are 10 ms, while 56 at
// 44.1 kHz and 61 at 48 kHz are both about 1.27 ms.
TEST (RateReducer, HoldLengths)
{
    struct Case
    {
        float downsamp, rate;
        int hold;
    };
    const Case cases[] = { { 1.0f, 44100.0f, 441 }, { 0.5f, 44100.0f, 56 }, { 0.5f, 48000.0f, 61 }, { 0.0f, 48000.0f, 1 } };

    for (const auto& c : cases)
    {
        RateReducer r;
        const int n = 2000;
        r.prepare (c.rate, n, 2);
        juce::AudioBuffer<float> b (2, n);
        // A ramp makes each input value name its own index, so a held output tells which sample
        // was captured. The negated right channel shows that both channels capture at the same
        // moment.
        for (int i = 0; i < n; ++i)
        {
            b.setSample (0, i, (float) i);
            b.setSample (1, i, (float) -i);
        }
        r.process (b.getArrayOfWritePointers(), 2, n, c.downsamp);

        // Every run of equal values is one hold: all full runs have the same length.
        int runStart = 0;
        // The run cut off by the end of the block is not measured. With a hold of 441, runs start
        // at 0, 441, 882, 1323 and 1764, and the last one has only 236 samples.
        for (int i = 1; i < n; ++i)
        {
            if (b.getSample (0, i) != b.getSample (0, i - 1))
            {
                ASSERT_EQ (i - runStart, c.hold) << c.downsamp << " @ " << c.rate;
                ASSERT_EQ (b.getSample (0, i), (float) i); // each capture is the sample itself
                ASSERT_EQ (b.getSample (1, i), (float) -i);
                runStart = i;
            }
        }
        EXPECT_EQ (b.getSample (0, 0), 0.0f);
    }
}

TEST (RateReducer, CountdownCarriesAcrossBlocksAndResets)
{
    RateReducer r;
    r.prepare (44100.0, 30, 1);
    juce::AudioBuffer<float> a (1, 30), b (1, 30);
    for (int i = 0; i < 30; ++i)
    {
        a.setSample (0, i, (float) i);
        b.setSample (0, i, (float) (100 + i));
    }
    r.process (a.getArrayOfWritePointers(), 1, 30, 0.5f); // hold 56: 30 samples here, 26 in the next block
    r.process (b.getArrayOfWritePointers(), 1, 30, 0.5f);
    // The second block still repeats the 0 captured in the first one, so the held value has to
    // survive between calls along with the countdown.
    EXPECT_EQ (b.getSample (0, 25), 0.0f);
    EXPECT_EQ (b.getSample (0, 26), 126.0f);

    // Only 4 of the 56 samples of the current hold have been used. Without the reset the next
    // block would repeat 126 throughout.
    r.resetCountdown();
    for (int i = 0; i < 30; ++i)
        b.setSample (0, i, (float) (200 + i));
    r.process (b.getArrayOfWritePointers(), 1, 30, 0.5f);
    EXPECT_EQ (b.getSample (0, 0), 200.0f); // captured at once
    EXPECT_EQ (b.getSample (0, 29), 200.0f);
}
