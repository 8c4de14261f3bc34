#include "DriveStage.h"
#include "GroltSaturation.h"

#include <cmath>

DriveStage::DriveStage() = default;

void DriveStage::prepare (int maxBlockSize)
{
    if (2 * maxBlockSize > capacity)
    {
        capacity = 2 * maxBlockSize;
        scratch.setSize (2, capacity, false, true, false);
    }
}

void DriveStage::updateTargets (float d) noexcept
{
    if (d != cachedDrive)
    {
        cachedDrive = d;
        preTarget = std::pow (16.0f, d);
        dryTarget = 1.0f - d;
    }
}

void DriveStage::process (juce::AudioBuffer<float>& buffer, int numSamples, float drive) noexcept
{
    updateTargets (drive);

    const int channels = std::min (buffer.getNumChannels(), 2);

    if (numSamples > capacity)
        prepare (numSamples); // a block longer than announced: the one allowed growth

    for (int ch = 0; ch < channels; ++ch)
        scratch.copyFrom (ch, 0, buffer, ch, 0, numSamples);

    preGain.applyBlock (scratch, channels, numSamples, preTarget);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* s = scratch.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
            s[i] = GroltSaturation::shape (GroltSaturation::shape (s[i]));
    }

    dryGain.applyBlock (buffer, channels, numSamples, dryTarget);
    wetGain.applyBlock (scratch, channels, numSamples, cachedDrive);

    for (int ch = 0; ch < channels; ++ch)
        buffer.addFrom (ch, 0, scratch, ch, 0, numSamples);
}

void DriveStage::processModulated (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float drive,
                                   float depth, const float* lfo, float* modulation) noexcept
{
    const int channels = std::min (numChannels, buffer.getNumChannels());
    const float amount = depth * drive;

    for (int i = 0; i < numSamples; ++i)
        modulation[i] = lfo[i] * amount;

    for (int i = 0; i < numSamples; ++i)
    {
        updateTargets (drive - modulation[i]);

        const float pre = preGain.nextGain (preTarget);
        const float dry = dryGain.nextGain (dryTarget);
        const float wet = wetGain.nextGain (cachedDrive);

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            const float x = samples[i];
            const float w = GroltSaturation::shape (GroltSaturation::shape (GroltSaturation::shape (x * pre)));
            samples[i] = x * dry + w * wet;
        }
    }
}
