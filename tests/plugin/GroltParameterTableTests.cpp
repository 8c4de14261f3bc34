/*
 * Holds the plugin's parameters to a fixed table, then checks how their values turn into text,
 * host positions and the cached numbers. One row of the table describes one parameter, and its
 * position is the index used for both the processor's own parameter set and the JUCE host list.
 * Each test builds a fresh processor and calls initialise before reading anything, so values set
 * in one test cannot reach another. The later tests look parameters up by id and work in real
 * units such as Hz or percent, except where a host parameter is asked, which takes 0 to 1.
 */
#include "plugin/GroltProcessor.h"

#include <gtest/gtest.h>

namespace
{
    struct Row
    {
        const char* id;
        const char* name;
        mirvak::Param::Kind kind;
        // In the parameter's own units, not normalised: a lowpassFreq default of 8000 means 8000
        // Hz.
        double defaultValue, min, max, step;
        const char* units;
        bool meta;
    };

    using K = mirvak::Param::Kind;

    // Row order is part of the contract: moving a row here without moving the parameter fails the
    // test, and so does the reverse.
    const Row table[] = {
        { "dry", "Dry", K::Float, -3, -48, 18, 0.1, "dB", false },
        { "wet", "Wet", K::Float, -3, -48, 18, 0.1, "dB", false },
        { "bypassDrySignal", "Bypass Dry Signal", K::Bool, 0, 0, 1, 1, "", false },
        { "bypassWetSignal", "Bypass Wet Signal", K::Bool, 0, 0, 1, 1, "", false },
        { "dryWetLink", "Dry Wet Link", K::Bool, 0, 0, 1, 1, "", true },
        { "drive", "Drive", K::Float, 0, 0, 100, 0.1, "%", false },
        { "driveModDepth", "Drive Mod Depth", K::Float, 0, 0, 100, 0.1, "%", false },
        { "crush", "Crush", K::Float, 0, 0, 100, 0.1, "%", false },
        { "crushModDepth", "Crush Mod Depth", K::Float, 0, 0, 100, 0.1, "%", false },
        { "downsamp", "Downsamp", K::Float, 0, 0, 100, 0.1, "%", false },
        { "downsampModDepth", "Downsamp Mod Depth", K::Float, 0, 0, 100, 0.1, "%", false },
        { "bypassFilter", "Bypass Filter", K::Bool, 0, 0, 1, 1, "", false },
        { "filterType", "Filter Type", K::Int, 0, 0, 1, 1, "", false },
        { "lowpassFreq", "Lowpass Freq", K::Float, 8000, 20, 20000, 1, "Hz", false },
        { "lowpassRes", "Lowpass Res", K::Float, 0, 0, 1, 0.01, "", false },
        { "hipassFreq", "Hipass Freq", K::Float, 20, 20, 20000, 1, "Hz", false },
        { "hipassRes", "Hipass Res", K::Float, 0, 0, 1, 0.01, "", false },
        { "filterFreqModDepth", "Filter Freq Mod Depth", K::Float, 0, 0, 100, 0.1, "%", false },
        { "filterResModDepth", "Filter Res Mod Depth", K::Float, 0, 0, 100, 0.1, "%", false },
        { "lfoSyncOrFree", "LFO Sync Or Free", K::Int, 0, 0, 1, 1, "", true },
        { "lfoFreeRate", "LFO Free Rate", K::Float, 0, 0, 10, 0.01, "Hz", false },
        { "lfoSyncedPeriod", "LFO Synced Period", K::Int, 19, 0, 32, 1, "", false },
        { "lfoWaveform", "LFO Waveform", K::Int, 0, 0, 3, 1, "", false },
    };
}

TEST (GroltParameterTable, TwentyThreeParametersInHostOrder)
{
    GroltProcessor p;
    p.initialise();
    auto& set = p.getParamSet();
    // Both sizes are asserted, not just expected, because the loop indexes both lists up to 22 and
    // must not run past a shorter one.
    ASSERT_EQ (set.size(), 23);
    ASSERT_EQ (p.getParameters().size(), 23);

    for (int i = 0; i < 23; ++i)
    {
        const auto& row = table[i];
        auto* param = set.getParam (i);
        // Adds the row's id to any failure below, which would otherwise show only the values.
        SCOPED_TRACE (row.id);
        EXPECT_EQ (param->getId(), row.id);
        EXPECT_EQ (param->getName(), row.name);
        EXPECT_EQ (param->getKind(), row.kind);
        EXPECT_EQ (param->getDefault(), row.defaultValue);
        EXPECT_EQ (param->getValue(), row.defaultValue);
        EXPECT_EQ (param->getMin(), row.min);
        EXPECT_EQ (param->getMax(), row.max);
        EXPECT_EQ (param->getStep(), row.step);
        EXPECT_EQ (param->getUnits(), row.units);
        EXPECT_EQ (param->isMeta(), row.meta);
        EXPECT_TRUE (param->isAutomatable());

        auto* hostParam = p.getParameters()[i];
        EXPECT_EQ (hostParam->getName (100), row.name);
        EXPECT_EQ (hostParam->getLabel(), row.units);
        EXPECT_EQ (hostParam->isMetaParameter(), row.meta);
        // The host sees defaults between 0 and 1, so the row's value goes through the parameter's
        // own conversion first; the float comparison allows for rounding.
        EXPECT_FLOAT_EQ (hostParam->getDefaultValue(), (float) param->convertToNormalised (row.defaultValue));
    }
}

TEST (GroltParameterTable, StepsTextsAndSkews)
{
    GroltProcessor p;
    p.initialise();
    // Finds the host parameter through its index in the set, which works only while both lists
    // share one order.
    auto host = [&] (const char* id) { return p.getParameters()[p.getParamSet().indexOf (p.getParamById (id))]; };
    auto param = [&] (const char* id) { return p.getParamById (id); };

    // Steps count both ends of the range, (max - min) / step + 1: drive gives 100 / 0.1 + 1 =
    // 1001, and lowpassFreq gives 19980 / 1 + 1 = 19981.
    EXPECT_EQ (host ("bypassFilter")->getNumSteps(), 2);
    EXPECT_EQ (host ("lfoSyncedPeriod")->getNumSteps(), 33);
    EXPECT_EQ (host ("drive")->getNumSteps(), 1001);
    EXPECT_EQ (host ("lowpassFreq")->getNumSteps(), 19981);

    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    // Values are in real units. The dry level reads "-inf" at its minimum of -48 and still does at
    // -47.7, slightly above it.
    const Case cases[] = {
        { "filterType", 1, "hipass" },    { "filterType", 0, "lowpass" },    { "lowpassFreq", 8000, "8000.00" },
        { "dry", -48, "-inf" },           { "dry", -47.7f, "-inf" },         { "wet", -3, "-3.00" },
        { "lfoSyncedPeriod", 19, "1/4" }, { "lfoSyncedPeriod", 0, "16/1d" }, { "lfoSyncedPeriod", 32, "1/64T" },
        { "lfoWaveform", 3, "rand" },     { "lfoWaveform", 2, "tri" },       { "bypassFilter", 1, "bypassed" },
        { "dryWetLink", 0, "unlinked" },  { "lfoSyncOrFree", 1, "sync" },    { "drive", 50, "50.00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (param (c.id)->getText (c.value, 0), c.text) << c.id << " " << c.value;

    // Here 1.0 is the normalised position, which for a range of 0 to 1 is also the real value 1.
    EXPECT_EQ (host ("filterType")->getText (1.0f, 100), "hipass");
    // These ranges are skewed: the middle of the travel is 1000 Hz, where a linear 20 to 20000
    // range would give 10010, and 2 Hz for the LFO rate instead of 5.
    EXPECT_NEAR (param ("lowpassFreq")->convertToNormalised (1000.0), 0.5, 1e-12);
    EXPECT_NEAR (param ("hipassFreq")->convertFromNormalised (0.5), 1000.0, 1e-9);
    EXPECT_NEAR (param ("lfoFreeRate")->convertToNormalised (2.0), 0.5, 1e-12);
}

TEST (GroltParameterTable, ChangesReachTheCache)
{
    GroltProcessor p;
    p.initialise();
    const auto& cache = p.getCache();
    auto set = [&] (const char* id, double v) { p.getParamById (id)->setValue (v, mirvak::ChangeSource::Host, nullptr); };

    // Read before any change, so these show that the defaults are already in the cache after
    // initialise.
    EXPECT_TRUE (cache.filterActive.load());
    EXPECT_EQ (cache.lowpassFreq.load(), 8000.0f);

    // clang-format off
    set ("drive", 50);             EXPECT_FLOAT_EQ (cache.drive.load(), 0.5f);
    // Percentages are cached as fractions, 25 becoming 0.25, while frequencies and resonances keep
    // their own units.
    set ("crushModDepth", 25);     EXPECT_FLOAT_EQ (cache.crushModDepth.load(), 0.25f);
    set ("filterResModDepth", 100);EXPECT_FLOAT_EQ (cache.filterResModDepth.load(), 1.0f);
    set ("hipassFreq", 440);       EXPECT_FLOAT_EQ (cache.hipassFreq.load(), 440.0f);
    set ("lowpassRes", 0.3);       EXPECT_FLOAT_EQ (cache.lowpassRes.load(), 0.3f);
    set ("filterType", 1);         EXPECT_EQ (cache.filterType.load(), 1);
    // The cached flag is the inverse of the parameter: bypass on means filter not active.
    set ("bypassFilter", 1);       EXPECT_FALSE (cache.filterActive.load());
    // The waveform number is not copied straight through: 3 is cached as mode 4, yet 2 stays 2.
    set ("lfoWaveform", 3);        EXPECT_EQ (cache.lfoMode.load(), 4);
    set ("lfoWaveform", 2);        EXPECT_EQ (cache.lfoMode.load(), 2);
    // clang-format on
}
