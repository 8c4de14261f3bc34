#include "BitCrusher.h"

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
    const float rounded = (float) _mm_cvtss_si32 (_mm_set_ss (p));
#else
    const float rounded = std::nearbyint (p);
#endif
    return rounded / levelsToUse;
}

void BitCrusher::process (juce::AudioBuffer<float>& buffer, int numSamples, float crush) noexcept
{
    const float b = 24.0f - std::sqrt (std::sqrt (crush)) * 23.0f; // crush^0.25

    if (b != bits)
    {
        bits = b;
        levels = std::exp2 (b) * 0.5f;
    }

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        quantiseBlock (buffer.getWritePointer (ch), numSamples, levels);
}

void BitCrusher::processModulated (juce::AudioBuffer<float>& buffer, int numSamples, float crush, float depth,
                                   const float* lfo) noexcept
{
    const int channels = buffer.getNumChannels();
    int i = 0;

    // Four samples at a time: the depths are scalar work, the quantisation runs in vectors.
    for (; i + 4 <= numSamples; i += 4)
    {
        alignas (16) float l[4];

        for (int j = 0; j < 4; ++j)
            l[j] = levelsFor (crush * (1.0f - depth * lfo[i + j]));

#if defined(__SSE2__)
        const __m128 lv = _mm_load_ps (l);

        for (int ch = 0; ch < channels; ++ch)
            quantise4 (buffer.getWritePointer (ch) + i, lv);
#else
        for (int ch = 0; ch < channels; ++ch)
            for (int j = 0; j < 4; ++j)
                buffer.getWritePointer (ch)[i + j] = quantise (buffer.getReadPointer (ch)[i + j], l[j]);
#endif
    }

    for (; i < numSamples; ++i)
    {
        const float l = levelsFor (crush * (1.0f - depth * lfo[i]));

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* s = buffer.getWritePointer (ch);
            s[i] = quantise (s[i], l);
        }
    }
}
