#pragma once

#include "framework/params/Param.h"
#include "framework/params/ParamSet.h"

#include <atomic>

/** Grolt's own 18 parameters, made in host order after the dry/wet processor's five, and the cache
    of the values the audio thread reads. update() is called from the processor's parameter listener
    on whichever thread changed a value; it writes only atomics, so the audio thread reads a
    consistent value of each without a lock.
*/
class GroltParameters
{
public:
    /** Creates the parameters in set, which owns them. */
    explicit GroltParameters (mirvak::ParamSet& set);

    /** What the audio thread reads, as update() last wrote it. */
    struct Cache
    {
        std::atomic<float> drive { 0 }, crush { 0 }, downsamp { 0 };
        std::atomic<float> driveModDepth { 0 }, crushModDepth { 0 }, downsampModDepth { 0 };
        std::atomic<float> filterFreqModDepth { 0 }, filterResModDepth { 0 };
        std::atomic<int> filterType { 0 };
        std::atomic<float> lowpassFreq { 8000 }, hipassFreq { 20 };
        std::atomic<float> lowpassRes { 0 }, hipassRes { 0 };
        std::atomic<bool> filterActive { true };
        std::atomic<int> lfoMode { 0 };

        /** True while any of the five depths moves its amount with the LFO. */
        bool anyModulation() const noexcept;
    };

    /** Stores a changed value in the cache; false for parameters the cache does not hold. */
    bool update (const mirvak::Param* param, double value, double normalisedValue) noexcept;

    const Cache& getCache() const noexcept { return cache; }

    /** The LFO mode of an "lfoWaveform" value: 0, 1, 2 keep their number, 3 ("rand") is mode 4. */
    static int lfoModeForWaveform (double waveformValue) noexcept;

    mirvak::Param* drive = nullptr;
    mirvak::Param* driveModDepth = nullptr;
    mirvak::Param* crush = nullptr;
    mirvak::Param* crushModDepth = nullptr;
    mirvak::Param* downsamp = nullptr;
    mirvak::Param* downsampModDepth = nullptr;
    mirvak::Param* bypassFilter = nullptr;
    mirvak::Param* filterType = nullptr;
    mirvak::Param* lowpassFreq = nullptr;
    mirvak::Param* lowpassRes = nullptr;
    mirvak::Param* hipassFreq = nullptr;
    mirvak::Param* hipassRes = nullptr;
    mirvak::Param* filterFreqModDepth = nullptr;
    mirvak::Param* filterResModDepth = nullptr;
    mirvak::Param* lfoSyncOrFree = nullptr;
    mirvak::Param* lfoFreeRate = nullptr;
    mirvak::Param* lfoSyncedPeriod = nullptr;
    mirvak::Param* lfoWaveform = nullptr;

private:
    Cache cache;
};
