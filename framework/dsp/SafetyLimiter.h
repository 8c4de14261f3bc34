#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace mirvak
{

/** A last-resort peak limiter for one channel: untouched until a sample reaches 4.0, then the
    gain moves towards 0.99 ÷ peak by 1/64 of the distance per loud sample, holds while the signal
    stays below 4.0, and after every 4096 quiet samples moves 1/256 of the way back to 1 in one step.

    The ramp takes dozens of samples to catch a sudden peak, which would let a transient through at
    many times the threshold (a speaker's or an ear's worst case), so what it has not caught yet is
    clipped at the threshold: no output sample is ever beyond ±4.0, and below it nothing changes.
*/
class SafetyLimiter
{
public:
    void process (float* samples, int count) noexcept
    {
        // Idle and nothing near the threshold: every sample would pass at gain 1, state unchanged.
        if (gain == 1.0f && targetGain == 1.0f)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (samples, count);

            if (range.getStart() > -threshold && range.getEnd() < threshold)
                return;
        }

        for (int i = 0; i < count; ++i)
            samples[i] = processSample (samples[i]);
    }

    float processSample (float x) noexcept
    {
        const float a = std::abs (x);
        const bool above = a >= threshold;

        if (above)
        {
            holdCounter = 0;

            if (a > peak)
                peak = a, targetGain = 0.99f / a;

            step = (targetGain - gain) * attackCoefficient;
        }
        else if (gain == 1.0f)
        {
            step = (targetGain - gain) * attackCoefficient;
        }
        else if (++holdCounter >= holdSamples)
        {
            peak = threshold;
            holdCounter = 0;
            targetGain = 1.0f;
            step = (1.0f - gain) * releaseCoefficient;
        }

        gain += step;
        const float out = x * gain;

        if (gain != targetGain && std::abs (gain - targetGain) <= 0.0001f)
            gain = targetGain;

        step = 0.0f;
        return juce::jlimit (-threshold, threshold, out);
    }

    float getGain() const noexcept { return gain; }
    float getTargetGain() const noexcept { return targetGain; }

private:
    float threshold = 4.0f;
    int holdCounter = 0;
    int holdSamples = 4096;
    float releaseCoefficient = 1.0f / 256.0f; // the release spans 256 samples
    float targetGain = 1.0f;
    float step = 0.0f;
    float gain = 1.0f;
    float peak = 0.0f;
    float attackCoefficient = 1.0f / 64.0f;
};

} // namespace mirvak
