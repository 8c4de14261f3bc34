/*
 * Checks by their numbers the crossfade between two filter types and the fade between filtered and
 * dry signal when the filter is switched on or off. The two types only multiply, by 0.5 and by 2,
 * and are fed constant input, so an output sample shows the mix directly. The tests first run 300
 * samples to get past the start-up fade, then switch and read the gains. Sample and block calls
 * advance the same fades, so a test can begin with one form and continue with the other.
 */
#include "framework/dsp/SwitchableFilter.h"

#include <gtest/gtest.h>

using mirvak::MirvakFilter;
using mirvak::SwitchableFilter;

namespace
{
    /** Multiplies by a constant: makes crossfades and fades readable as numbers. */
    struct Gain : MirvakFilter
    {
        explicit Gain (float g) : gain (g) {}
        void prepare (double, int, int) override {}
        void reset() override { ++resets; }
        void process (float* const* channels, int numChannels, int n) override
        {
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < n; ++i)
                    channels[ch][i] *= gain;
        }
        float processSample (int, float x) override { return x * gain; }
        float gain;
        int resets = 0;
    };

    struct Fixture
    {
        Fixture()
        {
            auto a = std::make_unique<Gain> (0.5f);
            auto b = std::make_unique<Gain> (2.0f);
            // The pointer has to be read before the move below, which leaves b empty. It lets the
            // tests see this filter's reset count.
            typeB = b.get();
            filter.addFilter (std::move (a));
            filter.addFilter (std::move (b));
            filter.prepare (48000.0f, 512, 2);
        }

        std::vector<float> runSamples (int n)
        {
            std::vector<float> out ((size_t) n);
            for (auto& v : out)
            {
                v = 1.0f;
                filter.processFrame (&v, 1);
            }
            return out;
        }

        std::vector<float> runBlock (int n)
        {
            std::vector<float> out ((size_t) n, 1.0f);
            float* channels[] = { out.data() };
            filter.process (channels, 1, n);
            return out;
        }

        SwitchableFilter filter;
        Gain* typeB = nullptr;
    };
}

TEST (SwitchableFilter, TypeChangeCrossfadesForExactly256Samples)
{
    Fixture f;
    f.runSamples (300); // let the start-up fade finish
    f.filter.setType (1);
    // The count runs from construction: adding, preparing and 300 samples with the other type
    // selected have not reset this filter; selecting it has, once.
    EXPECT_EQ (f.typeB->resets, 1);

    const auto out = f.runSamples (300);
    EXPECT_EQ (out[0], 0.5f); // fully the old filter
    EXPECT_FLOAT_EQ (out[128], 0.5f + 1.5f * 128.0f / 256.0f);
    EXPECT_FLOAT_EQ (out[255], 0.5f + 1.5f * 255.0f / 256.0f);
    EXPECT_EQ (out[256], 2.0f); // the new filter alone
    EXPECT_FALSE (f.filter.isSwitching());

    // The block form crossfades the same way and finishes inside a block.
    f.filter.setType (0);
    const auto block = f.runBlock (300);
    EXPECT_EQ (block[0], 2.0f);
    // The way back falls from 2 by 1.5/256 per sample, which gives 1.4140625 at index 100.
    EXPECT_FLOAT_EQ (block[100], 2.0f - 1.5f * 100.0f / 256.0f);
    EXPECT_EQ (block[256], 0.5f);
}

TEST (SwitchableFilter, SwitchingOffFadesOverFirst256SamplesOfALongBlock)
{
    Fixture f;
    f.runSamples (300);
    f.filter.setEnabled (false);

    const auto out = f.runBlock (512);
    EXPECT_EQ (out[0], 0.5f);                              // g = 1: filtered
    EXPECT_FLOAT_EQ (out[128], 0.5f * 0.5f + 0.5f * 1.0f); // halfway
    EXPECT_EQ (out[300], 1.0f);                            // unfiltered
    EXPECT_TRUE (f.filter.isBypassed());

    const auto later = f.runBlock (512);
    EXPECT_EQ (later[0], 1.0f);
}

TEST (SwitchableFilter, ShortBlocksLeaveAShareThatVanishesAtTheEnd)
{
    Fixture f;
    f.runSamples (300);
    f.filter.setEnabled (false);

    for (int i = 0; i < 3; ++i)
        f.runBlock (64);

    // Three blocks are 192 samples, short of the 256 the fade lasts; the fourth completes them.
    // Each block takes 64/256 of the remaining share, so 0.3164 is still left when the fade ends.
    // It is dropped at once: the next block is dry from its first sample.
    EXPECT_FALSE (f.filter.isBypassed());
    f.runBlock (64);
    EXPECT_NEAR (f.filter.getFadeGain(), 0.3164f, 1e-3f); // 0.75^4
    EXPECT_TRUE (f.filter.isBypassed());
    EXPECT_EQ (f.runBlock (64)[0], 1.0f);
}

TEST (SwitchableFilter, SwitchingOnActsAtOnceAndALaterFadeStartsFromThe632Share)
{
    Fixture f;
    f.runSamples (300);
    f.filter.setEnabled (false);
    f.runBlock (512);

    f.filter.setEnabled (true);
    EXPECT_FALSE (f.filter.isBypassed());
    const auto on = f.runSamples (256);
    EXPECT_EQ (on[0], 0.5f);                             // filtered from the first sample
    // While the output is already fully filtered, the stored share climbs from 0 by 1/256 of the
    // remaining distance per sample.
    EXPECT_NEAR (f.filter.getFadeGain(), 0.632f, 1e-3f); // 1 − (255/256)^256

    f.filter.setEnabled (false);
    const auto off = f.runBlock (512);
    // The fade out starts from that stored share and not from 1: 0.632 · 0.5 + 0.368 · 1 = 0.684.
    EXPECT_NEAR (off[0], 0.632f * 0.5f + 0.368f, 1e-3f);
}

TEST (SwitchableFilter, ChannelsShareTheFadesFrameByFrame)
{
    // Both channels of a frame get the same share, and a frame advances the fades once, in the
    // sample form and the block form alike: a 256-sample crossfade is 256 stereo frames.
    Fixture f;
    f.runSamples (300);
    f.filter.setType (1);

    for (int i = 0; i < 256; ++i)
    {
        // Opposite signs show up a channel that gets another share than its neighbour, or its
        // neighbour's signal.
        float frame[] = { 1.0f, -1.0f };
        f.filter.processFrame (frame, 2);
        ASSERT_FLOAT_EQ (frame[0], 0.5f + 1.5f * (float) i / 256.0f) << i;
        ASSERT_EQ (frame[1], -frame[0]) << i;
    }
    EXPECT_FALSE (f.filter.isSwitching());

    f.filter.setEnabled (false);
    std::vector<float> left (300, 1.0f), right (300, -1.0f);
    float* channels[] = { left.data(), right.data() };
    f.filter.process (channels, 2, 300);
    EXPECT_FLOAT_EQ (left[128], 0.5f * 2.0f + 0.5f * 1.0f); // halfway from the filtered to the dry
    EXPECT_EQ (right[128], -left[128]);
    EXPECT_TRUE (f.filter.isBypassed());
}

TEST (SwitchableFilter, ReserveGrowsTheBuffersForALongerBlockAndKeepsTheCrossfade)
{
    Fixture f;
    f.runSamples (300);
    f.filter.setType (1);
    f.runSamples (10);
    // The filter was prepared for 512 samples and is ten frames into the crossfade. Growing must
    // not restart it, so the next sample is 0.5 + 1.5 · 10/256, about 0.5586.
    f.filter.reserve (2048);
    EXPECT_GE (f.filter.getCapacity(), 2048);
    ASSERT_TRUE (f.filter.isSwitching());

    const auto out = f.runBlock (2048);
    EXPECT_FLOAT_EQ (out[0], 0.5f + 1.5f * 10.0f / 256.0f); // carries on where it was
    EXPECT_EQ (out[2047], 2.0f);                            // the whole block went through the filter
}
