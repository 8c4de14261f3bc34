// The drive stage, checked with the passes of the saturation curve that define it.

#include "plugin/DriveStage.h"
#include "plugin/GroltSaturation.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

using testsignals::constant;

namespace
{
    float shape2 (float x)
    {
        return GroltSaturation::shape (GroltSaturation::shape (x));
    }
}

TEST (DriveStage, BlockPathAtFullDriveIsTwoPassesOfTheCurve)
{
    DriveStage drive;
    drive.prepare (48000.0, 512, 2);
    auto warmUp = constant (2, 512, 0.0f);
    drive.process (warmUp.getArrayOfWritePointers(), warmUp.getNumChannels(), 512, 1.0f); // the gains reach their targets

    auto b = constant (2, 512, 0.001f);
    drive.process (b.getArrayOfWritePointers(), b.getNumChannels(), 512, 1.0f);
    EXPECT_FLOAT_EQ (b.getSample (0, 10), shape2 (16.0f * 0.001f));
    EXPECT_NEAR (b.getSample (1, 10), 0.016f, 1e-4f);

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
    EXPECT_NEAR (b.getSample (0, 300), 0.3f, 1e-7f);
    auto after = constant (2, 512, 0.3f);
    drive.process (after.getArrayOfWritePointers(), after.getNumChannels(), 512, 0.0f);
    EXPECT_NEAR (after.getSample (1, 0), 0.3f, 1e-7f);
}

TEST (DriveStage, ModulationFollowsTheLfoWithThreePasses)
{
    DriveStage drive;
    drive.prepare (48000.0, 512, 2);
    std::vector<float> lfo (512);

    // lfo at 1 with full depth: the drive amount is 0, the signal passes.
    std::fill (lfo.begin(), lfo.end(), 1.0f);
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
    juce::AudioBuffer<float> b;
    for (int i = 0; i < 8; ++i)
    {
        b = constant (2, 512, 0.01f);
        drive.process (b.getArrayOfWritePointers(), 2, 512, 1.0f, { 0.5f, lfo.data() });
    }
    const float three = GroltSaturation::shape (shape2 (16.0f * 0.01f));
    EXPECT_NEAR (b.getSample (1, 511), three, 1e-5f);
    EXPECT_GT (std::abs (three - shape2 (0.16f)), 1e-4f); // two and three passes differ audibly
}
