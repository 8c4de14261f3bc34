/*
 * Checks the LFO from the single oscillator up to its place in the processor's signal chain. The
 * first tests drive the oscillator, the random generator and the smoother directly and compare
 * single samples or phases, including block against sample-by-sample processing. The later ones
 * send silent blocks through a whole processor with a simulated transport and read back the phase,
 * the smoothed signal and the count of transport jumps. Phase is measured in table points, 1024 to
 * a period, and it moves only while some modulation depth is above zero.
 */
#include "plugin/GroltProcessor.h"
#include "plugin/Lfo.h"
#include "plugin/LfoSmoother.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

#include <vector>

namespace ChangeSource = mirvak::ChangeSource;

TEST (Lfo, FreeSineOverOnePeriod)
{
    Lfo lfo;
    lfo.setSampleRate (48000.0f);
    lfo.setRate (1.0f);
    // One sample more than a period, so that index 48000 is the start of the second one.
    std::vector<float> out (48001);
    for (auto& v : out)
        v = lfo.next();

    EXPECT_FLOAT_EQ (out[0], 0.5f);
    EXPECT_NEAR (out[12000], 1.0f, 1e-4f);
    EXPECT_NEAR (out[24000], 0.5f, 1e-4f);
    EXPECT_NEAR (out[36000], 0.0f, 1e-4f);
    // A wider tolerance than at the quarter points, since a whole period of phase steps has added
    // up by here.
    EXPECT_NEAR (out[48000], 0.5f, 1e-3f);
}

TEST (Lfo, ShapesAtTheirQuarterPoints)
{
    struct Case
    {
        int mode;
        float at0, at256, at512, at768;
    };
    // Mode 1 is a square, high at the first two points and low at the others; mode 2 is a triangle
    // starting from its middle.
    const Case cases[] = { { 1, 1.0f, 1.0f, 0.0f, 0.0f }, { 2, 0.5f, 1.0f, 0.5f, 0.0f } };

    for (const auto& c : cases)
    {
        Lfo lfo;
        lfo.setShape (c.mode);
        lfo.setSampleRate (1024.0f);
        lfo.setRate (1.0f); // one table point per sample
        std::vector<float> out (1024);
        for (auto& v : out)
            v = lfo.next();
        EXPECT_FLOAT_EQ (out[0], c.at0) << c.mode;
        EXPECT_FLOAT_EQ (out[256], c.at256) << c.mode;
        EXPECT_FLOAT_EQ (out[512], c.at512) << c.mode;
        EXPECT_FLOAT_EQ (out[768], c.at768) << c.mode;
    }
}

TEST (Lfo, ZeroHertzBeforeAnyRateIsIgnoredAfterwardsItStopsAndGlides)
{
    Lfo lfo;
    lfo.setShape (1);
    lfo.setSampleRate (48000.0f);
    lfo.setRate (0.0f);
    EXPECT_EQ (lfo.next(), 1.0f); // runs with increment 0 at the square's first value
    EXPECT_FALSE (lfo.isStopped());

    lfo.setShape (0);
    lfo.setRate (2.0f);
    // At 2 Hz the phase moves 1024 * 2 / 48000 points per sample, so 6000 samples make 256 points,
    // the sine's maximum.
    for (int i = 0; i < 6000; ++i)
        lfo.next(); // a quarter period: near the top
    const double phase = lfo.getPhase();

    lfo.setRate (0.0f);
    EXPECT_TRUE (lfo.isStopped());
    // The glide starts from its own value (0 here), so the output drops at once and the phase stays.
    EXPECT_EQ (lfo.next(), 0.0f);
    EXPECT_EQ (lfo.getPhase(), phase);

    // Restarting glides back to the last running value over 512 samples, then moves on.
    lfo.setRate (2.0f);
    float v = 0.0f;
    int samples = 0;
    // The phase stands still during the glide, so its first change marks the end. The limit of
    // 1000 turns a phase that never moves into a failed check instead of an endless loop.
    while (lfo.getPhase() == phase && samples < 1000)
    {
        v = lfo.next();
        ++samples;
    }
    EXPECT_NEAR (samples, 512, 8);
    EXPECT_NEAR (v, 1.0f, 1e-3f);
}

TEST (Lfo, RandomStepsHoldForOnePeriod)
{
    mirvak::RandGen random (4.0f);
    random.setSampleRate (48000.0f);
    std::vector<float> out (40000);
    for (auto& v : out)
        v = random.next();

    std::vector<int> changes;
    for (int i = 1; i < (int) out.size(); ++i)
        if (out[(size_t) i] != out[(size_t) i - 1])
            changes.push_back (i);

    ASSERT_GE (changes.size(), 2u);
    // The distance between two changes is measured, which keeps the start of the first step out of
    // the result.
    EXPECT_EQ (changes[1] - changes[0], 12001); // 0.25 s, one more sample through float accumulation
    for (float v : out)
        ASSERT_TRUE (v >= 0.0f && v <= 1.0f);

    mirvak::RandGen stopped (0.0f);
    EXPECT_EQ (stopped.next(), 1.0f);
}

TEST (Lfo, BlockFillGivesTheSamplesOfNext)
{
    // Each shape through stop, glide to 0, restart and glide back, in uneven blocks; random steps
    // with one seed; block and sample forms must agree to the bit.
    for (const int shape : { 0, 1, 2 })
    {
        // Twins with the same settings: a is filled in blocks while b is stepped sample by sample.
        Lfo a, b;
        for (auto* l : { &a, &b })
        {
            l->setSampleRate (48000.0f);
            l->setShape (shape);
            l->setPhase (100.5);
        }

        std::vector<float> block (700);
        // Two zeros in a row carry the stop across a block edge. The restart at 2 Hz gets 488
        // samples, fewer than the 512 of the glide back, so that glide ends inside the following
        // block.
        const float rates[] = { 3.0f, 7.5f, 0.0f, 0.0f, 2.0f, 2.0f, 9.0f };
        for (size_t r = 0; r < std::size (rates); ++r)
        {
            // Lengths run from 100 to 682 and so fit the buffer of 700.
            const int n = 100 + 97 * (int) r;
            a.setRate (rates[r]);
            b.setRate (rates[r]);
            a.fill (block.data(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (block[(size_t) i], b.next()) << "shape " << shape << ", rate " << rates[r] << ", sample " << i;
            // Equal samples could hide a phase that drifted apart, for instance while the output
            // stands at 0.
            EXPECT_EQ (a.getPhase(), b.getPhase());
        }
    }

    mirvak::RandGen a (30.0f), b (30.0f);
    a.setSeed (9);
    b.setSeed (9);
    a.setSampleRate (44100.0f);
    b.setSampleRate (44100.0f);
    std::vector<float> block (5000);
    a.fill (block.data(), 5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ (block[(size_t) i], b.next()) << i;
    EXPECT_EQ (a.getElapsed(), b.getElapsed());
}

TEST (LfoSmoother, PiecesGiveWhatJucesFilterGivesForTheWholeBlock)
{
    // Noise, then silence long enough for the states to reach the range snapped to 0 at the end
    // of a block; pieces of uneven lengths inside blocks of uneven lengths.
    for (const double rate : { 44100.0, 192000.0 })
    {
        juce::SingleThreadedIIRFilter reference;
        LfoSmoother smoother;
        const auto c = juce::IIRCoefficients::makeLowPass (rate, 1000.0);
        reference.setCoefficients (c);
        smoother.setCoefficients (c);

        juce::Random random (4);
        std::vector<float> a (3000), b (3000);
        for (int block = 0; block < 60; ++block)
        {
            // Lengths jump about between 1 and 2999: the first block has 1 sample, the second 398.
            const int n = 1 + (block * 397) % 2999;
            for (int i = 0; i < n; ++i)
                a[(size_t) i] = b[(size_t) i] = block < 5 ? random.nextFloat() : 0.0f;

            reference.processSamples (a.data(), n);
            // Pieces run 1, 6, 11, 16, 21, 26, 8 and so on; the last one is cut to what remains of
            // the block.
            for (int start = 0, piece = 1; start < n; start += piece, piece = piece % 23 + 5)
                smoother.process (b.data() + start, std::min (piece, n - start));
            // JUCE's filter snaps tiny states to 0 once, at the end of processSamples. The
            // smoother must do it at the same point: doing it after each piece would change the
            // later samples.
            smoother.finishBlock();

            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a[(size_t) i], b[(size_t) i]) << rate << " Hz, block " << block << ", sample " << i;
        }
    }
}

namespace
{
    struct ChainFixture
    {
        explicit ChainFixture (double rate = 48000.0, int block = 512) : sampleRate (rate), blockSize (block)
        {
            p.initialise();
            p.setPlayHead (&head);
            p.prepareToPlay (rate, block);
        }

        // The head is declared after the processor and is destroyed first, so the processor has to
        // let go of it here.
        ~ChainFixture() { p.setPlayHead (nullptr); }

        void set (const char* id, double v) { p.getParamById (id)->setValue (v, ChangeSource::Host, nullptr); }

        void run (int n)
        {
            juce::AudioBuffer<float> b (2, n);
            b.clear();
            juce::MidiBuffer midi;
            p.processBlock (b, midi);
            // Moving the transport by the block's length makes the next block follow on without a
            // gap, which the jump detection would otherwise notice.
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
        double phase;
    };
    // "1/1" in 4/4 is four beats: ppq 2 is half-way; "1/4" is one beat.
    const Case cases[] = { { 2.0, 13, 512.0 }, { 5.25, 19, 256.0 }, { -1.0, 13, 768.0 }, { -0.25, 19, 768.0 } };

    for (const auto& c : cases)
    {
        ChainFixture f;
        // Some depth must be above zero, or the LFO would not run and its phase would stay put.
        f.set ("driveModDepth", 50);
        f.set ("lfoSyncOrFree", 1);
        f.set ("lfoSyncedPeriod", c.period);
        f.head.ppq = c.ppq;
        f.run (1);

        // The block is one sample long, so the phase read afterwards is the locked one plus a
        // single step. For ppq 5.25 and a one-beat period the fraction 0.25 gives 256; ppq -1 over
        // four beats is -0.25, which wraps to 0.75, or 768.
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
    // Makes sure the LFO has moved; otherwise the check for a standing phase would mean nothing.
    EXPECT_GT (phase, 0.0);

    f.set ("crushModDepth", 0);
    f.run (512);
    f.run (512);
    EXPECT_EQ (f.p.getLfo().getPhase(), phase);

    // Any one depth is enough to start it again, and it goes on from where it stood: one sample at
    // 5 Hz adds about 0.107 points.
    f.set ("filterResModDepth", 20);
    f.run (1);
    EXPECT_NEAR (f.p.getLfo().getPhase(), phase + 1024.0 * 5.0 / 48000.0, 1e-6);

    // The signal is smoothed and always inside 0..1.
    f.set ("lfoWaveform", 1);
    // The square's jumps are the hardest case for the smoothing filter, and the block is eight
    // times the prepared length.
    f.run (4096);
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE (f.p.getLfoSignal()[i] >= 0.0f && f.p.getLfoSignal()[i] <= 1.0f);
}

TEST (GroltLfoInChain, JumpsResetButLoopsDoNot)
{
    ChainFixture f;
    f.run (512);
    f.run (512);
    // Two blocks that follow each other directly are the baseline: no jump is counted.
    EXPECT_EQ (f.p.getTransportJumpCount(), 0);

    f.head.samples += 48000; // the user moves the play cursor forward
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 1);

    f.head.looping = true;
    // The same step back of 20000 samples is used twice: with looping on it counts as a wrap, with
    // looping off as a jump.
    f.head.samples -= 20000; // a loop wraps back
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 1);

    f.head.looping = false;
    f.head.samples -= 20000; // a manual jump back
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 2);

    f.head.playing = false; // stopped: no detection
    f.head.samples += 100000;
    f.run (512);
    EXPECT_EQ (f.p.getTransportJumpCount(), 2);
}
