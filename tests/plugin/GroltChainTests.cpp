// The whole chain through GroltProcessor: the mix at its defaults, silence, and properties that
// must hold for every parameter extreme, sample rate and block size; the LFO as the chain drives it
// from the host's position.

#include "plugin/GroltProcessor.h"
#include "support/TestPlayHead.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace ChangeSource = mirvak::ChangeSource;

namespace
{
    // Sets each listed parameter in list order, so a later pair can build on an earlier one. The
    // pointer from getParamById is used unchecked, so every id must exist. Values are in the
    // parameter's own units, such as -48 for decibels or 20000 for hertz, not normalised to 0..1.
    void setAll (GroltProcessor& p, std::initializer_list<std::pair<const char*, double>> values)
    {
        for (const auto& [id, v] : values)
            p.getParamById (id)->setValue (v, ChangeSource::Restore, nullptr);
    }

    /** Processes a copy of input in blocks and returns the output. */
    juce::AudioBuffer<float> render (GroltProcessor& p, const juce::AudioBuffer<float>& input, int blockSize,
                                     TestPlayHead& head, double rate)
    {
        // Works on a copy, because the callers still compare the result with the untouched input.
        juce::AudioBuffer<float> out;
        out.makeCopyOf (input);
        juce::MidiBuffer midi;

        for (int start = 0; start < out.getNumSamples(); start += blockSize)
        {
            // The last block may be short: 8192 samples in blocks of 7 give 1170 full blocks and
            // one of 2.
            const int n = std::min (blockSize, out.getNumSamples() - start);
            // This buffer only refers to the memory of out, so processBlock writes its result
            // straight into it. Two channels are assumed, so the input must have at least two.
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, n);
            p.processBlock (block, midi);
            // The position moves on by exactly the samples processed. Without this, every block
            // would report the same place and the chain would not see continuous playback.
            head.advance (n, rate);
        }

        return out;
    }
}

TEST (GroltChain, DefaultMixIsBothGainsAtMinusThreeDecibels)
{
    GroltProcessor p;
    p.initialise();
    setAll (p, { { "bypassFilter", 1 } }); // an unprocessed wet signal
    TestPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> in (2, 4096);
    testsignals::fillSine (in, 110.0, 48000.0, 0.1f);
    const auto out = render (p, in, 512, head, 48000.0);

    // Dry and wet carry the same signal here and add in phase: 10^(-3/20) is 0.708, and twice that
    // is 1.416.
    const float gain = 2.0f * std::pow (10.0f, -3.0f / 20.0f);
    EXPECT_NEAR (gain, 1.416f, 1e-3f);

    // The first two blocks are skipped so the chain can settle. The odd step of 97 spreads the 32
    // checks over different points of the sine.
    for (int i = 1024; i < 4096; i += 97)
        ASSERT_NEAR (out.getSample (0, i), gain * in.getSample (0, i), 1e-5f) << i;

    // head is declared after p and so is destroyed first; detaching it keeps p from holding a
    // dangling pointer.
    p.setPlayHead (nullptr);
}

TEST (GroltChain, MutedWetAndMinus48DryGiveExactSilence)
{
    GroltProcessor p;
    p.initialise();
    // A dry gain of -48 dB taken literally would be 0.004 and leave a sine of about 0.0036. The
    // exact zero expected below therefore requires the lowest setting to mean off. The high drive
    // shows that a muted wet path adds nothing even when it is busy.
    setAll (p, { { "dry", -48 }, { "bypassWetSignal", 1 }, { "drive", 80 } });
    TestPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> in (2, 2048);
    testsignals::fillSine (in, 440.0, 44100.0, 0.9f);
    const auto out = render (p, in, 256, head, 44100.0);

    // Starts after two blocks, leaving the gains time to reach zero. The comparison is exact, so
    // even a tiny residue fails.
    for (int i = 512; i < 2048; ++i)
        ASSERT_EQ (out.getSample (1, i), 0.0f) << i;

    p.setPlayHead (nullptr);
}

TEST (GroltChain, LoudPeaksAreLimited)
{
    GroltProcessor p;
    p.initialise();
    // +18 dB is a factor of 7.94, and the two equal paths sum to 15.9 for a full-scale sine.
    setAll (p, { { "bypassFilter", 1 }, { "dry", 18 }, { "wet", 18 } });
    TestPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> in (2, 48000);
    testsignals::fillSine (in, 100.0, 48000.0, 1.0f);
    const auto out = render (p, in, 512, head, 48000.0);

    // Only the second half second is measured, when the limiter has settled; it holds 50 periods
    // of the 100 Hz sine, so the true peaks are met.
    float peak = 0.0f;
    for (int i = 24000; i < 48000; ++i)
        peak = std::max (peak, std::abs (out.getSample (0, i)));
    EXPECT_LT (peak, 1.2f); // ×15.9 without the limiter
    p.setPlayHead (nullptr);
}

// No parameter extreme, sample rate or block size may produce NaN, infinity or denormals.
TEST (GroltChain, OutputStaysFiniteEverywhere)
{
    using Setting = std::vector<std::pair<const char*, double>>;
    const Setting settings[] = {
        {},
        { { "drive", 100 }, { "crush", 100 }, { "downsamp", 100 }, { "lowpassRes", 1 }, { "lowpassFreq", 20 } },
        { { "drive", 100 },
          { "driveModDepth", 100 },
          { "crush", 100 },
          { "crushModDepth", 100 },
          { "downsamp", 100 },
          { "downsampModDepth", 100 },
          { "filterFreqModDepth", 100 },
          { "filterResModDepth", 100 },
          { "lfoWaveform", 3 },
          { "lfoFreeRate", 10 },
          { "filterType", 1 },
          { "hipassFreq", 20000 },
          { "hipassRes", 1 },
          { "dry", 18 },
          { "wet", 18 } },
        { { "lowpassFreq", 20000 },
          { "lowpassRes", 1 },
          { "filterFreqModDepth", 100 },
          { "lfoSyncOrFree", 1 },
          { "lfoSyncedPeriod", 32 },
          { "lfoWaveform", 1 },
          { "driveModDepth", 100 },
          { "drive", 50 } },
        { { "dryWetLink", 1 }, { "dry", -48 }, { "wet", -48 }, { "bypassDrySignal", 1 }, { "crush", 100 }, { "crushModDepth", 50 } },
    };

    const double rates[] = { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 };
    // Sizes above 512 are larger than what prepareToPlay is told below, so the chain also has to
    // cope with blocks longer than announced.
    const int blocks[] = { 1, 7, 64, 512, 4096, 8192 };

    for (size_t s = 0; s < std::size (settings); ++s)
    {
        for (double rate : rates)
        {
            for (int block : blocks)
            {
                // A new processor for each combination keeps filter, LFO and limiter state from
                // leaking between cases.
                GroltProcessor p;
                p.initialise();
                // This baseline must come before the loop, so that a setting with its own
                // lfoFreeRate, such as 10, overrides it.
                setAll (p, { { "lfoFreeRate", 3 } });
                for (const auto& [id, v] : settings[s])
                    p.getParamById (id)->setValue (v, ChangeSource::Restore, nullptr);

                TestPlayHead head;
                head.ppq = -2.5; // pre-roll
                p.setPlayHead (&head);
                p.prepareToPlay (rate, std::min (block, 512));

                // At least 8192 samples, so the largest block is filled once; the 50 ms matter
                // only at high rates, for example 19200 samples at 384 kHz.
                const int n = std::max (8192, (int) (rate * 0.05));
                juce::AudioBuffer<float> in (2, n);
                // The seed depends on setting and block size alone, for example 2064 for setting 2
                // and block 64, so a failure can be reproduced.
                juce::Random random ((juce::int64) (s * 1000 + (size_t) block));
                // Noise within ±1, with the first 10 of every 1000 samples raised to ±8 to hit the
                // chain with sudden overloads.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                        in.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * (i % 1000 < 10 ? 8.0f : 1.0f));

                const auto out = render (p, in, block, head, rate);
                p.setPlayHead (nullptr);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < n; ++i)
                    {
                        const float v = out.getSample (ch, i);
                        ASSERT_TRUE (std::isfinite (v))
                            << "setting " << s << " rate " << rate << " block " << block << " @" << i;
                        // FLT_MIN is the smallest normal float, so anything nonzero below it is a
                        // denormal; exact zero is allowed.
                        ASSERT_FALSE (v != 0.0f && std::abs (v) < FLT_MIN) << "denormal, setting " << s << " rate " << rate;
                        // A loose bound that catches a filter running away while its values are
                        // still finite.
                        ASSERT_LT (std::abs (v), 1000.0f) << "setting " << s << " rate " << rate << " block " << block;
                    }
            }
        }
    }
}

TEST (GroltChain, RecoversFromABlockOfNonFiniteOrHugeInput)
{
    // A host may pass on what a broken plugin before it made: the ladders' states must not keep
    // it, or the output stays NaN until the transport restarts.
    using Setting = std::vector<std::pair<const char*, double>>;
    const Setting settings[] = {
        {},
        { { "drive", 70 }, { "crush", 45 }, { "downsamp", 30 }, { "lowpassFreq", 1800 }, { "lowpassRes", 0.7 } },
        { { "filterType", 1 }, { "hipassRes", 1 }, { "filterFreqModDepth", 100 }, { "driveModDepth", 100 } },
    };
    // The last two are finite and pass an isfinite test, yet 1e30 overflows a float as soon as it
    // is squared.
    const float poison[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1.0e30f, -3.0e12f };

    for (size_t s = 0; s < std::size (settings); ++s)
    {
        for (float bad : poison)
        {
            GroltProcessor p;
            p.initialise();
            for (const auto& [id, v] : settings[s])
                p.getParamById (id)->setValue (v, ChangeSource::Restore, nullptr);

            TestPlayHead head;
            p.setPlayHead (&head);
            p.prepareToPlay (48000.0, 512);

            juce::AudioBuffer<float> in (2, 512 * 20);
            juce::Random random (7);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < in.getNumSamples(); ++i)
                    in.setSample (ch, i, random.nextFloat() * 1.6f - 0.8f);

            // Even samples go to the left channel and odd ones to the right, 20 bad samples each,
            // all within the first block.
            for (int i = 100; i < 140; ++i)
                in.setSample (i % 2, i, bad);

            // The check below starts at sample 6144, 128 ms in, and covers the remaining 4096
            // samples.
            const auto out = render (p, in, 512, head, 48000.0);

            // From the second block on, after the limiter's hold has passed, all is finite again.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 512 * 12; i < out.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (out.getSample (ch, i)))
                        << "setting " << s << ", input " << bad << ", channel " << ch << ", sample " << i;
        }
    }
}

// One bad sample from the host must not become a blast: NaN and infinity are silence to the whole
// chain, and whatever the level inside, nothing leaves above the limiter's threshold.
TEST (GroltChain, BadInputSamplesNeverBlastTheOutput)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr int length = 48000 / 4;

    // Every call starts from a fresh processor, so two runs with equal settings differ only
    // through their input. The exact comparison with the reference relies on this.
    const auto run = [] (std::initializer_list<std::pair<const char*, double>> settings,
                         const juce::AudioBuffer<float>& in, int blockSize)
    {
        GroltProcessor p;
        p.initialise();
        setAll (p, settings);
        TestPlayHead head;
        p.setPlayHead (&head);
        p.prepareToPlay (48000.0, blockSize);
        auto out = render (p, in, blockSize, head, 48000.0);
        p.setPlayHead (nullptr);
        return out;
    };

    // Puts the bad value at the same index in both channels of an otherwise harmless sine.
    const auto quietSine = [] (float bad, int at)
    {
        juce::AudioBuffer<float> in (2, length);
        testsignals::fillSine (in, 441.0, 48000.0, 0.1f);
        for (int ch = 0; ch < 2; ++ch)
            in.setSample (ch, at, bad);
        return in;
    };

    for (const int blockSize : { 1, 64, 4096 })
    {
        SCOPED_TRACE ("block size " + std::to_string (blockSize));

        // A non-finite sample gives exactly what a zero in its place gives, in every setting.
        for (const auto crush : { 0.0, 40.0 })
        {
            // Equality to the last bit holds only if bad samples are replaced before they reach
            // anything with memory, such as a smoother or the limiter. A NaN in the output also
            // fails, as it equals nothing.
            const auto reference = run ({ { "drive", 30 }, { "crush", crush }, { "bypassFilter", 1 } },
                                        quietSine (0.0f, 1000), blockSize);

            for (const float bad : { nan, inf, -inf })
            {
                const auto out = run ({ { "drive", 30 }, { "crush", crush }, { "bypassFilter", 1 } },
                                      quietSine (bad, 1000), blockSize);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < length; ++i)
                        ASSERT_EQ (out.getSample (ch, i), reference.getSample (ch, i))
                            << "input " << bad << ", crush " << crush << ", channel " << ch << ", sample " << i;
            }
        }

        // Absurd but finite levels, and hot noise with both gains at +18 dB: clipped at 4.0 at most.
        juce::AudioBuffer<float> noise (2, length);
        juce::Random random (3);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                noise.setSample (ch, i, 15.85f * (random.nextFloat() * 2.0f - 1.0f)); // +24 dBFS

        // settings only refers to an array of pairs. Brace initialisation of this aggregate keeps
        // that array alive as long as cases; giving Case a constructor would end that and leave
        // the list dangling.
        struct Case
        {
            const char* name;
            juce::AudioBuffer<float> input;
            std::initializer_list<std::pair<const char*, double>> settings;
        };

        const Case cases[] = {
            { "1e30 in a quiet sine", quietSine (1.0e30f, 1000), { { "drive", 30 }, { "bypassFilter", 1 } } },
            { "1e6 impulse", quietSine (1.0e6f, 1000), { { "drive", 70 }, { "crush", 45 }, { "lowpassRes", 0.9 } } },
            { "+24 dBFS noise, wet +18 dB", noise, { { "wet", 18 } } },
            { "+24 dBFS noise, dry and wet +18 dB", noise, { { "wet", 18 }, { "dry", 18 }, { "bypassFilter", 1 } } },
        };

        for (const auto& c : cases)
        {
            const auto out = run (c.settings, c.input, blockSize);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_TRUE (std::isfinite (out.getSample (ch, i)) && std::abs (out.getSample (ch, i)) <= 4.0f)
                        << c.name << ": " << out.getSample (ch, i) << " at channel " << ch << ", sample " << i;
        }
    }
}

namespace
{
    // A prepared processor fed with silence, for tests that look at the LFO and the transport
    // instead of the audio.
    struct ChainFixture
    {
        explicit ChainFixture (double rate = 48000.0, int block = 512) : sampleRate (rate), blockSize (block)
        {
            p.initialise();
            p.setPlayHead (&head);
            p.prepareToPlay (rate, block);
        }

        // Runs before the members are destroyed, so p lets go of head while both still exist.
        ~ChainFixture() { p.setPlayHead (nullptr); }

        // Changes a parameter after prepareToPlay, as a host would during playback, whereas setAll
        // restores values.
        void set (const char* id, double v) { p.getParamById (id)->setValue (v, ChangeSource::Host, nullptr); }

        void run (int n)
        {
            juce::AudioBuffer<float> b (2, n);
            b.clear();
            juce::MidiBuffer midi;
            p.processBlock (b, midi);
            // Advancing after processing means the block sees the position of its own first
            // sample, so a test can set head.ppq and then run.
            head.advance (n, sampleRate);
        }

        GroltProcessor p;
        TestPlayHead head;
        double sampleRate;
        int blockSize;
    };
}

TEST (GroltLfoInChain, SyncLocksThePhaseToTheHostPosition)
{
    struct Case
    {
        double ppq;
        int period;
        // Phase runs from 0 up to 1024 per cycle. Ppq 5.25 over one beat leaves 0.25, which is
        // 256; ppq -1 over four beats is -0.25, which wraps to 0.75, or 768.
        double phase;
    };
    // "1/1" in 4/4 is four beats: ppq 2 is half-way; "1/4" is one beat.
    const Case cases[] = { { 2.0, 13, 512.0 }, { 5.25, 19, 256.0 }, { -1.0, 13, 768.0 }, { -0.25, 19, 768.0 } };

    for (const auto& c : cases)
    {
        ChainFixture f;
        // Some depth must be above zero, or the phase would not move at all.
        f.set ("driveModDepth", 50);
        f.set ("lfoSyncOrFree", 1);
        f.set ("lfoSyncedPeriod", c.period);
        f.head.ppq = c.ppq;
        f.run (1);

        // The phase step per sample: an LFO at 2 Hz would move 1024 * 2 / 48000, about 0.043. The
        // single sample run above adds one such step to the locked phase.
        const double rate = 1024.0 * f.p.getLfoClock().getRate() / 48000.0;
        double expected = c.phase + rate;
        EXPECT_NEAR (f.p.getLfo().getPhase(), expected, 1e-3) << c.ppq;
        EXPECT_GE (f.p.getLfo().getPhase(), 0.0);
        EXPECT_LT (f.p.getLfo().getPhase(), 1024.0);
    }
}

TEST (GroltLfoInChain, PhaseStaysWhileEveryDepthIsZero)
{
    ChainFixture f;
    f.set ("lfoFreeRate", 5);
    f.set ("crushModDepth", 10);
    f.run (512);
    const double phase = f.p.getLfo().getPhase();
    EXPECT_GT (phase, 0.0);

    f.set ("crushModDepth", 0);
    f.run (512);
    f.run (512);
    // Exact equality: two whole blocks at zero depth must not move the phase.
    EXPECT_EQ (f.p.getLfo().getPhase(), phase);

    f.set ("filterResModDepth", 20);
    f.run (1);
    // A different depth wakes the LFO, which goes on from the held phase without restarting or
    // catching up. One sample at 5 Hz adds about 0.107.
    EXPECT_NEAR (f.p.getLfo().getPhase(), phase + 1024.0 * 5.0 / 48000.0, 1e-6);

    // The signal is smoothed and always inside 0..1.
    f.set ("lfoWaveform", 1);
    // One block of eight times the prepared size, so the signal read below has to cover all 4096
    // samples.
    f.run (4096);
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE (f.p.getLfoSignal()[i] >= 0.0f && f.p.getLfoSignal()[i] <= 1.0f);
}

TEST (GroltLfoInChain, JumpsResetButLoopsDoNot)
{
    ChainFixture f;
    // The first block has no earlier position to compare with and must not count as a jump; the
    // second follows on without a gap.
    f.run (512);
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 0);

    // Added on top of the advance made by run, so the next block starts a second later than
    // expected. Only the sample position moves, not ppq.
    f.head.samples += 48000; // the user moves the play cursor forward
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 1);

    f.head.looping = true;
    // A step back counts as a loop only while the host reports looping; the same step is repeated
    // below without it.
    f.head.samples -= 20000; // a loop wraps back
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 1);

    f.head.looping = false;
    f.head.samples -= 20000; // a manual jump back
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 2);

    // The count is cumulative, so it must stay at 2 despite the large move.
    f.head.playing = false; // stopped: no detection
    f.head.samples += 100000;
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 2);
}
