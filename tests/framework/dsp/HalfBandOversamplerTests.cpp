// The half-band oversampler: the design's stopband and passband, what the running stages let
// through, the latency it reports against the delay it has, and its behaviour on silence.
#include "framework/dsp/HalfBandOversampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using mirvak::HalfBandOversampler;

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr int block = 256;

    double db (double gain) { return 20.0 * std::log10 (gain); }

    /** Amplitude and phase (radians) of the sinusoid at cycles per sample in x[from, end). */
    std::pair<double, double> project (const std::vector<float>& x, size_t from, double cycles)
    {
        double re = 0.0, im = 0.0;

        // Correlates x with a cosine and a sine, so a cosine has phase 0 and a sine -π/2. The
        // index counts from the start of x, not from `from`, so phases of two signals measured
        // over the same stretch can be subtracted. The result is exact when the stretch holds
        // whole cycles; otherwise a little leaks in.
        for (size_t i = from; i < x.size(); ++i)
        {
            re += x[i] * std::cos (2.0 * pi * cycles * (double) i);
            im -= x[i] * std::sin (2.0 * pi * cycles * (double) i);
        }

        const double n = (double) (x.size() - from);
        return { 2.0 * std::hypot (re, im) / n, std::atan2 (im, re) };
    }

    /** In through upsample and straight back through downsample, stereo, in blocks. */
    std::vector<float> upAndDown (HalfBandOversampler& os, const std::vector<float>& in)
    {
        // Both channels carry the same input and only the left result is kept; right is scratch.
        // Whole blocks are read and written, so in.size() must be a multiple of block.
        std::vector<float> out (in.size()), right (block);

        for (size_t start = 0; start < in.size(); start += block)
        {
            const float* input[] = { in.data() + start, in.data() + start };
            os.upsample (input, 2, block);
            float* output[] = { out.data() + start, right.data() };
            os.downsample (output, 2, block);
        }

        return out;
    }
}

TEST (HalfBandOversampler, DesignsMeetTheirStopbandAndStayFlatInThePassband)
{
    struct Case { double edge, stopDb; };

    for (const Case c : { Case { 23.0 / 96.0, 120.0 }, Case { 0.125, 120.0 }, Case { 0.0625, 120.0 },
                          Case { 0.2, 80.0 } })
    {
        SCOPED_TRACE (c.edge);
        const auto a = HalfBandOversampler::design (c.edge, c.stopDb);
        ASSERT_FALSE (a.empty());

        // The stopband mirrors the passband about 0.25: with an edge of 23/96 it starts at 25/96.
        // The fixed 0.45 lies inside it even for the narrowest edge, 0.0625, whose stopband starts
        // at 0.4375.
        for (double f : { 0.5 - c.edge, 0.5 - 0.7 * c.edge, 0.45, 0.5 })
            EXPECT_LE (db (HalfBandOversampler::magnitude (a, f)), -c.stopDb) << f;

        for (double f : { 0.0, 0.3 * c.edge, 0.8 * c.edge, c.edge })
            EXPECT_NEAR (db (HalfBandOversampler::magnitude (a, f)), 0.0, 1.0e-4) << f;

        // No more sections than needed: half the attenuation takes fewer.
        EXPECT_LT (HalfBandOversampler::design (c.edge, c.stopDb / 2.0).size(), a.size());
    }
}

TEST (HalfBandOversampler, RunningStagesPassTheBandAndStopWhatWouldFoldIntoIt)
{
    for (int factor : { 2, 4, 8 })
    {
        SCOPED_TRACE (factor);
        HalfBandOversampler os (factor);
        os.prepare (48000.0, block, 2);

        // The host's band through an up/down pair, up to 23 kHz of 48.
        for (double hz : { 39.0625, 1000.0, 15000.0, 20000.0, 23000.0 })
        {
            // The 48 blocks measured after the first 16 are 12288 samples, a whole number of
            // cycles for these tones (10 at 39.0625 Hz, 5888 at 23 kHz), so no leakage blurs the
            // 0.01 dB limit.
            std::vector<float> in (block * 64);

            for (size_t i = 0; i < in.size(); ++i)
                in[i] = (float) (0.5 * std::sin (2.0 * pi * hz / 48000.0 * (double) i));

            os.reset();
            EXPECT_NEAR (db (project (upAndDown (os, in), block * 16, hz / 48000.0).first / 0.5), 0.0, 0.01) << hz;
        }

        // Tones at the inner rate that decimation would fold into 0..23 kHz are gone.
        const double innerRate = 48000.0 * factor;

        // At the 48 kHz output, 25 kHz would land on 23 kHz, 30 on 18 and 47 on 1. The last tone,
        // 1 kHz below the inner Nyquist frequency, would land on 1 kHz too; for factor 2 it is 47
        // kHz again.
        for (double hz : { 25000.0, 30000.0, 47000.0, innerRate / 2.0 - 1000.0 })
        {
            os.reset();
            std::vector<float> out (block * 32), right (block);
            const std::vector<float> silence (block);
            size_t n = 0;

            for (size_t start = 0; start < out.size(); start += block)
            {
                // Upsampling silence only serves to get the inner buffers, which are then
                // overwritten with the tone. n runs on across blocks because a phase jump would be
                // a click with energy inside the passband.
                const float* input[] = { silence.data(), silence.data() };
                float* const* inner = os.upsample (input, 2, block);

                for (int i = 0; i < block * factor; ++i, ++n)
                    inner[0][i] = inner[1][i] = (float) std::sin (2.0 * pi * hz / innerRate * (double) n);

                float* output[] = { out.data() + start, right.data() };
                os.downsample (output, 2, block);
            }

            double energy = 0.0;

            // The first 8 blocks are left out: the tone's sudden start is itself such a click.
            for (size_t i = block * 8; i < out.size(); ++i)
                energy += (double) out[i] * out[i];

            const double rms = std::sqrt (energy / (double) (out.size() - block * 8));
            EXPECT_LT (db (rms / std::sqrt (0.5)), -115.0) << hz;
        }
    }
}

TEST (HalfBandOversampler, ReportsTheLowFrequencyDelayItHasInAFewSamples)
{
    for (int factor : { 2, 4, 8 })
    {
        SCOPED_TRACE (factor);
        HalfBandOversampler os (factor);
        os.prepare (44100.0, block, 2);
        EXPECT_GT (os.getLatency(), 1.0);
        EXPECT_LT (os.getLatency(), 10.0);

        const double cycles = 100.0 / 44100.0;
        std::vector<float> in (block * 200);

        for (size_t i = 0; i < in.size(); ++i)
            in[i] = (float) std::sin (2.0 * pi * cycles * (double) i);

        // The 46080 samples measured hold about 104.5 cycles, so the projection is slightly off.
        // Measuring the input over the same stretch gives it nearly the same error, which
        // comparing with an ideal sine would not.
        const auto [inAmplitude, inPhase] = project (in, block * 20, cycles);
        const auto [outAmplitude, outPhase] = project (upAndDown (os, in), block * 20, cycles);
        // remainder() brings the phase difference into ±π, which is ±220.5 samples at 441 samples
        // per cycle, far wider than the latency range allowed above, so the delay is unambiguous.
        const double delay = std::remainder (inPhase - outPhase, 2.0 * pi) / (2.0 * pi * cycles);
        EXPECT_NEAR (delay, os.getLatency(), 0.05);
        EXPECT_NEAR (outAmplitude, inAmplitude, 1.0e-3);
    }
}

TEST (HalfBandOversampler, SilenceAfterALoudBlockDiesToZeroWithoutDenormals)
{
    for (int factor : { 2, 8 })
    {
        SCOPED_TRACE (factor);
        HalfBandOversampler os (factor);
        os.prepare (48000.0, block, 2);

        std::vector<float> loud (block), left (block), right (block);
        uint32_t seed = 1;

        for (float& x : loud)
        {
            // The seed is fixed and the arithmetic wraps at 32 bits, so runs repeat. The top 24
            // bits fit a float exactly and map to [-1, 1), then to ±1000.
            seed = seed * 1664525u + 1013904223u;
            x = 1000.0f * ((float) (seed >> 8) / 8388608.0f - 1.0f);
        }

        bool finite = true, subnormal = false;
        float last = 1.0f;

        for (int b = 0; b < 2000; ++b)
        {
            // Only the left channel's first block is loud. The 1999 blocks after it give the tail
            // time to fall past the subnormal range, where the checks below would catch it, and to
            // end at exactly zero.
            const std::vector<float> silence (block);
            const float* input[] = { b == 0 ? loud.data() : silence.data(), silence.data() };
            float* const* inner = os.upsample (input, 2, block);

            for (int i = 0; i < block * factor; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    subnormal |= std::fpclassify (inner[ch][i]) == FP_SUBNORMAL;

            float* output[] = { left.data(), right.data() };
            os.downsample (output, 2, block);

            for (size_t i = 0; i < (size_t) block; ++i)
            {
                finite &= std::isfinite (left[i]) && std::isfinite (right[i]);
                subnormal |= std::fpclassify (left[i]) == FP_SUBNORMAL || std::fpclassify (right[i]) == FP_SUBNORMAL;
            }

            last = left.back();
        }

        EXPECT_TRUE (finite);
        EXPECT_FALSE (subnormal);
        EXPECT_EQ (last, 0.0f);
    }
}
