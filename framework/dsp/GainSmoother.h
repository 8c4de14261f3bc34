#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace mirvak
{

/** A gain that moves linearly towards a target, in whole blocks or one sample at a time.

    Block form: with at least `steps` samples the ramp spans the first `steps` samples and the rest
    get the target; with fewer, the block moves count ÷ steps of the remaining distance. Ramps are
    accumulated in single precision like AudioBuffer::applyGainRamp, so the last factor stops one
    step short of the end value. Per-sample form: each sample moves 1 ÷ steps of the distance.
*/
class GainSmoother
{
public:
    explicit GainSmoother (int stepsToUse = 256, float initial = 1.0f) noexcept
        : steps (stepsToUse),
          current (initial),
          reciprocal (stepsToUse > 0 && (stepsToUse & (stepsToUse - 1)) == 0 ? 1.0f / (float) stepsToUse : 0.0f)
    {
    }

    /** Multiplies samples [0, numSamples) of the first numChannels channels, moving towards target. */
    void applyBlock (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float target) noexcept
    {
        applyBlock (buffer.getArrayOfWritePointers(), numChannels, numSamples, target);
    }

    void applyBlock (float* const* channels, int numChannels, int numSamples, float target) noexcept;

    /** The factor for the next sample of every channel, moving towards target. */
    float nextGain (float target) noexcept
    {
        if (target == current)
            return target;

        // Dividing by a power of two is the same as multiplying by its reciprocal, bit for bit,
        // and this chain runs once per sample: a division would stall it.
        const float distance = target - current;
        const float next = current + (reciprocal != 0.0f ? distance * reciprocal : distance / (float) steps);
        current = std::abs (current - target) <= closeEnough ? target : next;
        return next;
    }

    float getCurrent() const noexcept { return current; }

    static constexpr float closeEnough = 0.00001f;

private:
    int steps;
    float current;
    float reciprocal; // 1 ÷ steps when steps is a power of two, else 0
};

} // namespace mirvak
