#include "GroltModulation.h"
#include "GroltSyncedPeriods.h"

#include "framework/params/ChangeSource.h"

#include <cmath>

void GroltModulation::setSampleRate (double sampleRate) noexcept
{
    // The smoothing low-pass must stay below half the rate at very low rates.
    lfoSmoothing.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, std::min (1000.0, 0.45 * sampleRate)));
}

void GroltModulation::reserve (int numSamples)
{
    lfoBuffer.setSize (1, numSamples, false, true, false);
}

void GroltModulation::compute (int mode, int numSamples) noexcept
{
    if (mode != lfo.requestedMode)
    {
        lfo.requestedMode = mode;

        if (mode != Lfo::randomMode)
            lfo.setShape (mode);
    }

    lfo.setRate (lfoClock.getRate());

    if (lfoClock.isSynced())
    {
        // Lock the phase to the host's musical position at every block start.
        const auto beats = (float) lfoClock.beatsOfPeriod (lfoClock.getPeriod());
        const double x = lfoClock.getHostInfo().ppqPosition / (double) beats;
        double f = x - std::trunc (x);

        if (f < 0.0)
            f += 1.0; // pre-roll: a negative position still reads inside the table

        if (f >= 1.0)
            f = 0.0;

        lfo.setPhase (f * Lfo::tableSize);
        lfo.getRandom().setElapsed (lfo.getRandom().getPeriod() * (float) f);
    }

    auto* signal = lfoBuffer.getWritePointer (0);

    // In pieces short enough that making one overlaps smoothing the last.
    constexpr int piece = 16;

    for (int start = 0; start < numSamples; start += piece)
    {
        const int count = std::min (piece, numSamples - start);

        if (mode == Lfo::randomMode)
            lfo.getRandom().fill (signal + start, count);
        else
            lfo.fill (signal + start, count);

        lfoSmoothing.process (signal + start, count);
    }

    lfoSmoothing.finishBlock();

    for (int i = 0; i < numSamples; ++i)
        signal[i] = std::isnan (signal[i]) ? 0.0f : juce::jlimit (0.0f, 1.0f, signal[i]);
}

bool GroltModulation::handleTimingChange (const GroltParameters& parameters, mirvak::Param* param, double value,
                                          double normalised, int source, juce::UndoManager& undoManager)
{
    if (param == parameters.lfoSyncOrFree)
    {
        const bool sync = normalised >= 0.5;
        lfoClock.setSync (sync);

        // Undo and redo replay the follow-up changes from the history themselves; the clock only
        // has to take the values the parameters hold, or the free rate would drift on every undo.
        if (source == mirvak::ChangeSource::UndoRedo)
        {
            if (sync)
            {
                lfoClock.setPeriod (
                    GroltSyncedPeriods::getFraction (juce::roundToInt (parameters.lfoSyncedPeriod->getValue())));
                lfoClock.updateFromHost (true);
            }
            else
            {
                lfoClock.setRate ((float) parameters.lfoFreeRate->getValue());
            }

            return true;
        }

        // The follow-up changes carry the same source, so a user's switch and these two undo
        // together and a restore records nothing. After a host write they are the plugin's own
        // changes: they go out as Secondary, unrecorded, so the host hears of them (a host's own
        // write is never echoed, and a stale host value would otherwise be written back later).
        const bool fromHost = source == mirvak::ChangeSource::Host;
        const int followSource = fromHost ? (int) mirvak::ChangeSource::Secondary : source;
        auto* followUndo = fromHost ? nullptr : &undoManager;

        if (sync)
            parameters.lfoSyncedPeriod->setValue ((double) GroltSyncedPeriods::indexOf (lfoClock.getPeriod()),
                                                  followSource, followUndo);

        parameters.lfoFreeRate->setValue ((double) lfoClock.getRate(), followSource, followUndo);
        return true;
    }

    if (param == parameters.lfoFreeRate)
    {
        if (! lfoClock.isSynced())
            lfoClock.setRate ((float) value);

        return true;
    }

    if (param == parameters.lfoSyncedPeriod)
    {
        if (lfoClock.isSynced())
        {
            const auto fraction = GroltSyncedPeriods::getFraction (juce::roundToInt (value));

            if (fraction != lfoClock.getPeriod())
            {
                lfoClock.setPeriod (fraction);
                lfoClock.updateFromHost (true);
            }
        }

        return true;
    }

    return false;
}
