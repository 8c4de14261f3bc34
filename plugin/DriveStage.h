#pragma once

#include "framework/dsp/DspUnit.h"
#include "framework/dsp/GainSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Drive: the signal is boosted by 16^d, saturated, and blended with the clean signal, so that
    out = (1 − d) · x + d · shape (shape (16^d · x)), every gain smoothed.

    The modulated path (while the LFO moves the drive) works sample by sample and saturates with
    three passes of the curve where the block path uses two. The gains carry over from block to
    block for the life of the stage: prepare and reset leave them, so a transport jump never clicks.
*/
class DriveStage : public mirvak::DspUnit
{
public:
    /** smoothingSteps: the gains' ramp in samples (a stage at N times the host rate takes N times
        the host rate's 256, so that its gains move as fast). */
    explicit DriveStage (int smoothingSteps = 256) noexcept
        : preGain (smoothingSteps, 1.0f), dryGain (smoothingSteps, 1.0f), wetGain (smoothingSteps, 1.0f)
    {
    }

    /** Sizes the scratch for blocks up to maximumBlockSize on numChannels; the rate plays no part. */
    void prepare (double sampleRate, int maximumBlockSize, int numChannels) override;
    void reset() override {}
    void reserve (int maximumBlockSize) override;

    /** In place on numChannels channels (at most the prepared count): drive amount 0..1, moved
        per sample by the modulation while it is active (the modulated path). */
    void process (float* const* channels, int numChannels, int numSamples, float drive,
                  mirvak::Modulation modulation = {}) noexcept;

    float getCachedDrive() const noexcept { return cachedDrive; }

    /** The longest block processed. */
    int getCapacity() const noexcept { return capacity; }

private:
    void allocate (int numSamples, int numChannels);
    void processBlock (float* const* channels, int numChannels, int numSamples, float drive) noexcept;
    void processModulated (float* const* channels, int numChannels, int numSamples, float drive, float depth,
                           const float* lfo) noexcept;
    void updateTargets (float d) noexcept;

    mirvak::GainSmoother preGain, dryGain, wetGain;
    int capacity = 0;
    juce::AudioBuffer<float> scratch;
    juce::AudioBuffer<float> gains; // per-sample pre, dry and wet factors of the modulated path
    float cachedDrive = 0.0f, dryTarget = 1.0f, preTarget = 1.0f;
};
