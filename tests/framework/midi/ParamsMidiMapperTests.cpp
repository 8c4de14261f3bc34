/*
 * Checks how MIDI controllers are assigned to parameters, how their values move those parameters
 * and how assignments are saved and restored. The fixture joins a set of three parameters to a
 * mapper and listens to it in two roles, logging mapping changes as text and counting state
 * changes. Tests assign controllers by parameter ID, send controller values or XML, then read the
 * parameters, the mapper or the log.
 */
#include "framework/midi/ParamsMidiMapper.h"
#include "framework/params/ParamFloat.h"

#include <gtest/gtest.h>

using namespace mirvak;

namespace
{
    // The mapper keeps pointers to this object, so the destructor takes both registrations back
    // before the members go.
    struct Fixture : ParamsMidiMapper::Listener,
                     PresetStateManager::Listener
    {
        Fixture()
        {
            drive = new ParamFloat ("drive", "Drive", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
            crush = new ParamFloat ("crush", "Crush", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
            freq = new ParamFloat ("lowpassFreq", "Lowpass Freq", &set, 8000.0, 20.0, 20000.0, 1.0, "Hz", true);
            mapper.addListener ((ParamsMidiMapper::Listener*) this);
            // The qualified name reaches the base class's own listener registration, separate from
            // the one for mapping changes, and the cast selects the matching base of this object.
            mapper.PresetStateManager::addListener ((PresetStateManager::Listener*) this);
        }

        ~Fixture() override
        {
            mapper.removeListener ((ParamsMidiMapper::Listener*) this);
            mapper.PresetStateManager::removeListener ((PresetStateManager::Listener*) this);
        }

        void midiMappingChanged (ParamsMidiMapper*, const juce::String& id, int controller) override
        {
            // An assignment reads like "drive=7"; a removed one reads "drive=-1".
            events.add (id + "=" + juce::String (controller));
        }

        void presetStateChanged (PresetStateManager*) override { ++stateChanges; }

        ParamSet set { "PARAMS" };
        // Built from the set, so it must be declared after it.
        ParamsMidiMapper mapper { set };
        Param *drive, *crush, *freq;
        juce::StringArray events;
        int stateChanges = 0;
    };
}

TEST (ParamsMidiMapper, ControllerValuesCoverTheRange)
{
    Fixture f;
    f.mapper.mapController (7, "lowpassFreq");

    f.mapper.handleController (7, 0);
    EXPECT_EQ (f.freq->getValue(), 20.0);
    f.mapper.handleController (7, 127);
    EXPECT_EQ (f.freq->getValue(), 20000.0);
    // 64 / 127 is about 0.504, not exactly the middle, so the expected value comes from the
    // parameter's own conversion.
    f.mapper.handleController (7, 64);
    EXPECT_NEAR (f.freq->getValue(), f.freq->convertFromNormalised (64.0 / 127.0), 1e-9);
    f.mapper.handleController (8, 0); // nobody on 8
    // A 0 that got through would have pulled the frequency down to 20.
    EXPECT_GT (f.freq->getValue(), 20.0);
}

TEST (ParamsMidiMapper, RelearnMovesAndSharedControllersDriveAll)
{
    Fixture f;
    f.mapper.mapController (1, "drive");
    // A parameter has one controller at a time: moving drive to 7 leaves controller 1 with nobody,
    // while 7 can later take crush as well.
    f.mapper.mapController (7, "drive");
    EXPECT_EQ (f.mapper.getControllerFor ("drive"), 7);
    EXPECT_TRUE (f.mapper.getParametersFor (1).isEmpty());

    f.mapper.mapController (7, "crush");
    EXPECT_EQ (f.mapper.getParametersFor (7), juce::StringArray ({ "drive", "crush" }));
    f.mapper.handleController (7, 127);
    EXPECT_EQ (f.drive->getValue(), 100.0);
    EXPECT_EQ (f.crush->getValue(), 100.0);

    f.mapper.mapController (7, "crush"); // no change, no notification
    EXPECT_EQ (f.events, juce::StringArray ({ "drive=1", "drive=7", "crush=7" }));
    EXPECT_EQ (f.stateChanges, 3);

    f.mapper.unmapParameter ("drive");
    // The second call finds nothing to remove and stays silent, which is why the log ends at four
    // entries.
    f.mapper.unmapParameter ("drive");
    EXPECT_EQ (f.events[3], "drive=-1");
    EXPECT_EQ (f.events.size(), 4);
    EXPECT_EQ (f.mapper.getControllerFor ("nothing"), -1);
}

TEST (ParamsMidiMapper, SavedElementReplacesTheWholeAssignment)
{
    Fixture f;
    f.mapper.mapController (3, "drive");
    f.mapper.mapController (9, "lowpassFreq");

    juce::XmlElement root ("Grolt");
    f.mapper.saveInto (root);
    auto* e = root.getChildByName ("MIDIMAPPING");
    ASSERT_NE (e, nullptr);
    ASSERT_EQ (e->getNumAttributes(), 2);
    EXPECT_EQ (e->getAttributeName (0), "lowpassFreq"); // last index first
    EXPECT_EQ (e->getIntAttribute ("drive"), 3);

    Fixture g;
    // This assignment is absent from the saved element, so it must be gone after loading: a load
    // replaces and does not merge.
    g.mapper.mapController (5, "crush");
    ASSERT_TRUE (g.mapper.loadFrom (root));
    EXPECT_EQ (g.mapper.getControllerFor ("drive"), 3);
    EXPECT_EQ (g.mapper.getControllerFor ("lowpassFreq"), 9);
    EXPECT_EQ (g.mapper.getControllerFor ("crush"), -1);

    g.mapper.loadState (*juce::parseXML (R"(<MIDIMAPPING drive="-1" lowpassFreq="knob"/>)"));
    EXPECT_EQ (g.mapper.getControllerFor ("drive"), -1);
    EXPECT_EQ (g.mapper.getControllerFor ("lowpassFreq"), 0); // not a number: controller 0

    g.mapper.loadState (*juce::parseXML ("<MIDIMAPPING/>"));
    juce::XmlElement empty ("Grolt");
    // With nothing assigned the element is still written, just without attributes.
    g.mapper.saveInto (empty);
    EXPECT_EQ (empty.getChildByName ("MIDIMAPPING")->getNumAttributes(), 0);
}
