#include "DriveStage.h"
#include "GroltSaturation.h"

#include "framework/dsp/BlockMath.h"
#include "framework/dsp/VectorClones.h"

#include <algorithm>
#include <cmath>

void DriveStage::prepare (double, int maximumBlockSize, int numChannels)
{
    allocate (std::max (maximumBlockSize, capacity), std::max (numChannels, scratch.getNumChannels()));
}

void DriveStage::reserve (int maximumBlockSize)
{
    if (maximumBlockSize > capacity)
        allocate (maximumBlockSize, scratch.getNumChannels());
}

void DriveStage::allocate (int numSamples, int numChannels)
{
    capacity = std::max (numSamples, 0);
    scratch.setSize (std::max (numChannels, 1), capacity, false, true, false);
    gains.setSize (3, capacity, false, true, false);
}

void DriveStage::process (float* const* channels, int numChannels, int numSamples, float drive,
                          mirvak::Modulation modulation) noexcept
{
    // Longer blocks than prepared are the caller's to reserve for; never past the scratch.
    numSamples = std::min (numSamples, capacity);
    numChannels = std::min (numChannels, scratch.getNumChannels());

    if (modulation.isActive())
        processModulated (channels, numChannels, numSamples, drive, modulation.depth, modulation.lfo);
    else
        processBlock (channels, numChannels, numSamples, drive);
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

void DriveStage::processBlock (float* const* buffer, int channels, int numSamples, float drive) noexcept
{
    updateTargets (drive);

    // At drive 0 with every gain settled the stage adds 0 · shape (shape (x)) to x: skip it.
    if (cachedDrive == 0.0f && preGain.getCurrent() == 1.0f && dryGain.getCurrent() == 1.0f && wetGain.getCurrent() == 0.0f)
        return;

    for (int ch = 0; ch < channels; ++ch)
        scratch.copyFrom (ch, 0, buffer[ch], numSamples);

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
        juce::FloatVectorOperations::add (buffer[ch], scratch.getReadPointer (ch), numSamples);
}

MIRVAK_VECTOR_CLONES void DriveStage::processModulated (float* const* buffer, int channels, int numSamples, float drive,
                                                         float depth, const float* lfo) noexcept
{
    const float amount = depth * drive;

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
        float* __restrict samples = buffer[ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            const float w = GroltSaturation::shape (GroltSaturation::shape (GroltSaturation::shape (x * pre[i])));
            samples[i] = x * dry[i] + w * wet[i];
        }
    }
}
