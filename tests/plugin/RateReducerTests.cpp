// The rate reducer, checked with the hold lengths that define it.

#include "plugin/RateReducer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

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
        for (int i = 0; i < n; ++i)
        {
            b.setSample (0, i, (float) i);
            b.setSample (1, i, (float) -i);
        }
        r.process (b.getArrayOfWritePointers(), 2, n, c.downsamp);

        // Every run of equal values is one hold: all full runs have the same length.
        int runStart = 0;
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
    EXPECT_EQ (b.getSample (0, 25), 0.0f);
    EXPECT_EQ (b.getSample (0, 26), 126.0f);

    r.resetCountdown();
    for (int i = 0; i < 30; ++i)
        b.setSample (0, i, (float) (200 + i));
    r.process (b.getArrayOfWritePointers(), 1, 30, 0.5f);
    EXPECT_EQ (b.getSample (0, 0), 200.0f); // captured at once
    EXPECT_EQ (b.getSample (0, 29), 200.0f);
}
