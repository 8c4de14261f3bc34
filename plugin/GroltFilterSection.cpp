/*
 * Turns the filter parameters into a cutoff and a resonance for each sample and drives a low-pass
 * or high-pass ladder with them. In each block computeControls() comes first and fills the shared
 * controlBuffer; run() then reads it through the pointers in Controls, so these must be used
 * before the next computeControls() or reserve(). Steady audio goes straight to the chosen ladder,
 * and during a fade it goes through the switchable filter one frame at a time.
 */
#include "GroltFilterSection.h"

GroltFilterSection::GroltFilterSection()
{
    // The plain pointers are taken before ownership moves to the switchable filter. The order of
    // the addFilter calls sets the type numbers that run() relies on.
    auto lowPass = std::make_unique<GroltLowPassFilter>();
    auto hiPass = std::make_unique<GroltHiPassFilter>();
    lowPassFilter = lowPass.get();
    hiPassFilter = hiPass.get();
    switchableFilter.addFilter (std::move (lowPass)); // type 0
    switchableFilter.addFilter (std::move (hiPass));  // type 1
}

void GroltFilterSection::reserve (int numSamples)
{
    // Row 0 holds the cutoff, row 1 the resonance. The size must cover the longest block, as
    // computeControls() writes numSamples values without a check; resizing can allocate memory.
    controlBuffer.setSize (2, numSamples, false, true, false);
}

GroltFilterSection::Controls GroltFilterSection::computeControls (const GroltParameters::Cache& cache, const float* lfo,
                                                                  int numSamples) noexcept
{
    Controls controls;
    controls.active = cache.filterActive.load (std::memory_order_relaxed);
    controls.type = cache.filterType.load (std::memory_order_relaxed) != 0 ? 1 : 0;

    const float lowpassHz = cache.lowpassFreq.load (std::memory_order_relaxed);
    const float hipassHz = cache.hipassFreq.load (std::memory_order_relaxed);
    const float lowpassQ = cache.lowpassRes.load (std::memory_order_relaxed);
    const float hipassQ = cache.hipassRes.load (std::memory_order_relaxed);

    // While the filter is off, both pairs of smoothers still get the current settings as targets,
    // but no curves are written and lfo is not read.
    if (! controls.active)
    {
        lowpassCutoffSmoother.setTarget (lowpassHz);
        lowpassResonanceSmoother.setTarget (lowpassQ);
        hipassCutoffSmoother.setTarget (hipassHz);
        hipassResonanceSmoother.setTarget (hipassQ);
        return controls;
    }

    const int type = controls.type;
    const float freqDepth = cache.filterFreqModDepth.load (std::memory_order_relaxed);
    const float resDepth = cache.filterResModDepth.load (std::memory_order_relaxed);
    // With cutoff modulation the smoother carries only the part above 20 Hz, and the 20 is added
    // back after the modulation. A cutoff of 1000 settles at 980; with depth 0.5 and lfo 1 it
    // becomes 20 + 490 = 510, and at depth 1 it stops at 20 instead of 0.
    const float offset = freqDepth != 0.0f ? -20.0f : 0.0f;

    auto& cutoffSmoother = type == 0 ? lowpassCutoffSmoother : hipassCutoffSmoother;
    auto& resonanceSmoother = type == 0 ? lowpassResonanceSmoother : hipassResonanceSmoother;
    cutoffSmoother.setTarget ((type == 0 ? lowpassHz : hipassHz) + offset);
    resonanceSmoother.setTarget (type == 0 ? lowpassQ : hipassQ);

    auto* cutoff = controlBuffer.getWritePointer (0);
    auto* resonance = controlBuffer.getWritePointer (1);
    cutoffSmoother.fill (cutoff, numSamples);
    resonanceSmoother.fill (resonance, numSamples);

    // lfo is read only when a depth is not zero, here and in the cutoff loop.
    if (resDepth != 0.0f)
        for (int i = 0; i < numSamples; ++i)
            resonance[i] *= 1.0f - resDepth * lfo[i];

    if (freqDepth != 0.0f)
        for (int i = 0; i < numSamples; ++i)
            cutoff[i] = 20.0f + cutoff[i] * (1.0f - freqDepth * lfo[i]);

    controls.cutoff = cutoff;
    controls.resonance = resonance;
    return controls;
}

void GroltFilterSection::run (float* const* channels, int numChannels, int numSamples, const Controls& controls) noexcept
{
    switchableFilter.setEnabled (controls.active);
    switchableFilter.setType (controls.type);

    // With the filter off, controls carries no curves, so the ladders get no new parameters and
    // the switchable filter handles the block alone.
    if (! controls.active)
        switchableFilter.process (channels, numChannels, numSamples);
    else if (controls.type == 0)
        runLadder (*lowPassFilter, channels, numChannels, numSamples, controls.cutoff, controls.resonance);
    else
        runLadder (*hiPassFilter, channels, numChannels, numSamples, controls.cutoff, controls.resonance);
}

template <typename Ladder>
void GroltFilterSection::runLadder (Ladder& ladder, float* const* channels, int numChannels, int numSamples,
                                    const float* cutoff, const float* resonance) noexcept
{
    // Keeps the channel index within the ladder's state and within frame below; further channels
    // pass through this method unchanged.
    numChannels = std::min (numChannels, Ladder::maxChannels);

    // Both channels see the same cutoff and resonance; while no fade runs they go through the
    // ladder side by side, a lane each of a vector register, so their feedback chains overlap.
    // Steadiness only changes inside the switchable filter's own processing.
    if (numChannels == 2 && switchableFilter.isSteady())
    {
        ladder.processStereo (channels[0], channels[1], cutoff, resonance, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Set before either branch: the switchable filter owns this same ladder, so the curves
        // also reach it during a fade.
        ladder.setParameters (cutoff[i], resonance[i]);

        // Asked again for every sample, because processFrame can end a fade in mid-block, after
        // which the rest takes the direct way.
        if (switchableFilter.isSteady())
        {
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = ladder.processSample (ch, channels[ch][i]);
        }
        else
        {
            // processFrame takes one sample of each channel together, while the buffers are stored
            // channel by channel, so the frame is gathered and spread out again.
            float frame[Ladder::maxChannels];

            for (int ch = 0; ch < numChannels; ++ch)
                frame[ch] = channels[ch][i];

            switchableFilter.processFrame (frame, numChannels);

            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = frame[ch];
        }
    }
}
