#pragma once

#include "GroltParameters.h"
#include "Lfo.h"
#include "LfoClock.h"
#include "LfoSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

/** The LFO's signal for each block: the LFO, the tempo clock that sets its speed (free, or a
    musical period locked to the host's position), and the low-pass that smooths its steps, giving
    one value 0..1 per sample that the stages' depths scale. It also keeps the three timing
    parameters and the clock in step, so that switching between free and synced keeps the speed.
*/
class GroltModulation
{
public:
    /** Sets the smoothing for a new host rate (the LFO itself is prepared as a DSP unit). */
    void setSampleRate (double sampleRate) noexcept;

    /** Room for blocks of numSamples; allocates, so never on the audio thread but for a host's
        block longer than announced. */
    void reserve (int numSamples);

    void reset() noexcept { lfoSmoothing.reset(); }

    /** Makes numSamples values of the LFO in the given mode, phase-locked when synced. */
    void compute (int mode, int numSamples) noexcept;

    /** The values of the last block that computed them (0..1 per sample). */
    const float* getSignal() const noexcept { return lfoBuffer.getReadPointer (0); }

    /** Follows a change of lfoSyncOrFree, lfoFreeRate or lfoSyncedPeriod (false for any other
        parameter); the follow-up changes it makes carry the source's undo behaviour. */
    bool handleTimingChange (const GroltParameters& parameters, mirvak::Param* param, double value,
                             double normalisedValue, int source, juce::UndoManager& undoManager);

    Lfo& getLfo() noexcept { return lfo; }
    const Lfo& getLfo() const noexcept { return lfo; }
    LfoClock& getClock() noexcept { return lfoClock; }
    const LfoClock& getClock() const noexcept { return lfoClock; }

private:
    LfoClock lfoClock;
    Lfo lfo;
    LfoSmoother lfoSmoothing;
    juce::AudioBuffer<float> lfoBuffer;
};
