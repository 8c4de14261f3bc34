#include "DriveStage.h"
#include "GroltSaturation.h"

#include "framework/dsp/BlockMath.h"
#include "framework/dsp/VectorClones.h"

#include <cmath>

DriveStage::DriveStage() = default;

void DriveStage::prepare (double, int maximumBlockSize)
{
    grow (maximumBlockSize);
}

void DriveStage::grow (int maxBlockSize)
{
    if (2 * maxBlockSize > capacity)
    {
        capacity = 2 * maxBlockSize;
        scratch.setSize (2, capacity, false, true, false);
        gains.setSize (3, capacity, false, true, false);
    }
}

void DriveStage::updateTargets (float d) noexcept
{
    if (d != cachedDrive)
    {
        cachedDrive = d;
        preTarget = std::exp2 (4.0f * d); // 16^d
        dryTarget = 1.0f - d;
    }
}

void DriveStage::process (juce::AudioBuffer<float>& buffer, int numSamples, float drive) noexcept
{
    updateTargets (drive);

    // At drive 0 with every gain settled the stage adds 0 · shape (shape (x)) to x: skip it.
    if (cachedDrive == 0.0f && preGain.getCurrent() == 1.0f && dryGain.getCurrent() == 1.0f && wetGain.getCurrent() == 0.0f)
        return;

    const int channels = std::min (buffer.getNumChannels(), 2);

    if (numSamples > capacity)
        grow (numSamples); // a block longer than announced: the one allowed growth

    for (int ch = 0; ch < channels; ++ch)
        scratch.copyFrom (ch, 0, buffer, ch, 0, numSamples);

    preGain.applyBlock (scratch, channels, numSamples, preTarget);

    for (int ch = 0; ch < channels; ++ch)
    {
        float* __restrict s = scratch.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
            s[i] = GroltSaturation::shape (GroltSaturation::shape (s[i]));
    }

    dryGain.applyBlock (buffer, channels, numSamples, dryTarget);
    wetGain.applyBlock (scratch, channels, numSamples, cachedDrive);

    for (int ch = 0; ch < channels; ++ch)
        buffer.addFrom (ch, 0, scratch, ch, 0, numSamples);
}

MIRVAK_VECTOR_CLONES void DriveStage::processModulated (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float drive,
                                   float depth, const float* lfo) noexcept
{
    const int channels = std::min (numChannels, buffer.getNumChannels());
    const float amount = depth * drive;

    if (numSamples > capacity)
        grow (numSamples);

    // The amounts and their boosts 16^d first, over the block in vectors (exp2 the library's to
    // the bit, as updateTargets() takes it); then the gains follow their targets sample by sample
    // (a recurrence); the shaping does not depend on earlier samples, so it runs as a separate
    // loop that vectorises.
    float* __restrict pre = gains.getWritePointer (0);
    float* __restrict dry = gains.getWritePointer (1);
    float* __restrict wet = gains.getWritePointer (2);

    for (int i = 0; i < numSamples; ++i)
    {
        wet[i] = drive - lfo[i] * amount;
        pre[i] = 4.0f * wet[i];
    }

    mirvak::BlockMath::exp2 (pre, pre, numSamples);

    // Copies of the smoothers run the recurrence, so their state stays in registers (the stores
    // to the gain arrays could alias the members and force them through memory every sample).
    mirvak::GainSmoother preSmoother = preGain, drySmoother = dryGain, wetSmoother = wetGain;

    for (int i = 0; i < numSamples; ++i)
    {
        const float d = wet[i];
        pre[i] = preSmoother.nextGain (pre[i]);
        dry[i] = drySmoother.nextGain (1.0f - d);
        wet[i] = wetSmoother.nextGain (d);
    }

    preGain = preSmoother;
    dryGain = drySmoother;
    wetGain = wetSmoother;

    if (numSamples > 0)
        updateTargets (drive - lfo[numSamples - 1] * amount); // the block path carries on from here

    for (int ch = 0; ch < channels; ++ch)
    {
        float* __restrict samples = buffer.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            const float w = GroltSaturation::shape (GroltSaturation::shape (GroltSaturation::shape (x * pre[i])));
            samples[i] = x * dry[i] + w * wet[i];
        }
    }
}
