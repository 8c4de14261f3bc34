#pragma once

#include "framework/dsp/DspUnit.h"
#include "framework/dsp/GainSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Drive: the signal is boosted by 16^d, saturated, and blended with the clean signal, so that
    out = (1 − d) · x + d · shape (shape (16^d · x)), every gain smoothed.

    The modulated path (while the LFO moves the drive) works sample by sample and saturates with
    three passes of the curve where the block path uses two. The gains carry over from block to
    block for the life of the stage: reset() leaves them, so a transport jump never clicks.
*/
class DriveStage : public mirvak::DspUnit
{
public:
    DriveStage();

    /** Sizes the scratch for blocks up to maximumBlockSize (twice that length); the rate plays no part. */
    void prepare (double sampleRate, int maximumBlockSize) override;
    void reset() override {}

    /** Block path: drive amount 0..1 for the whole block, on the buffer's channels. */
    void process (juce::AudioBuffer<float>& buffer, int numSamples, float drive) noexcept;

    /** Modulated path: drive · (1 − depth · lfo[i]) per sample, on numChannels channels. */
    void processModulated (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float drive, float depth,
                           const float* lfo) noexcept;

    float getCachedDrive() const noexcept { return cachedDrive; }

    /** The longest block processed without growing the scratch. */
    int getCapacity() const noexcept { return capacity; }

private:
    void grow (int maximumBlockSize);
    void updateTargets (float d) noexcept;

    mirvak::GainSmoother preGain { 256, 1.0f }, dryGain { 256, 1.0f }, wetGain { 256, 1.0f };
    int capacity = 0;
    juce::AudioBuffer<float> scratch;
    juce::AudioBuffer<float> gains; // per-sample pre, dry and wet factors of the modulated path
    float cachedDrive = 0.0f, dryTarget = 1.0f, preTarget = 1.0f;
};
