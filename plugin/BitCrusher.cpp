#include "BitCrusher.h"

#include <cmath>

void BitCrusher::process (juce::AudioBuffer<float>& buffer, int numSamples, float crush) noexcept
{
    const float b = 24.0f - std::pow (crush, 0.25f) * 23.0f;

    if (b != bits)
    {
        bits = b;
        levels = std::exp2 (b) * 0.5f;
    }

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* s = buffer.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
            s[i] = quantise (s[i], levels);
    }
}

void BitCrusher::processModulated (juce::AudioBuffer<float>& buffer, int numSamples, float crush, float depth,
                                   const float* lfo) noexcept
{
    const int channels = buffer.getNumChannels();

    for (int i = 0; i < numSamples; ++i)
    {
        // 22.999, not 23: the modulated path stops just above one bit.
        const float b = 24.0f - std::pow (crush * (1.0f - depth * lfo[i]), 0.25f) * 22.999f;
        const float l = std::exp2 (b) * 0.5f;

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* s = buffer.getWritePointer (ch);
            s[i] = quantise (s[i], l);
        }
    }
}
