/*
 * Scales audio in place by a gain that carries over between blocks: applyBlock picks the end gain,
 * and ramp applies it to each channel.
 */
#include "GainSmoother.h"

namespace mirvak
{

namespace
{
    /** The j-th factor is start + j · (end − start) ÷ count, accumulated in float. */
    void ramp (float* samples, int count, float start, float end) noexcept
    {
        if (start == end)
        {
            if (start != 1.0f)
                juce::FloatVectorOperations::multiply (samples, start, count);

            return;
        }

        const float increment = (end - start) / (float) count;
        float gain = start;

        for (int j = 0; j < count; ++j)
        {
            samples[j] *= gain;
            gain += increment;
        }
    }
}

void GainSmoother::applyBlock (float* const* channels, int numChannels, int numSamples, float target) noexcept
{
    if (numSamples <= 0)
        return;

    if (numSamples >= steps)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* samples = channels[ch];
            ramp (samples, steps, current, target);

            if (target == 0.0f)
                juce::FloatVectorOperations::clear (samples + steps, numSamples - steps);
            else if (target != 1.0f)
                juce::FloatVectorOperations::multiply (samples + steps, target, numSamples - steps);
        }

        // Stored only after the loop, so that every channel ramps from the same starting gain.
        current = target;
        return;
    }

    // From 1 towards 0 with 256 steps, a 64-sample block ends at 0.75 and the next at 0.5625, so
    // short blocks approach the target ever more slowly.
    const float end = current + (target - current) * (float) numSamples / (float) steps;

    for (int ch = 0; ch < numChannels; ++ch)
        ramp (channels[ch], numSamples, current, end);

    // Snapping ends that approach, letting ramp take its constant-gain path.
    current = std::abs (current - target) <= closeEnough ? target : end;
}

} // namespace mirvak
