#include "plugin/GroltHiPassFilter.h"
#include "plugin/GroltLowPassFilter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** Steady-state peak of a sine through a filter, after a warm-up. */
    template <typename Filter>
    float sineGain (Filter& f, double hz, double rate, float amplitude, float cutoff, float resonance)
    {
        f.prepare ((float) rate, 512);
        float peak = 0.0f;
        const int n = (int) rate; // one second

        for (int i = 0; i < n; ++i)
        {
            f.setParameters (cutoff, resonance);
            const float y = f.processSample (amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));
            if (i > n / 2)
                peak = std::max (peak, std::abs (y));
        }

        return peak / amplitude;
    }
}

TEST (GroltFilters, PassBandIsNearUnityForSmallSignals)
{
    // The ladder's pass band sits within half a decibel of unity (its input reaches the output
    // through three stages, so the level drifts a little with the cutoff).
    struct Case { float cutoff; double hz; float gain; };
    const Case lowPass[] = { { 8000.0f, 100.0, 1.0397f }, { 1000.0f, 100.0, 0.9417f }, { 20000.0f, 50.0, 1.0657f } };

    for (const auto& c : lowPass)
    {
        GroltLowPassFilter lp;
        const float g = sineGain (lp, c.hz, 48000.0, 0.1f, c.cutoff, 0.0f);
        EXPECT_NEAR (g, c.gain, 1e-3f) << c.cutoff;
        EXPECT_NEAR (g, 1.0f, 0.07f) << c.cutoff;
    }

    GroltHiPassFilter hp;
    EXPECT_NEAR (sineGain (hp, 2000.0, 48000.0, 0.1f, 100.0f, 0.0f), 0.9931f, 1e-3f);
    GroltHiPassFilter top;
    EXPECT_NEAR (sineGain (top, 15000.0, 48000.0, 0.1f, 100.0f, 0.0f), 1.0f, 1e-3f);
}

TEST (GroltFilters, StopBandIsAttenuated)
{
    GroltLowPassFilter lp;
    EXPECT_LT (sineGain (lp, 8000.0, 48000.0, 0.1f, 500.0f, 0.0f), 0.01f);

    GroltHiPassFilter hp;
    EXPECT_LT (sineGain (hp, 100.0, 48000.0, 0.1f, 2000.0f, 0.0f), 0.01f);
}

TEST (GroltFilters, FullResonancePeaksAtTheCutoffAndStaysBounded)
{
    GroltLowPassFilter lp;
    lp.setParameters (1000.0f, 1.0f);
    EXPECT_FLOAT_EQ (lp.getCoefficients().k, 3.99999f);

    const float atCutoff = sineGain (lp, 1000.0, 48000.0, 0.05f, 1000.0f, 1.0f);
    const float below = sineGain (lp, 200.0, 48000.0, 0.05f, 1000.0f, 1.0f);
    EXPECT_GT (atCutoff, 2.0f * below);

    for (float amplitude : { 0.05f, 1.0f })
    {
        GroltLowPassFilter unit;
        GroltHiPassFilter unitHp;
        EXPECT_TRUE (std::isfinite (sineGain (unit, 1000.0, 48000.0, amplitude, 1000.0f, 1.0f)));
        EXPECT_LT (sineGain (unit, 1000.0, 48000.0, amplitude, 1000.0f, 1.0f), 100.0f);
        EXPECT_LT (sineGain (unitHp, 1000.0, 48000.0, amplitude, 1000.0f, 1.0f), 100.0f);
    }
}

TEST (GroltFilters, CutoffIsLimitedToHalfTheRateAndStaysStableThere)
{
    GroltLowPassFilter lp;
    lp.prepare (32000.0f, 512);
    lp.setParameters (20000.0f, 0.0f);
    EXPECT_EQ (lp.getCoefficients().cutoff, 16000.0f);
    EXPECT_EQ (lp.getCoefficients().requestedCutoff, 20000.0f);

    lp.setParameters (1.0f, 0.0f);
    EXPECT_EQ (lp.getCoefficients().cutoff, 2.0f);

    // At and near half the rate, with full resonance, loud noise stays finite and bounded.
    for (float cutoff : { 16000.0f, 15990.0f, 15000.0f })
    {
        GroltLowPassFilter l;
        GroltHiPassFilter h;
        l.prepare (32000.0f, 512);
        h.prepare (32000.0f, 512);
        juce::Random random (42);
        float peak = 0.0f;

        for (int i = 0; i < 64000; ++i)
        {
            l.setParameters (cutoff, 1.0f);
            h.setParameters (cutoff, 1.0f);
            const float x = random.nextFloat() * 2.0f - 1.0f;
            const float a = l.processSample (x), b = h.processSample (x);
            ASSERT_TRUE (std::isfinite (a) && std::isfinite (b)) << cutoff;
            peak = std::max ({ peak, std::abs (a), std::abs (b) });
        }

        EXPECT_LT (peak, 100.0f) << cutoff;
    }
}

TEST (GroltFilters, SampleRateChangeKeepsTheRequestedCutoff)
{
    GroltLowPassFilter lp;
    lp.prepare (32000.0f, 512);
    lp.setParameters (20000.0f, 0.0f);
    lp.prepare (96000.0f, 512);
    EXPECT_EQ (lp.getCoefficients().cutoff, 20000.0f);
}
