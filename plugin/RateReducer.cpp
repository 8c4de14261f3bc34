#include "RateReducer.h"

#include <algorithm>

template <typename HoldFn>
void RateReducer::run (float* const* data, int numChannels, int numSamples, HoldFn&& holdAt) noexcept
{
    numChannels = std::min (numChannels, maxChannels);

    // The countdown and the held samples in locals: the stores to the channels could alias the
    // members and would put them through memory every sample.
    float left = countdown;
    float h0 = held[0], h1 = held[1];

    for (int i = 0; i < numSamples; ++i)
    {
        left -= 1.0f;

        if (left <= 0.0f)
        {
            left = holdAt (i);

            if (numChannels > 0)
                h0 = data[0][i];

            if (numChannels > 1)
                h1 = data[1][i];
        }
        else
        {
            if (numChannels > 0)
                data[0][i] = h0;

            if (numChannels > 1)
                data[1][i] = h1;
        }
    }

    countdown = left;
    held[0] = h0;
    held[1] = h1;
}

void RateReducer::process (float* const* channels, int numChannels, int numSamples, float downsamp,
                           mirvak::Modulation modulation) noexcept
{
    const float sampleRate = rate;

    if (modulation.isActive())
    {
        const float depth = modulation.depth;
        const float* lfo = modulation.lfo;
        run (channels, numChannels, numSamples,
             [&] (int i) { return holdLength (downsamp * (1.0f - depth * lfo[i]), sampleRate); });
        return;
    }

    const float hold = holdLength (downsamp, sampleRate);

    // A hold of one sample captures every sample: the audio passes, only the state moves on.
    if (hold == 1.0f && countdown <= 1.0f && numSamples > 0)
    {
        for (int ch = 0; ch < std::min (numChannels, maxChannels); ++ch)
            held[(size_t) ch] = channels[ch][numSamples - 1];

        countdown = 1.0f;
        return;
    }

    run (channels, numChannels, numSamples, [hold] (int) { return hold; });
}
