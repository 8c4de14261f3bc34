#include "RateReducer.h"

template <typename HoldFn>
void RateReducer::run (juce::AudioBuffer<float>& buffer, int numSamples, HoldFn&& holdAt) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), maxChannels);
    auto* const* data = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        countdown -= 1.0f;

        if (countdown <= 0.0f)
        {
            countdown = holdAt (i);

            for (int ch = 0; ch < numChannels; ++ch)
                held[(size_t) ch] = data[ch][i];
        }
        else
        {
            for (int ch = 0; ch < numChannels; ++ch)
                data[ch][i] = held[(size_t) ch];
        }
    }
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
