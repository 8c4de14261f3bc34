/*
 * Creates the parameters with their ranges, defaults and labels, and turns later changes into
 * atomic values for the audio thread. The constructor has to run first, because update()
 * recognises a parameter by comparing its pointer with the members set there. It stores the
 * normalised value for amounts and the plain one for frequencies and choices. For the three LFO
 * timing parameters it returns false, and the processor then hands the change to the modulation.
 */
#include "GroltParameters.h"
#include "GroltSyncedPeriods.h"

#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/params/ParamInt.h"

using mirvak::Param;
using mirvak::ParamBool;
using mirvak::ParamFloat;
using mirvak::ParamInt;

// The order of creation is the order the host sees, so moving a block here would change the
// parameters' indices.
GroltParameters::GroltParameters (mirvak::ParamSet& paramSet)
{
    auto* set = &paramSet;

    // Shared by the eight amounts and depths: 0 to 100 in steps of 0.1, starting at 0, so a new
    // instance has no modulation.
    auto percent = [set] (const char* id, const char* name)
    { return new ParamFloat (id, name, set, 0.0, 0.0, 100.0, 0.1, "%", true); };

    // clang-format off
    drive            = percent ("drive", "Drive");
    driveModDepth    = percent ("driveModDepth", "Drive Mod Depth");
    crush            = percent ("crush", "Crush");
    crushModDepth    = percent ("crushModDepth", "Crush Mod Depth");
    downsamp         = percent ("downsamp", "Downsamp");
    downsampModDepth = percent ("downsampModDepth", "Downsamp Mod Depth");
    // clang-format on

    bypassFilter = new ParamBool ("bypassFilter", "Bypass Filter", set, 0.0, {}, true);
    // Value 0 means the filter runs; update() turns this round for the cache's filterActive.
    bypassFilter->setValueLabel (0, "active");
    bypassFilter->setValueLabel (1, "bypassed");

    filterType = new ParamInt ("filterType", "Filter Type", set, 0.0, 0.0, 1.0, 1, {}, true);
    filterType->setValueLabel (0, "lowpass");
    filterType->setValueLabel (1, "hipass");

    auto* lowpass = new ParamFloat ("lowpassFreq", "Lowpass Freq", set, 8000.0, 20.0, 20000.0, 1.0, "Hz", true);
    // Puts 1000 Hz at the middle of the normalised range, where an even spread from 20 to 20000
    // would have 10010 Hz.
    lowpass->setSkewForCentre (1000.0);
    lowpassFreq = lowpass;
    lowpassRes = new ParamFloat ("lowpassRes", "Lowpass Res", set, 0.0, 0.0, 1.0, 0.01, {}, true);

    auto* hipass = new ParamFloat ("hipassFreq", "Hipass Freq", set, 20.0, 20.0, 20000.0, 1.0, "Hz", true);
    hipass->setSkewForCentre (1000.0);
    hipassFreq = hipass;
    hipassRes = new ParamFloat ("hipassRes", "Hipass Res", set, 0.0, 0.0, 1.0, 0.01, {}, true);

    // clang-format off
    filterFreqModDepth = percent ("filterFreqModDepth", "Filter Freq Mod Depth");
    filterResModDepth  = percent ("filterResModDepth", "Filter Res Mod Depth");
    // clang-format on

    lfoSyncOrFree = new ParamInt ("lfoSyncOrFree", "LFO Sync Or Free", set, 0.0, 0.0, 1.0, 1, {}, true);
    lfoSyncOrFree->setValueLabel (0, "free");
    lfoSyncOrFree->setValueLabel (1, "sync");
    // Marked as meta because a change here can make the modulation change other timing parameters
    // in turn.
    lfoSyncOrFree->setMeta (true);

    auto* freeRate = new ParamFloat ("lfoFreeRate", "LFO Free Rate", set, 0.0, 0.0, 10.0, 0.01, "Hz", true);
    freeRate->setSkewForCentre (2.0);
    lfoFreeRate = freeRate;

    // The value is an index into the period table, hence the upper limit of numPeriods - 1.
    lfoSyncedPeriod = new ParamInt ("lfoSyncedPeriod", "LFO Synced Period", set, (double) GroltSyncedPeriods::defaultIndex,
                                    0.0, (double) (GroltSyncedPeriods::numPeriods - 1), 1, {}, true);
    for (int i = 0; i < GroltSyncedPeriods::numPeriods; ++i)
        lfoSyncedPeriod->setValueLabel (i, GroltSyncedPeriods::getLabel (i));

    lfoWaveform = new ParamInt ("lfoWaveform", "LFO Waveform", set, 0.0, 0.0, 3.0, 1, {}, true);
    lfoWaveform->setValueLabel (0, "sine");
    lfoWaveform->setValueLabel (1, "square");
    lfoWaveform->setValueLabel (2, "tri");
    lfoWaveform->setValueLabel (3, "rand");
}

int GroltParameters::lfoModeForWaveform (double waveformValue) noexcept
{
    // Clamped after truncation, so 2.9 gives 2, and 7 gives 3 and thus mode 4. Mode 3 is never
    // returned.
    const int v = juce::jlimit (0, 3, (int) waveformValue);
    return v == 3 ? 4 : v;
}

bool GroltParameters::update (const Param* param, double value, double normalised) noexcept
{
    // Returns true so that each line below can store and report in one statement. Relaxed order is
    // enough for single values, but the audio thread may see one new value beside another that is
    // still old.
    auto store = [] (auto& slot, auto v)
    {
        slot.store (v, std::memory_order_relaxed);
        return true;
    };

    // clang-format off
    if (param == drive)              return store (cache.drive, (float) normalised);
    if (param == crush)              return store (cache.crush, (float) normalised);
    if (param == downsamp)           return store (cache.downsamp, (float) normalised);
    if (param == driveModDepth)      return store (cache.driveModDepth, (float) normalised);
    if (param == crushModDepth)      return store (cache.crushModDepth, (float) normalised);
    if (param == downsampModDepth)   return store (cache.downsampModDepth, (float) normalised);
    if (param == filterFreqModDepth) return store (cache.filterFreqModDepth, (float) normalised);
    if (param == filterResModDepth)  return store (cache.filterResModDepth, (float) normalised);
    if (param == filterType)         return store (cache.filterType, (int) value);
    // Kept in Hz, because the skew makes the normalised value no straight measure of frequency.
    if (param == lowpassFreq)        return store (cache.lowpassFreq, (float) value);
    if (param == hipassFreq)         return store (cache.hipassFreq, (float) value);
    if (param == lowpassRes)         return store (cache.lowpassRes, (float) normalised);
    if (param == hipassRes)          return store (cache.hipassRes, (float) normalised);
    // Inverted: a bypass of 0 stores true, and 1 stores false.
    if (param == bypassFilter)       return store (cache.filterActive, normalised <= 0.5);
    if (param == lfoWaveform)        return store (cache.lfoMode, lfoModeForWaveform (value));
    // clang-format on

    return false;
}

// Compares with exact zero, so the smallest depth step already counts. While all five are zero the
// processor skips computing the LFO.
bool GroltParameters::Cache::anyModulation() const noexcept
{
    return driveModDepth.load (std::memory_order_relaxed) != 0.0f ||
           crushModDepth.load (std::memory_order_relaxed) != 0.0f ||
           downsampModDepth.load (std::memory_order_relaxed) != 0.0f ||
           filterFreqModDepth.load (std::memory_order_relaxed) != 0.0f ||
           filterResModDepth.load (std::memory_order_relaxed) != 0.0f;
}
