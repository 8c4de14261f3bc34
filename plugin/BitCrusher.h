#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Bit-depth reduction with a continuous depth: 24 bits at crush 0 down to 1 bit at crush 1,
    quantising to the nearest level (ties to even).
*/
class BitCrusher
{
public:
    /** Block path: one depth for the whole block. */
    void process (juce::AudioBuffer<float>& buffer, int numSamples, float crush) noexcept;

    /** Modulated path: crush · (1 − depth · lfo[i]) per sample. */
    void processModulated (juce::AudioBuffer<float>& buffer, int numSamples, float crush, float depth,
                           const float* lfo) noexcept;

    float getBits() const noexcept { return bits; }
    float getLevels() const noexcept { return levels; }

    /** round (x · levels) ÷ levels, the rounding saturating at the 32-bit integer range. */
    static inline float quantise (float x, float levelsToUse) noexcept
    {
        constexpr float limit = 2147483648.0f; // 2^31
        constexpr float integral = 8388608.0f; // 2^23: from here on every float is a whole number
        float p = x * levelsToUse;

        if (std::abs (p) < integral)
        {
            // Adding and removing 2^23 rounds to the nearest whole number, ties to even.
            const float big = p >= 0.0f ? integral : -integral;
            p = (p + big) - big;
        }
        else
        {
            p = juce::jlimit (-limit, limit, p);
        }

        return p / levelsToUse;
    }

private:
    float bits = 24.0f;
    float levels = 8388608.0f; // 2^24 × 0.5
};
