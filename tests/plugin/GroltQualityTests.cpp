// The quality modes: the latency each reports and the dry signal's alignment with it, the mode's
// place in the host state (and not in presets), the offline-render choice and switching under audio.

#include "plugin/GroltProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    void set (GroltProcessor& p, const char* id, double value)
    {
        p.getParamById (id)->setValue (value, mirvak::ChangeSource::Host, nullptr);
    }

    /** Runs a mono signal through p in blocks (both channels), returning the left output. */
    std::vector<float> run (GroltProcessor& p, const std::vector<float>& input,
                            const std::function<void (int)>& beforeBlock = {})
    {
        std::vector<float> output (input.size());
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < input.size(); start += blockSize)
        {
            const int n = (int) std::min<size_t> (blockSize, input.size() - start);

            if (beforeBlock)
                beforeBlock ((int) start);

            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);

            for (int ch = 0; ch < 2; ++ch)
                std::copy (input.begin() + (long) start, input.begin() + (long) start + n, view.getWritePointer (ch));

            p.processBlock (view, midi);
            std::copy (view.getReadPointer (0), view.getReadPointer (0) + n, output.begin() + (long) start);
        }

        return output;
    }

    std::vector<float> sine (double hz, int length, float amplitude = 0.25f)
    {
        std::vector<float> x ((size_t) length);

        for (int i = 0; i < length; ++i)
            x[(size_t) i] = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / rate);

        return x;
    }

    double rms (const std::vector<float>& x, int from)
    {
        double sum = 0;

        for (size_t i = (size_t) from; i < x.size(); ++i)
            sum += (double) x[i] * x[i];

        return std::sqrt (sum / (double) (x.size() - (size_t) from));
    }
}

TEST (GroltQuality, EachModeReportsItsLatencyAndTheDryLinesUpWithTheWet)
{
    int previousLatency = -1;

    for (int quality : { GroltProcessor::standard, GroltProcessor::x2, GroltProcessor::x4, GroltProcessor::x8 })
    {
        SCOPED_TRACE (GroltProcessor::qualityName (quality).toStdString());
        GroltProcessor p;
        p.initialise();
        p.setQuality (quality);
        p.prepareToPlay (rate, blockSize);

        const int latency = p.getLatencySamples();
        EXPECT_EQ (latency, p.getLatencyFor (quality));
        EXPECT_EQ (latency == 0, quality == GroltProcessor::standard);
        EXPECT_GE (latency, previousLatency); // each factor adds a stage, the later ones under a sample
        EXPECT_LE (latency, 10);              // a few samples, so that live playing stays tight
        previousLatency = latency;

        // Dry and wet at 0 dB around a neutral wet chain: the two add up to twice the input at
        // every frequency. A dry signal a sample off the wet one, or merely delayed while the wet
        // one's phase bends near the top of the band, would comb-filter the highs.
        set (p, "dry", 0.0);
        set (p, "wet", 0.0);
        set (p, "bypassFilter", 1.0);

        for (double hz : { 50.0, 1000.0, 10000.0, 15000.0, 19000.0, 20000.0 })
        {
            const auto in = sine (hz, 24000);
            const auto out = run (p, in);
            const double gainDb = 20.0 * std::log10 (rms (out, 12000) / rms (in, 12000));
            EXPECT_NEAR (gainDb, 20.0 * std::log10 (2.0), 0.5) << hz << " Hz";
        }
    }
}

TEST (GroltQuality, TheModeTravelsInTheHostStateButNotInPresets)
{
    GroltProcessor a;
    a.initialise();
    a.setQuality (GroltProcessor::x4);
    a.setRenderQuality (GroltProcessor::x8);
    a.prepareToPlay (rate, blockSize);
    const int latency4x = a.getLatencySamples();
    ASSERT_GT (latency4x, 0);

    juce::MemoryBlock session, unknownMode;
    a.getStateInformation (session);

    a.setQuality (GroltProcessor::standard);
    juce::MemoryBlock presetChunk;
    a.getPresetChunk (presetChunk);

    // A session saved with 4x reopens in 4x, latency and all.
    GroltProcessor b;
    b.initialise();
    b.setStateInformation (session.getData(), (int) session.getSize());
    EXPECT_EQ (b.getQuality(), GroltProcessor::x4);
    EXPECT_EQ (b.getRenderQuality(), GroltProcessor::x8);
    b.prepareToPlay (rate, blockSize);
    EXPECT_EQ (b.getLatencySamples(), latency4x);

    // A mode this version does not know (a newer one's, a damaged state) falls back to Standard.
    GroltProcessor c;
    c.initialise();
    c.getPreferencesManager().setValue (GroltProcessor::qualityKey, "16x");
    c.getPreferencesManager().setValue (GroltProcessor::renderQualityKey, "");
    c.getStateInformation (unknownMode);
    c.setQuality (GroltProcessor::x2);
    c.setStateInformation (unknownMode.getData(), (int) unknownMode.getSize());
    EXPECT_EQ (c.getQuality(), GroltProcessor::standard);
    EXPECT_EQ (c.getRenderQuality(), GroltProcessor::asLive);

    // A preset, made while the other instance ran in Standard, leaves the mode alone.
    b.setStateInformation (presetChunk.getData(), (int) presetChunk.getSize());
    EXPECT_EQ (b.getQuality(), GroltProcessor::x4);
    EXPECT_EQ (b.getLatencySamples(), latency4x);
}

TEST (GroltQuality, OfflineRendersTakeTheRenderModeUnlessItIsAsLive)
{
    struct Case
    {
        int live, render;
        bool offline;
        int expected;
    };

    for (const auto& c : { Case { GroltProcessor::x2, GroltProcessor::x8, true, GroltProcessor::x8 },
                           Case { GroltProcessor::x2, GroltProcessor::x8, false, GroltProcessor::x2 },
                           Case { GroltProcessor::x4, GroltProcessor::asLive, true, GroltProcessor::x4 },
                           Case { GroltProcessor::standard, GroltProcessor::x2, true, GroltProcessor::x2 } })
    {
        GroltProcessor p;
        p.initialise();
        p.setQuality (c.live);
        p.setRenderQuality (c.render);
        p.setNonRealtime (c.offline);
        p.prepareToPlay (rate, blockSize);
        EXPECT_EQ (p.getTargetQuality(), c.expected);
        EXPECT_EQ (p.getLatencySamples(), p.getLatencyFor (c.expected));
    }
}

TEST (GroltQuality, SwitchingUnderAudioMakesNoStep)
{
    // Every switch, while a driven sine plays with its dry signal: the largest sample-to-sample
    // move around the switch stays within the signal's own. Jumping to the new mode's output (or
    // to its delayed dry signal) at once would move by far more.
    struct Switch
    {
        int from, to;
    };

    for (const auto& s : { Switch { GroltProcessor::standard, GroltProcessor::x4 },
                           Switch { GroltProcessor::x4, GroltProcessor::x8 },
                           Switch { GroltProcessor::x2, GroltProcessor::standard } })
    {
        SCOPED_TRACE (GroltProcessor::qualityName (s.from).toStdString() + " to "
                      + GroltProcessor::qualityName (s.to).toStdString());
        GroltProcessor p;
        p.initialise();
        set (p, "drive", 50.0);
        set (p, "dry", 0.0);
        p.setQuality (s.from);
        p.prepareToPlay (rate, blockSize);

        constexpr int switchAt = 24 * blockSize;
        const auto in = sine (220.0, 48 * blockSize, 0.5f);
        const auto out = run (p, in, [&] (int start) { if (start == switchAt) p.setQuality (s.to); });

        auto largestStep = [&] (int from, int to)
        {
            float largest = 0;

            for (int i = from + 1; i < to; ++i)
                largest = std::max (largest, std::abs (out[(size_t) i] - out[(size_t) i - 1]));

            return largest;
        };

        const float steady = largestStep (12 * blockSize, switchAt);
        ASSERT_GT (steady, 0.01f);
        EXPECT_LE (largestStep (switchAt, switchAt + 8 * blockSize), steady * 1.05f);
        EXPECT_EQ (p.getLatencySamples(), p.getLatencyFor (s.to));

        // And the new mode plays at full level once the fade is over.
        EXPECT_NEAR (largestStep (40 * blockSize, 48 * blockSize), steady, steady * 0.1f);
    }
}
