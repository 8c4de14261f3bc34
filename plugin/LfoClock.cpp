/*
 * Turns the host's tempo and time signature into the LFO's rate in Hz. The play head's report
 * lands in hostInfo, its tempo and signature are published through atomics, and updateFromHost or
 * takeTempoFromHost then clamps them into the clock's own values, which all period lengths are
 * computed from. New host values leave the rate alone until one of those two has run.
 */
#include "LfoClock.h"

#include <cmath>

bool LfoClock::readHostPosition (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return false;

    const auto position = playHead->getPosition();

    if (! position.hasValue())
        return false;

    // A host that reports no tempo or signature leaves the last known one in place, whereas a
    // missing position below becomes 0.
    if (auto bpm = position->getBpm())
        hostInfo.bpm = *bpm;

    if (auto sig = position->getTimeSignature())
    {
        hostInfo.timeSigNumerator = sig->numerator;
        hostInfo.timeSigDenominator = sig->denominator;
    }

    hostInfo.ppqPosition = position->getPpqPosition().orFallback (0.0);
    hostInfo.timeInSamples = position->getTimeInSamples().orFallback (0);
    hostInfo.isPlaying = position->getIsPlaying();
    hostInfo.isLooping = position->getIsLooping();
    publishHostTempo();
    return true;
}

void LfoClock::setHostInfo (const HostInfo& info) noexcept
{
    hostInfo = info;
    publishHostTempo();
}

void LfoClock::publishHostTempo() noexcept
{
    hostBpm.store (hostInfo.bpm, std::memory_order_relaxed);
    hostNumerator.store (hostInfo.timeSigNumerator, std::memory_order_relaxed);
    hostDenominator.store (hostInfo.timeSigDenominator, std::memory_order_relaxed);
}

// Raises 0 and negative parts to 1: a denominator of 0 would make a period zero beats long and
// rateOfPeriod divide by zero.
static int atLeastOne (int v) noexcept
{
    return v < 2 ? 1 : v;
}
// NaN and infinity become 120, and 0 becomes 10, so the divisions by tempo stay finite. A NaN
// would also differ from itself and count as a change on each update.
static double safeTempo (double bpm) noexcept
{
    return std::isfinite (bpm) ? std::max (bpm, 10.0) : 120.0;
}

void LfoClock::takeTempoFromHost() noexcept
{
    tempo.store (safeTempo (hostBpm.load (std::memory_order_relaxed)), std::memory_order_relaxed);
    signatureNumerator.store (atLeastOne (hostNumerator.load (std::memory_order_relaxed)), std::memory_order_relaxed);
    signatureDenominator.store (atLeastOne (hostDenominator.load (std::memory_order_relaxed)), std::memory_order_relaxed);
}

void LfoClock::updateFromHost (bool force) noexcept
{
    if (! isSynced())
        return;

    const int num = atLeastOne (hostNumerator.load (std::memory_order_relaxed));
    const int den = atLeastOne (hostDenominator.load (std::memory_order_relaxed));
    const double bpm = safeTempo (hostBpm.load (std::memory_order_relaxed));

    // Compares clamped values, so a host going from 5 to 8 bpm is no change (both are 10). It must
    // precede the stores, which overwrite the old values.
    const bool changed = num != getSignatureNumerator() || den != getSignatureDenominator() || bpm != getTempo();

    signatureNumerator.store (num, std::memory_order_relaxed);
    signatureDenominator.store (den, std::memory_order_relaxed);
    tempo.store (bpm, std::memory_order_relaxed);

    if (force || changed)
        setRate (rateOfPeriod (getPeriod()));
}

double LfoClock::beatsOfPeriod (Fraction f) const noexcept
{
    // The product of the table's small integers is exact and the quotient rounded once, so a
    // caller that rounds it to float gets what the same division in float gives.
    return getSignatureDenominator() * (double) f.numerator / (double) f.denominator;
}

// At 120 bpm in 4/4, a 1/4 period is 4 * 1 / 4 = 1 beat of 0.5 s, giving 2 Hz.
float LfoClock::rateOfPeriod (Fraction f) const noexcept
{
    const auto beats = (float) beatsOfPeriod (f);
    const float secondsPerBeat = 60.0f / (float) getTempo();
    return 1.0f / (beats * secondsPerBeat);
}

LfoClock::Fraction LfoClock::nearestPeriod (double seconds) const noexcept
{
    Fraction best { 1, 1 };
    double bestDifference = 1000000.0;

    // Shortest to longest, i.e. the table from its last value to its first; a later pair wins only
    // when strictly closer.
    for (int i = GroltSyncedPeriods::numPeriods; --i >= 0;)
    {
        const auto f = GroltSyncedPeriods::getFraction (i);
        const double duration = beatsOfPeriod (f) * 60.0 / getTempo();
        const double difference = std::abs (duration - seconds);

        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = f;
        }
    }

    return best;
}

void LfoClock::setSync (bool shouldSync) noexcept
{
    // Repeating the current mode must do nothing: in free mode it would replace the user's rate
    // with the period's.
    if (shouldSync == isSynced())
        return;

    // Stored first because updateFromHost returns at once while the clock is free.
    synced.store (shouldSync, std::memory_order_relaxed);

    if (shouldSync)
    {
        // The floor keeps a rate of 0 from dividing by zero; it asks for 100000 s instead.
        const double secondsToMatch = 1.0 / std::max ((double) getRate(), 0.00001);
        setPeriod (nearestPeriod (secondsToMatch));
        // Forced, since the period is new even when tempo and signature are not.
        updateFromHost (true);
    }
    else
    {
        setRate (rateOfPeriod (getPeriod()));
    }
}
