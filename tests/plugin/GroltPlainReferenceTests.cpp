// The plugin's fast forms of the saturation and the ladders against their plain forms
// (reference/PlainLadders.h): whole renders at every sample rate, with and without modulation.

#include "reference/PlainLadders.h"

#include "plugin/GroltHiPassFilter.h"
#include "plugin/GroltLowPassFilter.h"
#include "plugin/GroltSaturation.h"
#include "plugin/Lfo.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    std::uint32_t bitsOf (float f)
    {
        std::uint32_t b;
        std::memcpy (&b, &f, sizeof (b));
        return b;
    }

    struct LadderCase
    {
        const char* name;
        bool hiPass;
        float cutoff, resonance, freqDepth, resDepth;
        int waveform; // Lfo modes 0..2; 4: random steps
        float inputScale;
        float tolerance = 1.0e-6f; // of full scale
    };

    /** The LFO signal the processor would compute: table modes from Lfo, random steps held
        for a tenth of a second. */
    std::vector<float> lfoSignal (int waveform, float rate, int n)
    {
        std::vector<float> out ((size_t) n);

        if (waveform == Lfo::randomMode)
        {
            juce::Random random (3);
            float v = 0.0f;
            for (int i = 0; i < n; ++i)
                out[(size_t) i] = (i % (int) (rate / 10.0f) == 0) ? (v = random.nextFloat()) : v;
            return out;
        }

        Lfo lfo;
        lfo.setSampleRate (rate);
        lfo.setShape (waveform);
        lfo.setRate (3.0f);
        for (auto& v : out)
            v = lfo.next();
        return out;
    }

    template <typename Fast, typename Plain>
    float largestDifference (const LadderCase& c, float rate)
    {
        const int n = (int) rate, block = 512; // one second
        const auto lfo = lfoSignal (c.waveform, rate, n);
        juce::Random random (11);
        std::vector<float> l ((size_t) n), r ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            l[(size_t) i] = (random.nextFloat() * 1.6f - 0.8f) * c.inputScale;
            r[(size_t) i] = (random.nextFloat() * 1.6f - 0.8f) * c.inputScale;
        }

        // Cutoff and resonance per sample as the processor derives them from the LFO.
        std::vector<float> cutoff ((size_t) n), resonance ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            const float m = lfo[(size_t) i];
            cutoff[(size_t) i] = c.freqDepth != 0.0f ? 20.0f + (c.cutoff - 20.0f) * (1.0f - c.freqDepth * m) : c.cutoff;
            resonance[(size_t) i] = c.resonance * (1.0f - c.resDepth * m);
        }

        Fast ladder;
        ladder.prepare (rate, block, 2);
        Plain plainLeft (rate), plainRight (rate);
        float worst = 0.0f;

        for (int start = 0; start < n; start += block)
        {
            const int count = std::min (block, n - start);
            std::vector<float> pl (l.begin() + start, l.begin() + start + count),
                pr (r.begin() + start, r.begin() + start + count);
            ladder.processStereo (l.data() + start, r.data() + start, cutoff.data() + start,
                                resonance.data() + start, count);

            for (int i = 0; i < count; ++i)
            {
                plainLeft.setParameters (cutoff[(size_t) (start + i)], resonance[(size_t) (start + i)]);
                plainRight.setParameters (cutoff[(size_t) (start + i)], resonance[(size_t) (start + i)]);
                const float a = l[(size_t) (start + i)], b = r[(size_t) (start + i)];
                EXPECT_TRUE (std::isfinite (a) && std::isfinite (b));
                worst = std::max ({ worst, std::abs (a - plainLeft.process (pl[(size_t) i])),
                                    std::abs (b - plainRight.process (pr[(size_t) i])) });
            }
        }

        return worst;
    }
}

TEST (GroltPlainReference, SaturationMatchesThePlainCurveBitForBit)
{
    std::vector<float> xs { 0.0f,
                            -0.0f,
                            1.0e-40f,
                            -1.0e-40f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() };
    for (float x = -1000.0f; x <= 1000.0f; x += 0.0137f)
        xs.push_back (x);
    for (float x = 1.0e-30f; x < 1.0e30f; x *= 1.37f)
        xs.push_back (x), xs.push_back (-x);

    // Beyond about 7e12 the cube overflows and both forms give NaN (with either sign bit).
    auto same = [] (float a, float b) { return std::isnan (b) ? std::isnan (a) : bitsOf (a) == bitsOf (b); };

    for (const float x : xs)
    {
        const float expected = plain::shape (x);
        ASSERT_TRUE (same (GroltSaturation::shape (x), expected)) << x;
        const GroltFloat4 v = GroltSaturation::shape (GroltFloat4 { x, -x, x, 0.5f });
        ASSERT_TRUE (same (v[0], expected)) << x;
        ASSERT_TRUE (same (v[1], plain::shape (-x))) << x;
    }
}

TEST (GroltPlainReference, TheShortChainSaturationStaysWithinFourUnitsInTheLastPlace)
{
    // Four is the most over every finite float below 1e12 (checked once, exhaustively).
    auto ordered = [] (float f)
    {
        const auto b = (std::int64_t) bitsOf (f);
        return b >= 0x80000000LL ? 0x80000000LL - b : b;
    };

    std::vector<float> xs { 0.0f, 1.0e-40f, std::numeric_limits<float>::min(), 1.0e12f };
    for (float x = 0.0f; x <= 1000.0f; x += 0.00731f)
        xs.push_back (x);
    for (float x = 1.0e-30f; x < 1.0e12f; x *= 1.0137f)
        xs.push_back (x);

    // Each lane on its own: signs and magnitudes differ across the register.
    for (const float magnitude : xs)
    {
        const GroltFloat4 in { magnitude, -magnitude, 0.5f * magnitude, -2.0f * magnitude };
        const GroltFloat4 out = GroltSaturation::shapeShortChain (in);

        for (int lane = 0; lane < 4; ++lane)
        {
            const float x = in[lane], y = out[lane];
            ASSERT_LE (std::abs (ordered (y) - ordered (plain::shape (x))), 4) << x;
            ASSERT_EQ (std::signbit (y), std::signbit (x)) << x; // zeros keep their sign
        }
    }

    // Past the cube's overflow the curve gives NaN, as the plain one does.
    for (const float x : { 1.0e13f, -1.0e20f, std::numeric_limits<float>::infinity() })
    {
        EXPECT_TRUE (std::isnan (plain::shape (x))) << x;
        EXPECT_TRUE (std::isnan (GroltSaturation::shapeShortChain (groltSplat (x))[0])) << x;
    }
}

TEST (GroltPlainReference, StereoLaddersRenderWhatThePlainLaddersRender)
{
    // The chain's settings (defaults, heavy, every depth at 100 % with each LFO shape), both
    // filter types, loud input that drives the saturating states hard, and cutoffs at the top of
    // the range, where the tangent is clamped just below half the sample rate.
    // clang-format off
    const LadderCase cases[] = {
        { "defaults",           false, 8000.0f,  0.0f, 0.0f, 0.0f, 0, 1.0f },
        { "heavy",              false, 1800.0f,  0.7f, 0.0f, 0.0f, 0, 1.0f },
        { "worst sine",         false, 1800.0f,  0.7f, 1.0f, 1.0f, 0, 1.0f },
        { "worst square",       false, 1800.0f,  0.7f, 1.0f, 1.0f, 1, 1.0f },
        { "worst tri",          false, 1800.0f,  0.7f, 1.0f, 1.0f, 2, 1.0f },
        { "worst rand",         false, 1800.0f,  0.7f, 1.0f, 1.0f, 4, 1.0f },
        // Moving parameters take the regrouped form, whose rounding differs too: at full
        // resonance with input at 8x full scale it shows by up to 5e-6 (below 1e-6 of that input's scale).
        { "loud, resonance 1",  false, 20000.0f, 1.0f, 0.5f, 0.0f, 0, 8.0f, 8.0e-6f },
        // Settled parameters take the folded form, whose rounding differs: full resonance at the
        // top of the range or with loud input shows it a little more (up to about 2.6e-6 measured).
        { "settled, top",       false, 20000.0f, 1.0f, 0.0f, 0.0f, 0, 1.0f, 1.0e-5f },
        { "settled, loud, low", false, 100.0f,   1.0f, 0.0f, 0.0f, 0, 8.0f, 1.0e-5f },
        { "hipass defaults",    true,  20.0f,    0.0f, 0.0f, 0.0f, 0, 1.0f },
        { "hipass worst sine",  true,  1800.0f,  0.7f, 1.0f, 1.0f, 0, 1.0f },
        { "hipass worst rand",  true,  1800.0f,  0.7f, 1.0f, 1.0f, 4, 1.0f },
        { "hipass loud, top",   true,  20000.0f, 1.0f, 0.5f, 0.0f, 2, 8.0f },
    };
    // clang-format on

    for (const float rate : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
        for (const auto& c : cases)
        {
            const float d = c.hiPass ? largestDifference<GroltHiPassFilter, plain::HiPass> (c, rate)
                                     : largestDifference<GroltLowPassFilter, plain::LowPass> (c, rate);
            EXPECT_LE (d, c.tolerance) << c.name << " at " << rate << " Hz";
        }
}
