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
        f.prepare ((float) rate, 512, 1);
        float peak = 0.0f;
        const int n = (int) rate; // one second

        for (int i = 0; i < n; ++i)
        {
            f.setParameters (cutoff, resonance);
            const float y =
                f.processSample (0, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));
            if (i > n / 2)
                peak = std::max (peak, std::abs (y));
        }

        return peak / amplitude;
    }
}

TEST (GroltFilters, PassBandGainFollowsTheLadderFormula)
{
    // The low-pass's output adds a little of its stage states to the cascade. Worked through at DC
    // with no resonance: every stage passes x and each state holds c·x with c = 1 − g, so the gain
    // is 1 + c·g²/2: unity at both ends of the range and at most 2/27 above it (+0.62 dB, where
    // g = 2/3). The high-pass's pass band is at the other end: at half the sample rate its gain is
    // exactly unity for every cutoff. Small signals keep the saturating stages linear; at low
    // cutoffs the single-precision states nearly cancel, so the check stays at 1 kHz and above.
    const double rate = 48000.0;
    const float amplitude = 0.01f;

    /** Output ÷ input once settled, for a constant (DC) or an alternating (Nyquist) input. */
    auto settledGain = [&] (auto& filter, float cutoff, bool alternating)
    {
        filter.prepare (rate, 512, 1);
        filter.setParameters (cutoff, 0.0f);
        float y = 0.0f;

        for (int i = 0; i < 2 * (int) rate; ++i)
            y = filter.processSample (0, alternating && (i & 1) != 0 ? -amplitude : amplitude);

        return std::abs (y) / amplitude;
    };

    for (float cutoff : { 1000.0f, 5000.0f, 8000.0f, 16000.0f, 20000.0f })
    {
        const double d = 2.0 * std::tan (juce::MathConstants<double>::pi * cutoff / rate);
        const double g = d / (d + 2.0);
        const double expected = 1.0 + (1.0 - g) * g * g / 2.0;

        GroltLowPassFilter lp;
        const float measured = settledGain (lp, cutoff, false);
        EXPECT_NEAR (measured, expected, 1.0e-3) << cutoff;
        EXPECT_LE (measured, 1.0 + 2.0 / 27.0 + 1.0e-4) << cutoff;

        GroltHiPassFilter hp;
        EXPECT_NEAR (settledGain (hp, cutoff, true), 1.0f, 1.0e-4f) << cutoff;
    }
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
    lp.prepare (32000.0f, 512, 1);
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
        l.prepare (32000.0f, 512, 1);
        h.prepare (32000.0f, 512, 1);
        juce::Random random (42);
        float peak = 0.0f;

        for (int i = 0; i < 64000; ++i)
        {
            l.setParameters (cutoff, 1.0f);
            h.setParameters (cutoff, 1.0f);
            const float x = random.nextFloat() * 2.0f - 1.0f;
            const float a = l.processSample (0, x), b = h.processSample (0, x);
            ASSERT_TRUE (std::isfinite (a) && std::isfinite (b)) << cutoff;
            peak = std::max ({ peak, std::abs (a), std::abs (b) });
        }

        EXPECT_LT (peak, 100.0f) << cutoff;
    }
}

TEST (GroltFilters, SampleRateChangeKeepsTheRequestedCutoff)
{
    GroltLowPassFilter lp;
    lp.prepare (32000.0f, 512, 1);
    lp.setParameters (20000.0f, 0.0f);
    lp.prepare (96000.0f, 512, 1);
    EXPECT_EQ (lp.getCoefficients().cutoff, 20000.0f);
}
