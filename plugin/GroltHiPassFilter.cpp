/*
 * Runs the high-pass ladder in place, channel by channel at fixed coefficients or as a stereo pair
 * with per-sample ones, both continuing from the same stored states.
 */
#include "GroltHiPassFilter.h"

#include <algorithm>

void GroltHiPassFilter::prepare (double sampleRate, int, int)
{
    // A new rate changes g, which h and denominator derive from.
    if (coefficients.setSampleRate ((float) sampleRate))
        updateDerived();

    reset();
}

void GroltHiPassFilter::process (float* const* channels, int numChannels, int numSamples)
{
    // Channels past the second pass through unfiltered.
    for (int ch = 0; ch < std::min (numChannels, maxChannels); ++ch)
        for (int i = 0; i < numSamples; ++i)
            channels[ch][i] = processSample (ch, channels[ch][i]);
}

void GroltHiPassFilter::processStereo (float* l, float* r, const float* cutoff, const float* resonance,
                                       int numSamples) noexcept
{
    States<GroltFloat4> s = state;
    auto c = stepCoefficients<GroltFloat4>();

    for (int i = 0; i < numSamples; ++i)
    {
        // c is a copy, stale once a coefficient changes.
        if (setParameters (cutoff[i], resonance[i]))
            c = stepCoefficients<GroltFloat4>();

        const GroltFloat4 out = step (GroltFloat4 { l[i], r[i] }, s, c);
        l[i] = out[0];
        r[i] = out[1];
    }

    state = s;
}
