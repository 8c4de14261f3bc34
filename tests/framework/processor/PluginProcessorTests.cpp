/*
 * Drives the processor base class from both sides, through a minimal subclass. Host writes go in
 * through getParameters() as normalised 0..1 floats, while the plugin's own changes go through
 * Param::setValue() in real units with a source. One recorder collects what is reported to the
 * host, another the MIDI settings events, and the subclass keeps the parameter changes it hears.
 * The tests then check who hears what, how often and when: at once, with the next block or from
 * the message thread. Wrapper type and settings are put in place before initialise(), which acts
 * on them.
 */
#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace mirvak;

namespace
{
    /** The smallest concrete processor: two parameters, audio untouched. */
    struct TestProcessor : PluginProcessor
    {
        // Creation order fixes the host indices the tests use: "gain" is 0 and "fixed" is 1. The
        // last argument makes "gain" automatable and "fixed" not.
        explicit TestProcessor (SettingsAccess access = SettingsAccess::user) : PluginProcessor (access)
        {
            gain = new ParamFloat ("gain", "Gain", &params, 0.0, -48.0, 18.0, 0.1, "dB", true);
            fixed = new ParamBool ("fixed", "Fixed", &params, 0.0, {}, false);
            // Adding a listener calls it back at once with the current value, so `changes` has
            // entries before a test has done anything. Tests that count changes clear it first.
            gain->addListener (this);
            fixed->addListener (this);
        }

        const juce::String getName() const override { return "Grolt"; }
        void prepareToPlay (double, int) override {}
        void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override
        {
            // Read inside the callback because the floating-point mode belongs to the running
            // thread and may be put back as soon as the block is over.
            denormalsWereOff = juce::FloatVectorOperations::areDenormalsDisabled();
            ++blocks;
        }
        int getReleaseYear() const override { return 2016; }
        juce::AudioProcessorEditor* createPluginEditor() override { return nullptr; }
        void onParamChanged (Param* p, double v, double, int source) override { changes.push_back ({ p, v, source }); }

        struct Change
        {
            Param* param;
            double value;
            int source;
        };
        std::vector<Change> changes;
        Param* gain;
        Param* fixed;
        bool denormalsWereOff = false;
        int blocks = 0;
    };

    /** Stands in for the wrapper: counts what the processor reports to the host. */
    struct HostSide : juce::AudioProcessorListener
    {
        // Keeps index and normalised value in order of arrival. The late-echo test plays these
        // reports back by their position in the list.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            reports.push_back ({ index, value });
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            gestures.push_back (index);
        }
        std::vector<std::pair<int, float>> reports;
        std::vector<int> gestures;
    };

    struct MidiListener : PluginProcessor::Listener
    {
        void midiEnabledChanged (PluginProcessor*, bool e) override
        {
            events.add ("enabled " + juce::String ((int) e));
        }
        void programChangeEnabledChanged (PluginProcessor*, bool e) override
        {
            events.add ("program " + juce::String ((int) e));
        }
        void midiChannelChanged (PluginProcessor*, int c) override { events.add ("channel " + juce::String (c)); }
        void midiLearnChanged (PluginProcessor*, bool l) override { events.add ("learn " + juce::String ((int) l)); }
        juce::StringArray events;
    };
}

TEST (PluginProcessor, HostSeesEveryParameterThroughAdapters)
{
    TestProcessor p;
    p.initialise();
    const auto& hostParams = p.getParameters();
    ASSERT_EQ (hostParams.size(), 2);

    auto* gain = dynamic_cast<juce::AudioProcessorParameterWithID*> (hostParams[0]);
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->paramID, "gain");
    EXPECT_EQ (gain->getName (100), "Gain");
    EXPECT_EQ (gain->getName (2), "Ga");
    EXPECT_EQ (gain->getLabel(), "dB");
    // From -48 to 18 dB is 66 dB; in steps of 0.1 that is 660 intervals and 661 values, both ends
    // included.
    EXPECT_EQ (gain->getNumSteps(), 661);
    // The default of 0 dB lies 48 dB above the minimum, hence 48 / 66, about 0.727.
    EXPECT_FLOAT_EQ (gain->getDefaultValue(), 48.0f / 66.0f);
    EXPECT_EQ (gain->getText (gain->getDefaultValue(), 0), "0.00");
    EXPECT_FALSE (gain->isDiscrete());
    EXPECT_TRUE (hostParams[1]->isBoolean());
    EXPECT_FALSE (hostParams[1]->isAutomatable());
    // Typed text is read in dB and comes back normalised: -48 is the bottom of the range, so 0.
    EXPECT_FLOAT_EQ (gain->getValueForText ("-48"), 0.0f);
}

TEST (PluginProcessor, HostWritesApplyWithoutUndoOrEcho)
{
    TestProcessor p;
    p.initialise();
    HostSide host;
    p.addListener (&host);
    p.changes.clear();

    // 1.0 is the top of the range: -48 + 66 = 18 dB. The host already knows this value, so
    // reporting it back would be an echo.
    p.getParameters()[0]->setValue (1.0f);
    EXPECT_EQ (p.gain->getValue(), 18.0);
    ASSERT_EQ (p.changes.size(), 1u);
    EXPECT_EQ (p.changes[0].source, ChangeSource::Host);
    EXPECT_FALSE (p.getUndoManager().canUndo());
    EXPECT_TRUE (host.reports.empty());

    // A parameter that is not automatable ignores the host.
    p.getParameters()[1]->setValue (1.0f);
    EXPECT_EQ (p.fixed->getValue(), 0.0);
    p.removeListener (&host);
}

TEST (PluginProcessor, EveryOtherChangeIsReportedOnceAndTheEchoIsHarmless)
{
    TestProcessor p;
    p.initialise();
    HostSide host;
    p.addListener (&host);
    p.changes.clear();

    for (int source : { ChangeSource::Gesture, ChangeSource::Midi, ChangeSource::Restore, ChangeSource::Secondary })
    {
        host.reports.clear();
        p.changes.clear();
        // Each round moves a full 1 dB from wherever the last one ended, well above the 0.025 dB
        // under which a gesture or MIDI change would be dropped.
        const double target = p.gain->getValue() + 1.0;
        p.gain->setValue (target, source, &p.getUndoManager());

        ASSERT_EQ (host.reports.size(), 1u) << source;
        EXPECT_EQ (host.reports[0].first, 0);
        EXPECT_FLOAT_EQ (host.reports[0].second, (float) p.gain->getNormalisedValue());

        // The host sends the reported value back: nothing is applied a second time.
        p.getParameters()[0]->setValue (host.reports[0].second);
        EXPECT_EQ (p.changes.size(), 1u) << source;
        // The report is a float, so converting it back can miss the target by a rounding error.
        // Comparing as doubles shows that the echo did not replace the exact value.
        EXPECT_DOUBLE_EQ (p.gain->getValue(), target);
    }

    p.beginParameterGesture (p.gain);
    p.endParameterGesture (p.gain);
    // A single entry, since the recorder notes only the beginning of a gesture.
    EXPECT_EQ (host.gestures, (std::vector<int> { 0 }));
    p.removeListener (&host);
}

// A VST3 host plays every report back as a write of its own, in order, possibly from a block it
// began before a newer report or its own write: no echo may undo what came after it.
TEST (PluginProcessor, LateEchoesOfReportsUndoNothing)
{
    struct Case
    {
        const char* name;
        std::vector<double> reported; // the plugin's own changes, in dB
        double hostWrite;             // the host's own write after them (NaN: none)
        std::vector<int> echoed;      // the reports played back afterwards, by position
        double expected;
    };

    constexpr auto none = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "two reports, both echoes after the second", { -10.0, -20.0 }, none, { 0, 1 }, -20.0 },
        { "a report, the host's write, then the echo", { -10.0 }, 6.0, { 0 }, 6.0 },
        { "two reports, the host's write, then both echoes", { -10.0, -20.0 }, 6.0, { 0, 1 }, 6.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestProcessor p;
        p.setWrapperTypeForBehaviour (juce::AudioProcessor::wrapperType_VST3);
        p.initialise();
        HostSide host;
        p.addListener (&host);
        auto* hostGain = p.getParameters()[0];

        // Each step is reported as it happens, so the reports line up with `reported`, and the
        // positions in `echoed` can index them.
        for (const auto dB : c.reported)
            p.gain->setValue (dB, ChangeSource::Gesture, nullptr);

        ASSERT_EQ (host.reports.size(), c.reported.size());

        // NaN marks a case without a host write. It has to be tested with isnan(), as NaN compares
        // unequal even to itself.
        if (! std::isnan (c.hostWrite))
            hostGain->setValue ((float) p.gain->convertToNormalised (c.hostWrite));

        // In the third case the reports are -10 and -20 dB, then the host writes 6 dB. Both old
        // values now arrive late, and each must be recognised as an echo and dropped, or the gain
        // would jump from 6 back to -10 and then to -20.
        for (const int i : c.echoed)
            hostGain->setValue (host.reports[(size_t) i].second);

        EXPECT_NEAR (p.gain->getValue(), c.expected, 1e-4);

        // Once the echoes are in, the host's writes are its own again, whatever their value.
        hostGain->setValue (host.reports[0].second);
        EXPECT_NEAR (p.gain->getValue(), c.reported[0], 1e-4);
        p.removeListener (&host);
    }
}

TEST (PluginProcessor, ChangesCausedByAHostWriteAreReportedAfterIt)
{
    // Wrappers ignore reports made inside their own set-parameter call, so a change the plugin
    // makes in response to a host write (a linked gain) is reported once, after the call.
    struct Follower : Param::Listener
    {
        // Both references are bound before the constructor body registers the listener, because
        // registration calls paramValueChanged() at once.
        Follower (Param& a, Param& b) : leader (a), follower (b) { leader.addListener (this); }
        ~Follower() override { leader.removeListener (this); }
        void paramValueChanged (Param*, double v, double, int source) override
        {
            // This also filters out the Restore call made on registration, which would otherwise
            // move the follower before the host has written anything.
            if (source == ChangeSource::Host)
                follower.setValue (v, ChangeSource::Secondary, nullptr);
        }
        Param& leader;
        Param& follower;
    };

    TestProcessor p;
    p.initialise();
    HostSide host;
    p.addListener (&host);
    // Declared after the processor, so it is destroyed first and can still unregister from a
    // living parameter.
    Follower link (*p.gain, *p.fixed);
    p.getParameters()[0]->setValue (1.0f); // gain to +18 dB; the follower moves "fixed" to 1
    EXPECT_EQ (p.fixed->getValue(), 1.0);
    // The follower has already moved, its 18 clamped to the switch's maximum of 1, but its report
    // is held back while the host's own write is running.
    EXPECT_TRUE (host.reports.empty());

    juce::AudioBuffer<float> buffer (2, 16);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    // The block delivers the held-back report, for index 1 only: "gain" was the host's own write
    // and needs none. The second block shows that the report is not sent again.
    ASSERT_EQ (host.reports.size(), 1u);
    EXPECT_EQ (host.reports[0].first, 1);
    EXPECT_EQ (host.reports[0].second, 1.0f);

    p.processBlock (buffer, midi);
    EXPECT_EQ (host.reports.size(), 1u);
    p.removeListener (&host);
}

TEST (PluginProcessor, BlocksFlushDenormalsAndBypassLeavesAudioUntouched)
{
    TestProcessor p;
    p.initialise();
    juce::AudioBuffer<float> buffer (2, 64), original (2, 64);
    testsignals::fillSine (buffer, 440.0, 48000.0);
    // 1.0e-40 is below the smallest normal float, about 1.2e-38. Bypass has to return even this
    // sample unchanged, so it must not be flushed to zero on the way.
    buffer.setSample (0, 3, 1.0e-40f);
    original.makeCopyOf (buffer);
    juce::MidiBuffer midi;

    p.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (testsignals::buffersEqual (buffer, original));

    // Passing false allows denormals on this thread, so the processor itself must be what turns
    // them off during the block. The same call afterwards leaves the thread in a known mode for
    // the tests that follow.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.denormalsWereOff);
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);

    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST (PluginProcessor, MidiSwitchesChannelAndLearnNotifyListeners)
{
    TestProcessor p;
    p.initialise();
    MidiListener l;
    p.addListener (&l);
    EXPECT_EQ (l.events, juce::StringArray ("enabled 0")); // told the current state at once

    p.setMidiChannel (3);
    p.setMidiChannel (3);  // always notifies
    p.setMidiChannel (40); // clamped to 16
    p.setMidiChannel (-2); // clamped to 0
    p.setProgramChangeEnabled (true);
    p.setProgramChangeEnabled (true);

    // Of these four calls, the first sends "enabled 1" and "learn 1", and the others send nothing.
    // "fixed" takes over as the target without an event, and an unknown id leaves that target in
    // place.
    p.startMidiLearn ("gain"); // switches MIDI on first
    p.startMidiLearn ("gain"); // already the target
    p.startMidiLearn ("fixed");
    p.startMidiLearn ("unknown");
    EXPECT_EQ (p.getMidiLearnTarget(), p.fixed);
    // After these calls one stop is not enough: learning is still on. The second stop clears the
    // target and sends the single "learn 0".
    p.stopMidiLearn();
    EXPECT_TRUE (p.isMidiLearning());
    p.stopMidiLearn();
    EXPECT_EQ (p.getMidiLearnTarget(), nullptr);

    EXPECT_EQ (l.events, juce::StringArray ({ "enabled 0", "channel 3", "channel 3", "channel 16", "channel 0",
                                              "program 1", "enabled 1", "learn 1", "learn 0" }));
    p.removeListener (&l);
}

TEST (PluginProcessor, StateRoundTripAndBadChunksAreIgnored)
{
    TestProcessor a;
    a.initialise();
    a.gain->setValue (-12.5, ChangeSource::Gesture, nullptr);
    a.setMidiEnabled (true);
    a.setMidiChannel (7);
    a.setEditorSize (640, 400);
    juce::MemoryBlock chunk;
    a.getStateInformation (chunk);

    TestProcessor b;
    b.initialise();
    // Frozen on purpose: if the flag were still set when the values are applied, it could stand in
    // the way of the restore.
    b.gain->setFrozen (true);
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (b.gain->getValue(), -12.5); // a restore clears the previous frozen flags first
    EXPECT_FALSE (b.gain->isFrozen());
    EXPECT_TRUE (b.isMidiEnabled());
    EXPECT_EQ (b.getMidiChannel(), 7);
    EXPECT_EQ (b.getEditorWidth(), 640);

    TestProcessor c;
    c.initialise();
    const char garbage[] = "VC2!\x05\x00\x00\x00<abc";
    // Four unusable inputs follow: malformed bytes, the first 4 bytes of a good chunk, a null
    // pointer with a non-zero size, and an intact chunk with a foreign root tag. The size alone
    // therefore says nothing about whether the data can be read. Since `c` is checked once at the
    // end, it must come through all four with its defaults.
    c.setStateInformation (garbage, sizeof (garbage));
    c.setStateInformation (chunk.getData(), 4);
    c.setStateInformation (nullptr, 100);

    juce::MemoryBlock otherPlugin;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Other"), otherPlugin);
    c.setStateInformation (otherPlugin.getData(), (int) otherPlugin.getSize());
    EXPECT_EQ (c.gain->getValue(), 0.0);
    EXPECT_FALSE (c.isMidiEnabled());
}

TEST (PluginProcessor, InfoTextAndInfoXml)
{
    TestProcessor p;
    // No initialise() here: the info text and XML are available from a processor that has only
    // been constructed.
    const auto text = p.getInfoText();
    EXPECT_TRUE (text.startsWith ("Grolt - ")) << text;
    EXPECT_TRUE (text.contains (" \n\nversion: 1.1.0  (")) << text;

    auto info = p.createInfoXml();
    EXPECT_EQ (info->getTagName(), "Grolt");
    EXPECT_EQ (info->getStringAttribute ("company"), "Pelmor");
    EXPECT_EQ (info->getStringAttribute ("version"), "1.1.0");
}

// A host write the plugin rounds (to its 0.1 dB step) leaves the host's view beside the value;
// a restore that does not change the value would leave it there. Where wrappers drop reports
// during a restore (VST3 off the message thread) or take them only with a block (LV2), every
// restored value is reported once the restore is done, so the host and the plugin agree.
TEST (PluginProcessor, AfterARestoreTheHostHearsEveryRestoredValue)
{
    struct Case
    {
        const char* name;
        juce::AudioProcessor::WrapperType wrapper;
        bool fromAnotherThread;
    };

    const Case cases[] = {
        { "LV2, restored on the message thread: with the next block", juce::AudioProcessor::wrapperType_LV2, false },
        { "LV2, restored on another thread: with the next block", juce::AudioProcessor::wrapperType_LV2, true },
        { "VST3, restored on another thread: from the message thread", juce::AudioProcessor::wrapperType_VST3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestProcessor p;
        p.setWrapperTypeForBehaviour (c.wrapper);
        p.initialise();
        // Written as a restore so that the value lands exactly, and saved right away. The later
        // restore then brings back the value the plugin already holds, so no change notification
        // can be what informs the host.
        p.gain->setValue (-10.0, ChangeSource::Restore, nullptr);
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);

        HostSide host;
        p.addListener (&host);
        auto* hostGain = p.getParameters()[0];
        // -10.02 is 0.02 dB away, less than the quarter step of 0.025, so the write is dropped.
        // The host now believes in about 0.57545 while the plugin stands at 38 / 66, about
        // 0.57576.
        const auto rounded = (float) p.gain->convertToNormalised (-10.02); // the plugin keeps -10.0
        hostGain->setValue (rounded);
        ASSERT_NEAR (p.gain->getValue(), -10.0, 1e-9);

        juce::AudioBuffer<float> block (2, 16);
        juce::MidiBuffer midi;
        // Delivers whatever is still waiting, with the block and through the message queue, before
        // the list is cleared. What `heard` finds later can then only stem from the restore.
        p.processBlock (block, midi);
        messagepump::drain();
        host.reports.clear();

        if (c.fromAnotherThread)
            std::thread ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
        else
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());

        // The two views differ by about 0.0003, so a tolerance of 1e-6 accepts a report of the
        // restored -10 dB but not of the host's old value.
        const auto heard = [&]
        {
            for (const auto& [index, value] : host.reports)
                if (index == 0 && std::abs (value - (float) p.gain->convertToNormalised (-10.0)) < 1e-6f)
                    return true;

            return false;
        };

        if (c.wrapper == juce::AudioProcessor::wrapperType_LV2)
        {
            EXPECT_FALSE (heard()); // an LV2 wrapper takes reports with a block only
            p.processBlock (block, midi);
            EXPECT_TRUE (heard());
        }
        else
        {
            // The report depends on the message thread, so the condition is passed in to be
            // checked while messages are processed, instead of being read once.
            EXPECT_TRUE (messagepump::until (heard));
        }

        p.removeListener (&host);
    }
}

TEST (PluginProcessor, UnderAaxTheDefaultPresetGivesTheDefaults)
{
    // The user's default preset: gain -12 dB, fixed on. Settings in memory only, so that no other
    // instance on this machine meets it.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("aax-defaults", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto preset = folder.getChildFile ("Loud.pmpreset");
    {
        // Only the file is meant to outlive this scope: the processors under test are built afresh
        // and get the preset by its path.
        TestProcessor maker (PluginProcessor::SettingsAccess::none);
        maker.initialise();
        maker.gain->setValue (-12.0, ChangeSource::Gesture, nullptr);
        maker.fixed->setValue (1.0, ChangeSource::Gesture, nullptr);
        ASSERT_TRUE (maker.getPresetManager()->savePresetToFile (preset));
    }

    struct Case
    {
        const char* what;
        juce::AudioProcessor::WrapperType wrapper;
        juce::File defaultPreset;
        double gainDefault, fixedDefault, gainValue;
    };

    // In the second case value and default part ways: the gain stands at -12 dB with its default
    // still at 0. In the third the file was never written, so value and default both stay at 0.
    const Case cases[] {
        { "AAX: the preset's values become the defaults", juce::AudioProcessor::wrapperType_AAX, preset, -12.0, 1.0, -12.0 },
        { "VST3: the preset is loaded, the defaults stay", juce::AudioProcessor::wrapperType_VST3, preset, 0.0, 0.0, -12.0 },
        { "AAX, the default preset gone: the defaults stay", juce::AudioProcessor::wrapperType_AAX, folder.getChildFile ("Gone.pmpreset"), 0.0, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestProcessor p (PluginProcessor::SettingsAccess::none);
        // Must come before initialise(), which loads the default preset. The entry is stored under
        // the parameter set's tag name.
        p.getSettings().setDefaultPreset (p.getParamSet().getTagName(), c.defaultPreset.getFullPathName());
        p.setWrapperTypeForBehaviour (c.wrapper);
        p.initialise();

        EXPECT_EQ (p.isRunningAsAax(), c.wrapper == juce::AudioProcessor::wrapperType_AAX);
        EXPECT_NEAR (p.gain->getDefault(), c.gainDefault, 1e-9);
        EXPECT_EQ (p.fixed->getDefault(), c.fixedDefault);
        EXPECT_NEAR (p.gain->getValue(), c.gainValue, 1e-9);
        // The host's view of the default has to follow as well: -12 dB is 36 / 66, about 0.545,
        // against 48 / 66, about 0.727, where the defaults stay.
        EXPECT_NEAR (p.getHostParameter (0)->getDefaultValue(), (float) p.gain->convertToNormalised (c.gainDefault), 1e-6);
    }

    folder.deleteRecursively();
}
