#pragma once

#include "GroltSyncedPeriods.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The LFO's tempo clock: the free rate in Hz, or a musical period turned into Hz from the
    host's tempo and time signature.

    Switching between the modes keeps the LFO's speed: free to sync picks the period nearest to the
    current rate, sync to free keeps the rate of the current period. The mode, the period and the
    rate are written by parameter changes on any thread and read by the audio thread.
*/
class LfoClock
{
public:
    /** What the clock last read of the host's position. */
    struct HostInfo
    {
        double bpm = 120.0;
        int timeSigNumerator = 4, timeSigDenominator = 4;
        double ppqPosition = 0.0;
        juce::int64 timeInSamples = 0;
        bool isPlaying = false, isLooping = false;
    };

    using Fraction = GroltSyncedPeriods::Fraction;

    LfoClock() = default;

    /** Copies what the play head reports into hostInfo; false when there is no play head or position. */
    bool readHostPosition (juce::AudioPlayHead* playHead);
    void setHostInfo (const HostInfo& info) noexcept;
    const HostInfo& getHostInfo() const noexcept { return hostInfo; }

    /** Takes tempo and signature from hostInfo (tempo at least 10, parts at least 1) without
        recomputing the rate; used when playback is prepared. */
    void takeTempoFromHost() noexcept;

    /** While synced: takes tempo and signature from hostInfo and, when forced or when any of them
        changed, recomputes the rate of the period. */
    void updateFromHost (bool force) noexcept;

    void setSync (bool shouldSync) noexcept;
    bool isSynced() const noexcept { return synced.load (std::memory_order_relaxed); }

    void setPeriod (Fraction f) noexcept { period.store (f, std::memory_order_relaxed); }
    Fraction getPeriod() const noexcept { return period.load (std::memory_order_relaxed); }

    void setRate (float hz) noexcept { rate.store (hz, std::memory_order_relaxed); }
    float getRate() const noexcept { return rate.load (std::memory_order_relaxed); }

    double getTempo() const noexcept { return tempo.load (std::memory_order_relaxed); }
    int getSignatureNumerator() const noexcept { return signatureNumerator.load (std::memory_order_relaxed); }
    int getSignatureDenominator() const noexcept { return signatureDenominator.load (std::memory_order_relaxed); }

    /** The length of a period in beats of the clock's signature (a 1/4 period in 3/8 is two
        beats): the rate, the nearest period and the LFO's phase against the host's position all
        measure periods with it. */
    double beatsOfPeriod (Fraction f) const noexcept;

    /** The rate in Hz of a period at the clock's tempo and signature. */
    float rateOfPeriod (Fraction f) const noexcept;

    /** The period whose duration is closest to the given seconds; ties keep the shorter period. */
    Fraction nearestPeriod (double seconds) const noexcept;

private:
    void publishHostTempo() noexcept;

    HostInfo hostInfo; // audio thread only
    // The part of hostInfo that parameter changes read from other threads.
    std::atomic<double> hostBpm { 120.0 };
    std::atomic<int> hostNumerator { 4 }, hostDenominator { 4 };
    std::atomic<bool> synced { false };
    std::atomic<Fraction> period { Fraction { 1, 1 } };
    std::atomic<double> tempo { 120.0 };
    std::atomic<int> signatureNumerator { 4 }, signatureDenominator { 4 };
    std::atomic<float> rate { 0.0f };
};
