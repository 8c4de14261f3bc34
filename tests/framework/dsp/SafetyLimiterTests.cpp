#include "framework/dsp/SafetyLimiter.h"

#include <gtest/gtest.h>

using mirvak::SafetyLimiter;

TEST (SafetyLimiter, QuietSignalsPassUntouched)
{
    SafetyLimiter l;
    for (float x : { 0.0f, 0.5f, -3.99f, 3.999f, -1.0f })
        EXPECT_EQ (l.processSample (x), x);
    EXPECT_EQ (l.getGain(), 1.0f);
}

TEST (SafetyLimiter, PeaksPullTheGainTowardsTheirTargetAndReleaseInSteps)
{
    SafetyLimiter l;
    const float first = l.processSample (8.0f);
    EXPECT_FLOAT_EQ (l.getTargetGain(), 0.12375f);
    EXPECT_FLOAT_EQ (l.getGain(), 1.0f + (0.12375f - 1.0f) / 64.0f);
    EXPECT_EQ (first, 4.0f); // what the ramp has not caught yet is clipped at the threshold
    EXPECT_EQ (l.processSample (-8.0f), -4.0f);

    // A sustained overload settles near 0.99 at the output.
    float out = 0.0f;
    for (int i = 0; i < 2000; ++i)
        out = l.processSample (8.0f);
    EXPECT_NEAR (out, 0.99f, 1e-3f);

    // Quiet samples hold the gain; each 4096 of them move it 1/256 of the way back.
    const float held = l.getGain();
    for (int i = 0; i < 4095; ++i)
        l.processSample (0.1f);
    EXPECT_EQ (l.getGain(), held);
    l.processSample (0.1f);
    EXPECT_FLOAT_EQ (l.getGain(), held + (1.0f - held) / 256.0f);
}
