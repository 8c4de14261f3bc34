/*
 * Multiplies each sample by a number of levels, rounds to a whole number and divides back, so the
 * signal lands on a grid with a step of 1 / levels. A steady crush uses one level count for the
 * whole block, kept in members between calls; an active modulation works out one per sample and
 * leaves those members alone. Both paths take four samples at a time where SSE2 is there and hand
 * the rest to quantise().
 */
#include "BitCrusher.h"

#include "framework/dsp/BlockMath.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
#if defined(__SSE2__)
    /** BitCrusher::quantise on four samples in place, each with its own number of levels. The
        conversions round to nearest, ties to even, in the processor's default rounding mode. */
    inline void quantise4 (float* samples, __m128 levels) noexcept
    {
        const __m128 hi = _mm_set1_ps (BitCrusher::maxProduct);
        const __m128 lo = _mm_set1_ps (-BitCrusher::maxProduct);
        __m128 p = _mm_mul_ps (_mm_loadu_ps (samples), levels);
        // The conversion turns an out-of-range product into the most negative integer, so without
        // this clamp a loud positive peak would flip its sign.
        p = _mm_min_ps (_mm_max_ps (p, lo), hi);
        _mm_storeu_ps (samples, _mm_div_ps (_mm_cvtepi32_ps (_mm_cvtps_epi32 (p)), levels));
    }
#endif

    /** Quantises n samples in place. */
    void quantiseBlock (float* samples, int n, float levels) noexcept
    {
        int i = 0;

#if defined(__SSE2__)
        const __m128 l = _mm_set1_ps (levels);

        for (; i + 4 <= n; i += 4)
            quantise4 (samples + i, l);
#endif

        for (; i < n; ++i)
            samples[i] = BitCrusher::quantise (samples[i], levels);
    }
}

float BitCrusher::quantise (float x, float levelsToUse) noexcept
{
    const float p = std::min (std::max (x * levelsToUse, -maxProduct), maxProduct);
#if defined(__SSE2__)
    // The same conversion as in quantise4, so a sample rounds alike in a group of four and in the
    // tail.
    const float rounded = (float) _mm_cvtss_si32 (_mm_set_ss (p));
#else
    const float rounded = std::nearbyint (p);
#endif
    return rounded / levelsToUse;
}

void BitCrusher::process (float* const* channels, int numChannels, int numSamples, float crush,
                          mirvak::Modulation modulation) noexcept
{
    if (modulation.isActive())
        processModulated (channels, numChannels, numSamples, crush, modulation.depth, modulation.lfo);
    else
        processBlock (channels, numChannels, numSamples, crush);
}

void BitCrusher::processBlock (float* const* buffer, int numChannels, int numSamples, float crush) noexcept
{
    // Crush must not be negative, or the root is NaN. Crush 0.0625 has the fourth root 0.5, giving
    // 24 − 11.5 = 12.5 bits and about 2896 levels.
    const float b = 24.0f - std::sqrt (std::sqrt (crush)) * 23.0f; // crush^0.25

    // bits and levels change together, so exp2 runs only when the depth has moved.
    if (b != bits)
    {
        bits = b;
        levels = std::exp2 (b) * 0.5f;
    }

    for (int ch = 0; ch < numChannels; ++ch)
        quantiseBlock (buffer[ch], numSamples, levels);
}

void BitCrusher::processModulated (float* const* buffer, int channels, int numSamples, float crush, float depth,
                                   const float* lfo) noexcept
{
    constexpr int chunk = 64;
    // The aligned load below needs 16-byte alignment, and steps of four floats keep to it.
    alignas (16) float chunkLevels[chunk];

    // The levels of a chunk first, in vectors (exp2 the library's to the bit: a last-bit change
    // moves the rounding boundaries), then the quantisation.
    for (int start = 0; start < numSamples; start += chunk)
    {
        const int count = std::min (chunk, numSamples - start);

        // chunkLevels starts again with each chunk, while lfo is indexed from the start of the
        // block.
        for (int i = 0; i < count; ++i)
            chunkLevels[i] = bitsFor (crush * (1.0f - depth * lfo[start + i]));

        mirvak::BlockMath::exp2 (chunkLevels, chunkLevels, count);

        for (int i = 0; i < count; ++i)
            chunkLevels[i] *= 0.5f;

        for (int ch = 0; ch < channels; ++ch)
        {
            float* samples = buffer[ch] + start;
            int i = 0;

#if defined(__SSE2__)
            for (; i + 4 <= count; i += 4)
                quantise4 (samples + i, _mm_load_ps (chunkLevels + i));
#endif

            for (; i < count; ++i)
                samples[i] = quantise (samples[i], chunkLevels[i]);
        }
    }
}
