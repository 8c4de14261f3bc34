#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Sample-rate reduction by sample and hold: each captured sample is held for the smallest whole
    number of samples not below 1 ÷ ratio, from every sample (downsamp 0) to SR ÷ 100 samples
    (downsamp 1, an effective rate of 100 Hz). The countdown is reloaded, not accumulated.
*/
class RateReducer
{
public:
    RateReducer();

    /** Block path. */
    void process (juce::AudioBuffer<float>& buffer, int numSamples, float downsamp, float sampleRate) noexcept;

    /** Modulated path: downsamp · (1 − depth · lfo[i]) per sample. */
    void processModulated (juce::AudioBuffer<float>& buffer, int numSamples, float downsamp, float depth,
                           const float* lfo, float sampleRate) noexcept;

    /** The next sample is captured at once (after prepareToPlay and transport jumps). */
    void resetCountdown() noexcept { countdown = 1.0f; }

    /** 1 ÷ ratio: the hold length before rounding up. */
    static float holdLength (float downsamp, float sampleRate) noexcept
    {
        return downsamp * downsamp * downsamp * (sampleRate / 100.0f - 1.0f) + 1.0f;
    }

private:
    void ensureChannels (int count);

    template <typename HoldFn>
    void run (juce::AudioBuffer<float>& buffer, int numSamples, HoldFn&& holdAt) noexcept;

    int channels = 1;
    float countdown = 1.0f;
    std::vector<float> held;
};
