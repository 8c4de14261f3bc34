/*
 * Checks a parameter set as a whole: lookup, saving to XML, loading with its rules for missing or
 * odd entries, new defaults, freezing and change notifications. The fixture creates five
 * parameters inside a set and listens to its meta switch, which moves drive when a restore turns
 * it on. Most tests first move parameters away from their defaults, then load or save an element
 * and compare. Values are set directly with the Restore source, so no undo manager is needed.
 */
#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/params/ParamInt.h"
#include "framework/params/ParamSet.h"
#include "support/RecordingListener.h"

#include <gtest/gtest.h>

using namespace mirvak;

namespace
{
    /** A small set with a meta switch that, when it changes, moves a dependent parameter. */
    struct Fixture : Param::Listener
    {
        Fixture()
        {
            // Creation order fixes the indices that the tests use: dry 0, link 1, drive 2, crush
            // 3, period 4. The set owns the parameters; the fixture only keeps pointers.
            dry = new ParamFloat ("dry", "Dry", &set, -3.0, -48.0, 18.0, 0.1, "dB", true);
            link = new ParamBool ("dryWetLink", "Dry Wet Link", &set, 0.0, {}, true);
            link->setMeta (true);
            drive = new ParamFloat ("drive", "Drive", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
            crush = new ParamFloat ("crush", "Crush", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
            period = new ParamInt ("lfoSyncedPeriod", "LFO Synced Period", &set, 19.0, 0.0, 32.0, 1, {}, true);
            link->addListener (this);
        }

        ~Fixture() override { link->removeListener (this); }

        void paramValueChanged (Param*, double v, double, int source) override
        {
            // Registration itself triggers a call with the Restore source, but with the value 0.0,
            // so the second condition filters it out. Only a restore that switches the link on
            // goes further.
            if (source != ChangeSource::Restore || v < 0.5)
                return;
            order.push_back ("link");
            drive->setValue (77.0, ChangeSource::Restore, nullptr); // the switch adjusts drive
        }

        ParamSet set { "params" };
        Param *dry, *link, *drive, *crush, *period;
        std::vector<juce::String> order;
    };

    struct StateCounter : PresetStateManager::Listener
    {
        void presetStateChanged (PresetStateManager*) override { ++count; }
        int count = 0;
    };
}

TEST (ParamSet, OwnsParametersInCreationOrderWithExactIds)
{
    Fixture f;
    // The set was created as "params"; the tag is upper case, and loading looks for exactly that
    // spelling.
    EXPECT_EQ (f.set.getTagName(), "PARAMS");
    EXPECT_EQ (f.set.size(), 5);
    EXPECT_EQ (f.set.getParam (2), f.drive);
    // An index outside 0 to 4 gives null on either side.
    EXPECT_EQ (f.set.getParam (5), nullptr);
    EXPECT_EQ (f.set.getParam (-1), nullptr);
    EXPECT_EQ (f.set.getParamById ("drive"), f.drive);
    EXPECT_EQ (f.set.getParamById ("Drive"), nullptr);
    EXPECT_EQ (f.set.indexOf (f.crush), 3);
}

TEST (ParamSet, SavesTwentyDecimalsInIndexOrder)
{
    Fixture f;
    f.dry->setValue (0.1, ChangeSource::Restore, nullptr);
    f.set.getParam (4)->setValue (3.0, ChangeSource::Restore, nullptr);

    juce::XmlElement root ("ROOT");
    f.set.saveInto (root);
    auto* e = root.getChildByName ("PARAMS");
    ASSERT_NE (e, nullptr);
    ASSERT_EQ (e->getNumAttributes(), 5);
    EXPECT_EQ (e->getAttributeName (0), "dry");
    EXPECT_EQ (e->getAttributeName (4), "lfoSyncedPeriod");
    // 0.1 has no exact binary form, so twenty decimals reveal the stored double. A
    // single-precision 0.1 would read 0.10000000149011611938 instead.
    EXPECT_EQ (e->getStringAttribute ("dry"), "0.10000000000000000555");
    EXPECT_EQ (e->getStringAttribute ("lfoSyncedPeriod"), "3.00000000000000000000");
    EXPECT_EQ (ParamSet::formatValue (8000.0), "8000.00000000000000000000");
    EXPECT_EQ (e->getNumChildElements(), 0);
}

TEST (ParamSet, RoundTripRestoresSinglePrecisionValues)
{
    Fixture a, b;
    a.dry->setValue (-7.3, ChangeSource::Restore, nullptr);
    a.crush->setValue (12.3456789, ChangeSource::Restore, nullptr);

    juce::XmlElement root ("ROOT");
    a.set.saveInto (root);
    ASSERT_TRUE (b.set.loadFrom (root));
    // Loading passes through single precision, so -7.3 comes back as roughly -7.3000002. Comparing
    // with the plain double would fail.
    EXPECT_EQ (b.dry->getValue(), (double) (float) -7.3);
    EXPECT_EQ (b.crush->getValue(), (double) (float) 12.3456789);
}

TEST (ParamSet, LoadRulesForMissingMalformedFrozenAndMeta)
{
    Fixture f;
    // Each value starts away from what the load should produce, so a parameter that was skipped by
    // mistake would show.
    f.crush->setValue (40.0, ChangeSource::Restore, nullptr);
    f.dry->setValue (5.0, ChangeSource::Restore, nullptr);
    f.link->setValue (1.0, ChangeSource::Restore, nullptr);
    f.set.getParam (4)->setValue (3.0, ChangeSource::Restore, nullptr);
    f.dry->setFrozen (true);

    // No "crush" (back to its default), no "dryWetLink" (meta: to its minimum), a malformed
    // period (0), an unknown attribute (ignored) and a frozen "dry" (kept).
    auto xml = juce::parseXML (R"(<PARAMS dry="-20" drive="12.5" lfoSyncedPeriod="abc" bogus="1"/>)");
    f.set.loadState (*xml);

    EXPECT_EQ (f.crush->getValue(), 0.0);
    EXPECT_EQ (f.link->getValue(), 0.0);
    EXPECT_EQ (f.set.getParam (4)->getValue(), 0.0);
    EXPECT_EQ (f.drive->getValue(), 12.5);
    EXPECT_EQ (f.dry->getValue(), 5.0);
}

TEST (ParamSet, MetaParametersSettleFirstAndTheStoredValuesWin)
{
    Fixture f;
    auto xml = juce::parseXML (R"(<PARAMS drive="33" dryWetLink="1"/>)");
    f.set.loadState (*xml);

    // One entry means that the switch fired once. Its listener set drive to 77 during the load,
    // and the stored 33 was applied after that.
    EXPECT_EQ (f.order, (std::vector<juce::String> { "link" }));
    EXPECT_EQ (f.drive->getValue(), 33.0); // not the 77 the switch computed
}

TEST (ParamSet, LoadFromWithoutTheElementChangesNothing)
{
    Fixture f;
    f.drive->setValue (42.0, ChangeSource::Restore, nullptr);
    juce::XmlElement root ("ROOT");
    root.createNewChildElement ("params")->setAttribute ("drive", "1"); // tags are case-sensitive

    EXPECT_FALSE (f.set.loadFrom (root));
    // Had the load gone ahead without finding its element, drive would have fallen back to its
    // default of 0.
    EXPECT_EQ (f.drive->getValue(), 42.0);
}

TEST (ParamSet, DefaultValuesFromAnElementLeaveCurrentValuesAlone)
{
    Fixture f;
    f.drive->setValue (10.0, ChangeSource::Restore, nullptr);
    auto xml = juce::parseXML (R"(<PARAMS drive="50" dryWetLink="1" dry="0.1"/>)");
    f.set.setDefaultValuesFrom (*xml);

    EXPECT_EQ (f.drive->getDefault(), 50.0);
    EXPECT_EQ (f.drive->getValue(), 10.0);
    // New defaults are read in single precision too, hence the cast from 0.1f.
    EXPECT_EQ (f.dry->getDefault(), (double) 0.1f);
    EXPECT_EQ (f.crush->getDefault(), 0.0);

    // A meta parameter missing from a loaded state still goes to its minimum, not its new default.
    f.link->setValue (1.0, ChangeSource::Restore, nullptr);
    // Switching the link on has just moved drive to 77 through the fixture's listener, so the 50
    // below can only come from the new default.
    f.set.loadState (*juce::parseXML ("<PARAMS/>"));
    EXPECT_EQ (f.link->getValue(), 0.0);
    EXPECT_EQ (f.drive->getValue(), 50.0);
}

TEST (ParamSet, FrozenStatesAndChangeNotifications)
{
    Fixture f;
    juce::StringPairArray states;
    states.set ("drive", "1");
    states.set ("crush", "true"); // only exactly "1" freezes
    states.set ("nothing", "1");
    // Frozen beforehand to show that setFrozenStates() also thaws: "true" is not "1", so crush
    // ends up unfrozen. The unknown ID is ignored.
    f.crush->setFrozen (true);
    f.set.setFrozenStates (states);
    EXPECT_TRUE (f.drive->isFrozen());
    EXPECT_FALSE (f.crush->isFrozen());

    StateCounter counter;
    f.set.addListener (&counter);
    // Freezing shields drive from loadState() only; this direct change still goes through and is
    // counted.
    f.drive->setValue (10.0, ChangeSource::Host, nullptr);
    f.crush->setValue (10.0, ChangeSource::Midi, nullptr);
    f.set.loadState (*juce::parseXML (R"(<PARAMS crush="20" dry="1"/>)"));
    EXPECT_EQ (counter.count, 4); // host, MIDI, and the two restored changes; frozen drive untouched
    // The counter is declared after the fixture and is destroyed first, so it must leave the set
    // before that.
    f.set.removeListener (&counter);
}
