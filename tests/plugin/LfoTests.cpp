#include "plugin/Lfo.h"

#include <gtest/gtest.h>

#include <vector>

TEST (Lfo, FreeSineOverOnePeriod)
{
    Lfo lfo;
    lfo.setSampleRate (48000.0f);
    lfo.setRate (1.0f);
    std::vector<float> out (48001);
    for (auto& v : out)
        v = lfo.next();

    EXPECT_FLOAT_EQ (out[0], 0.5f);
    EXPECT_NEAR (out[12000], 1.0f, 1e-4f);
    EXPECT_NEAR (out[24000], 0.5f, 1e-4f);
    EXPECT_NEAR (out[36000], 0.0f, 1e-4f);
    EXPECT_NEAR (out[48000], 0.5f, 1e-3f);
}

TEST (Lfo, ShapesAtTheirQuarterPoints)
{
    struct Case
    {
        int mode;
        float at0, at256, at512, at768;
    };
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
        Lfo a, b;
        for (auto* l : { &a, &b })
        {
            l->setSampleRate (48000.0f);
            l->setShape (shape);
            l->setPhase (100.5);
        }

        std::vector<float> block (700);
        const float rates[] = { 3.0f, 7.5f, 0.0f, 0.0f, 2.0f, 2.0f, 9.0f };
        for (size_t r = 0; r < std::size (rates); ++r)
        {
            const int n = 100 + 97 * (int) r;
            a.setRate (rates[r]);
            b.setRate (rates[r]);
            a.fill (block.data(), n);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (block[(size_t) i], b.next()) << "shape " << shape << ", rate " << rates[r] << ", sample " << i;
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
