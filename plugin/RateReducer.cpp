#include "RateReducer.h"

template <typename HoldFn>
void RateReducer::run (juce::AudioBuffer<float>& buffer, int numSamples, HoldFn&& holdAt) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), maxChannels);
    auto* const* data = buffer.getArrayOfWritePointers();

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

void RateReducer::process (juce::AudioBuffer<float>& buffer, int numSamples, float downsamp, float sampleRate) noexcept
{
    const float hold = holdLength (downsamp, sampleRate);

    // A hold of one sample captures every sample: the audio passes, only the state moves on.
    if (hold == 1.0f && countdown <= 1.0f && numSamples > 0)
    {
        for (int ch = 0; ch < std::min (buffer.getNumChannels(), maxChannels); ++ch)
            held[(size_t) ch] = buffer.getSample (ch, numSamples - 1);

        countdown = 1.0f;
        return;
    }

    run (buffer, numSamples, [hold] (int) { return hold; });
}

void RateReducer::processModulated (juce::AudioBuffer<float>& buffer, int numSamples, float downsamp, float depth,
                                    const float* lfo, float sampleRate) noexcept
{
    run (buffer, numSamples, [&] (int i) { return holdLength (downsamp * (1.0f - depth * lfo[i]), sampleRate); });
}
