#pragma once

#include "GroltHiPassFilter.h"
#include "GroltLowPassFilter.h"
#include "GroltParameters.h"

#include "framework/dsp/LinearSmoother.h"
#include "framework/dsp/SwitchableFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The filter stage: a resonant low-pass and high-pass ladder behind a switch that crossfades
    between them and fades the stage in and out when bypassed, with the cutoff and resonance
    smoothed and moved by the LFO. The controls are made per sample in computeControls() and the
    ladders run on them in run(), two steps so that the ladders can run at another rate than the
    controls are made at.
*/
class GroltFilterSection
{
public:
    GroltFilterSection();

    /** What the ladders run on, for the numSamples of the last computeControls(). */
    struct Controls
    {
        bool active = true;
        int type = 0; // 0 low-pass, 1 high-pass
        const float* cutoff = nullptr;
        const float* resonance = nullptr;
    };

    /** Room for the per-sample controls of blocks of numSamples (allocates). */
    void reserve (int numSamples);

    /** Moves the smoothers on by numSamples and writes the per-sample cutoff and resonance
        (left unwritten while the filter is bypassed). */
    Controls computeControls (const GroltParameters::Cache& cache, const float* lfo, int numSamples) noexcept;

    /** Filters numSamples in place with the switch set as controls says. */
    void run (float* const* channels, int numChannels, int numSamples, const Controls& controls) noexcept;

    /** computeControls() then run(): the stage at one rate. */
    void process (float* const* channels, int numChannels, int numSamples, const GroltParameters::Cache& cache,
                  const float* lfo) noexcept
    {
        run (channels, numChannels, numSamples, computeControls (cache, lfo, numSamples));
    }

    mirvak::SwitchableFilter& getSwitchableFilter() noexcept { return switchableFilter; }
    void reset() noexcept { switchableFilter.reset(); }

private:
    template <typename Ladder>
    void runLadder (Ladder& ladder, float* const* channels, int numChannels, int numSamples, const float* cutoff,
                    const float* resonance) noexcept;

    mirvak::SwitchableFilter switchableFilter; // both channels
    GroltLowPassFilter* lowPassFilter = nullptr;
    GroltHiPassFilter* hiPassFilter = nullptr;
    mirvak::LinearSmoother lowpassCutoffSmoother { 128 }, lowpassResonanceSmoother { 128 };
    mirvak::LinearSmoother hipassCutoffSmoother { 128 }, hipassResonanceSmoother { 128 };
    juce::AudioBuffer<float> controlBuffer; // cutoff, resonance
};
