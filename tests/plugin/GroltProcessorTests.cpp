/*
 * Tests a plugin processor through the calls a host makes: prepare, process, bypass, save and
 * restore state, and offer bus layouts. Each test builds a fresh processor and calls initialise()
 * before anything else, then sets parameters, prepares where audio is rendered, and compares
 * buffers, state chunks or recorded notifications with what it expects. State chunks serve as
 * fingerprints: two equal chunks mean that nothing saved has changed between them. The helpers
 * supply a fixed tempo, short MIDI blocks, hand-packed chunks and a measure of how broad an XML
 * document is.
 */
#include "framework/base/XmlInput.h"
#include "plugin/GroltProcessor.h"
#include "support/IsolatedFolders.h"
#include "support/TempFolder.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    // Stands in for the host's transport. The position is built anew on each call from the current
    // bpm, so a test can change the tempo between two blocks by assigning the field, with no need
    // to set the play head again.
    struct FixedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setTimeSignature (TimeSignature { 3, 4 });
            info.setIsPlaying (true);
            return info;
        }
        double bpm = 150.0;
    };

    // Stops at the first NaN or infinity. A buffer without samples passes, so a caller must make
    // sure there is something to check.
    bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    }
}

TEST (GroltProcessor, IdentityAndHostFacingFlags)
{
    GroltProcessor p;
    p.initialise();
    EXPECT_EQ (p.getName(), "Grolt");
    EXPECT_EQ (p.getVersionString(), "1.1.0");
    EXPECT_EQ (p.getReleaseYear(), 2016);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.getParamSet().getTagName(), "PARAMS");
}

// Announcing 512 samples gives room for 1024, and the block that follows holds 4096, four times
// that. The processor therefore has to grow during processBlock; afterwards the prepared size must
// cover the block and the output must hold no NaN or infinity.
TEST (GroltProcessor, LongerBlockThanAnnouncedIsProcessed)
{
    GroltProcessor p;
    p.initialise();
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getPreparedBlockSize(), 1024);

    juce::AudioBuffer<float> buffer (2, 4096);
    testsignals::fillSine (buffer, 220.0, 48000.0);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    EXPECT_GE (p.getPreparedBlockSize(), 4096);
    EXPECT_TRUE (allFinite (buffer));
}

TEST (GroltProcessor, LongerBlockThanAnnouncedSoundsAsIfAnnounced)
{
    // The units grow their buffers for the longer block and keep their state: the block comes out
    // as from a processor prepared for it, on the drive's block and modulated paths and through
    // the filter's start-up fade and its fade out.
    const std::vector<std::vector<std::pair<const char*, double>>> settings = {
        { { "drive", 70 } },
        { { "drive", 70 }, { "bypassFilter", 1 } },
        { { "drive", 70 }, { "driveModDepth", 50 }, { "lfoFreeRate", 3 } },
    };

    // Each setting is rendered twice from fresh processors: once announced as 256 samples, so the
    // 4096-sample block forces growth, and once announced at full length. The two outputs must
    // then match.
    for (size_t s = 0; s < settings.size(); ++s)
    {
        juce::AudioBuffer<float> out[2];

        for (int announced : { 256, 4096 })
        {
            GroltProcessor p;
            p.initialise();
            // Values go in before prepareToPlay, so both renders start from the same settings and
            // the announced size is the one thing that differs between them.
            for (const auto& [id, v] : settings[s])
                p.getParamById (id)->setValue (v, mirvak::ChangeSource::Restore, nullptr);
            p.prepareToPlay (48000.0, announced);

            auto& buffer = out[announced == 256 ? 0 : 1];
            buffer.setSize (2, 4096);
            testsignals::fillSine (buffer, 220.0, 48000.0);
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
        }

        // The index is streamed so that a failure tells which of the settings diverged; the
        // buffers alone would not show it.
        EXPECT_TRUE (testsignals::buffersEqual (out[0], out[1])) << s;
    }
}

TEST (GroltProcessor, BypassedBlocksAreBitIdentical)
{
    GroltProcessor p;
    p.initialise();
    // A strong drive is set on purpose: if the bypassed path ran any of the processing, the output
    // would visibly differ from the input.
    p.getParamById ("drive")->setValue (80.0, mirvak::ChangeSource::Host, nullptr);
    p.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256), original;
    testsignals::fillSine (buffer, 1000.0, 44100.0, 0.9f);
    // The copy has to be taken before the call, since processing works in place and overwrites the
    // only other record of the input.
    original.makeCopyOf (buffer);
    juce::MidiBuffer midi;
    p.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (testsignals::buffersEqual (buffer, original));
}

// Prepare must pick up tempo and signature from the play head before any block is processed and
// before sync is switched on. 150 bpm and 3/4 are chosen to differ from the usual 120 and 4/4, so
// a default left in place would be noticed.
TEST (GroltProcessor, PrepareReadsTheHostTempoOnce)
{
    GroltProcessor p;
    p.initialise();
    FixedPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 128);
    EXPECT_EQ (p.getLfoClock().getTempo(), 150.0);
    EXPECT_EQ (p.getLfoClock().getSignatureNumerator(), 3);
    EXPECT_EQ (p.getSampleRate(), 48000.0);

    // While synced, each block follows the host's tempo.
    p.getParamById ("lfoSyncOrFree")->setValue (1.0, mirvak::ChangeSource::Host, nullptr);
    // Takes effect at the next block, because the play head reads this field whenever it is asked
    // for a position.
    head.bpm = 75.0;
    juce::AudioBuffer<float> buffer (2, 128);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.getLfoClock().getTempo(), 75.0);
    // The play head is declared after the processor and so is destroyed first. Detaching it here
    // keeps the processor from holding a pointer to a dead object during its own destruction.
    p.setPlayHead (nullptr);
}

TEST (GroltProcessor, MidiIsIgnoredWhileDisabled)
{
    GroltProcessor p;
    p.initialise();
    p.prepareToPlay (48000.0, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    midi.addEvent (juce::MidiMessage::programChange (1, 3), 1);
    const auto before = midi.getNumEvents();

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // The state is saved right before and right after the block. Equal chunks show that neither
    // the controller nor the program change altered a parameter, a mapping or any other saved
    // value.
    juce::MemoryBlock stateBefore, stateAfter;
    p.getStateInformation (stateBefore);
    p.processBlock (buffer, midi);
    p.getStateInformation (stateAfter);

    EXPECT_EQ (stateBefore, stateAfter);
    EXPECT_EQ (midi.getNumEvents(), before); // the MIDI buffer is never changed
}

namespace
{
    // Sends the messages through one silent block of 64 samples, the size the caller must have
    // prepared for. They land on samples 0, 1, 2 and so on, which keeps their order; more than 64
    // would fall outside the block.
    void runWithMidi (GroltProcessor& p, std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& m : messages)
            midi.addEvent (m, position++);

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        p.processBlock (buffer, midi);
    }
}

// The same controller message is sent three times while one condition changes at a time: MIDI off,
// then on with a filter for another channel, then on the matching channel. Only the last may move
// the parameter, and 127, the top controller value, must bring it to 100.
TEST (GroltProcessor, ControllersDriveMappedParametersThroughTheChannelFilter)
{
    GroltProcessor p;
    p.initialise();
    p.prepareToPlay (48000.0, 64);
    auto* drive = p.getParamById ("drive");
    p.getMidiMapper().mapController (21, "drive");

    runWithMidi (p, { juce::MidiMessage::controllerEvent (1, 21, 127) });
    EXPECT_EQ (drive->getValue(), 0.0); // MIDI off

    p.setMidiEnabled (true);
    p.setMidiChannel (2);
    runWithMidi (p, { juce::MidiMessage::controllerEvent (1, 21, 127) });
    EXPECT_EQ (drive->getValue(), 0.0); // channel 1 filtered out
    runWithMidi (p, { juce::MidiMessage::controllerEvent (2, 21, 127) });
    EXPECT_EQ (drive->getValue(), 100.0);
    EXPECT_FALSE (p.getUndoManager().canUndo()); // MIDI records no undo

    // Learning: the next controller moved is assigned and drives the target at once.
    p.setMidiChannel (0);
    // Learning must be armed before the block is processed, because the assignment happens while
    // the block's MIDI is read. Controller 74 has no mapping yet, so the later lookup can find it
    // only through learning.
    p.startMidiLearn ("crush");
    runWithMidi (p, { juce::MidiMessage::controllerEvent (5, 74, 127) });
    p.stopMidiLearn();
    EXPECT_EQ (p.getMidiMapper().getControllerFor ("crush"), 74);
    EXPECT_EQ (p.getParamById ("crush")->getValue(), 100.0);

    // Program changes do nothing while selection is off.
    juce::MemoryBlock before, after;
    p.getStateInformation (before);
    runWithMidi (p, { juce::MidiMessage::programChange (1, 2) });
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
}

// Gives one processor a value in each part of the state, restores its chunk into a second one, and
// checks the values one by one, then the saved bytes, then the layout of the XML itself.
TEST (GroltProcessor, StateRoundTripOfEverything)
{
    IsolatedFolders folders; // no frozen parameters left by the tests before
    GroltProcessor a;
    a.initialise();
    a.getParamById ("drive")->setValue (42.5, mirvak::ChangeSource::Gesture, nullptr);
    a.getParamById ("lfoSyncOrFree")->setValue (1, mirvak::ChangeSource::Gesture, nullptr);
    // Set after the sync switch, because switching to sync can choose a period by itself; in the
    // opposite order that choice could replace the 25.
    a.getParamById ("lfoSyncedPeriod")->setValue (25, mirvak::ChangeSource::Gesture, nullptr);
    a.getParamById ("crush")->setFrozen (true);
    a.getMidiMapper().mapController (10, "lowpassFreq");
    a.getPreferencesManager().setValue ("zoom", "1.5");
    a.setMidiEnabled (true);
    a.setProgramChangeEnabled (true);
    a.setMidiChannel (9);
    a.setEditorSize (700, 420);

    juce::MemoryBlock chunk;
    a.getStateInformation (chunk);
    // A chunk opens with these four bytes, the little-endian form of the number chunkOf writes
    // first: 0x21324356 is stored as 56 43 32 21, which reads "VC2!".
    EXPECT_EQ (std::memcmp (chunk.getData(), "VC2!", 4), 0);

    GroltProcessor b;
    b.initialise();
    b.getParamById ("wet")->setFrozen (true); // cleared by the restore
    b.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_EQ (b.getParamById ("drive")->getValue(), 42.5);
    EXPECT_EQ (b.getParamById ("lfoSyncedPeriod")->getValue(), 25.0);
    EXPECT_TRUE (b.getLfoClock().isSynced());
    EXPECT_TRUE (b.getParamById ("crush")->isFrozen());
    EXPECT_FALSE (b.getParamById ("wet")->isFrozen());
    EXPECT_EQ (b.getMidiMapper().getControllerFor ("lowpassFreq"), 10);
    EXPECT_EQ (b.getPreferencesManager().getValue ("zoom"), "1.5");
    EXPECT_TRUE (b.isMidiEnabled());
    EXPECT_TRUE (b.isProgramChangeEnabled());
    EXPECT_EQ (b.getMidiChannel(), 9);
    EXPECT_EQ (b.getEditorWidth(), 700);
    EXPECT_EQ (b.getEditorHeight(), 420);

    // Saving the restored processor must give the identical chunk. This also catches a value that
    // was lost or reordered but has no check of its own above.
    juce::MemoryBlock again;
    b.getStateInformation (again);
    EXPECT_EQ (again, chunk); // byte for byte

    // The order of the root's children and attributes.
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Grolt");
    // Order matters here as well as presence: the loop compares by position, so inserting an
    // attribute before the last of these shifts the rest and fails the test.
    const char* attributes[] = { "pluginEditorWidth", "pluginEditorHeight", "isMidiEnabled",
                                 "isMidiProgramChangeEnabled", "ccMidiChan" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (xml->getAttributeName (i), attributes[i]);
    const char* children[] = { "INSTANCEPREFS", "FROZENPARAMS", "PARAMS", "MIDIMAPPING" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), children[i]);
}

TEST (GroltProcessor, DamagedChunksChangeNothingAndMissingPartsTakeDefaults)
{
    GroltProcessor p;
    p.initialise();
    p.getParamById ("drive")->setValue (30, mirvak::ChangeSource::Restore, nullptr);
    p.setMidiEnabled (true);
    juce::MemoryBlock original;
    p.getStateInformation (original);

    // The fixed seed makes the junk the same on each run, so a failure can be repeated.
    juce::Random random (11);
    // The sizes straddle the eight-byte header of marker and length: 0 and 3 cannot even hold the
    // marker, 8 is a header without text, and 9 is the first with a byte of text. From 64 on there
    // is a longer run of random text to reject.
    for (int size : { 0, 3, 8, 9, 64, 300 })
    {
        juce::MemoryBlock junk ((size_t) size);
        for (int i = 0; i < size; ++i)
            junk[i] = (char) random.nextInt (256);
        // With the right marker in front, the junk gets past a check of the first four bytes and
        // reaches the later ones. The smallest sizes are skipped because the copy would run past
        // their end.
        if (size >= 4)
            std::memcpy (junk.getData(), "VC2!", 4);
        p.setStateInformation (junk.getData(), size);
    }

    // A truncated chunk is rejected whole.
    p.setStateInformation (original.getData(), (int) original.getSize() / 2);
    // One comparison covers all the junk chunks and the truncated one, since the state was last
    // saved before the first of them.
    juce::MemoryBlock now;
    p.getStateInformation (now);
    EXPECT_EQ (now, original);

    // A valid chunk with an empty root differs from a damaged one: it is accepted. MIDI enabled
    // and the frozen parameter are set beforehand so that their return to defaults can be seen,
    // whereas the drive of 30 has to survive.
    juce::MemoryBlock bare;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Grolt"), bare);
    p.getParamById ("crush")->setFrozen (true);
    p.setStateInformation (bare.getData(), (int) bare.getSize());
    EXPECT_FALSE (p.isMidiEnabled());
    EXPECT_EQ (p.getMidiChannel(), 0);
    EXPECT_FALSE (p.getParamById ("crush")->isFrozen());
    EXPECT_EQ (p.getParamById ("drive")->getValue(), 30.0); // no PARAMS: values unchanged
    EXPECT_EQ (p.getEditorWidth(), -1);
}

TEST (GroltProcessor, AcceptsOnlyTheLayoutsTheChainHandles)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // Accepted are stereo output with either mono or stereo input. The refused rows vary one side
    // or both: too few outputs, too many channels, a disabled input, and discrete channels.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::mono(), Set::mono(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::discreteChannels (10), Set::discreteChannels (10), false },
    };

    GroltProcessor p;
    p.initialise();

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (GroltProcessor, AMonoInputFeedsBothChannels)
{
    // Mono in, stereo out sounds exactly like the same signal on both inputs of a stereo layout.
    auto render = [] (bool monoInput)
    {
        GroltProcessor p;
        p.initialise();

        if (monoInput)
        {
            // The layout is set before prepareToPlay, so that the processor is prepared for the
            // buses it will really run with.
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::mono());
            layout.outputBuses.add (juce::AudioChannelSet::stereo());
            // EXPECT is used because this lambda returns a buffer: GoogleTest's ASSERT macros
            // return without a value and so do not compile here.
            EXPECT_TRUE (p.setBusesLayout (layout));
        }

        p.getParamById ("drive")->setValue (60.0, mirvak::ChangeSource::Restore, nullptr);
        p.getParamById ("crush")->setValue (30.0, mirvak::ChangeSource::Restore, nullptr);
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> out (2, 256 * 8);
        juce::MidiBuffer midi;

        for (int k = 0; k < 8; ++k)
        {
            // Refers to the samples of out instead of owning any, so processing a block in place
            // fills that stretch of the result. Block k covers samples k * 256 up to the next
            // multiple; the last one starts at 1792 and ends at 2048.
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, k * 256, 256);
            testsignals::fillSine (block, 220.0, 48000.0, 0.5f);

            if (monoInput)
                block.applyGain (1, 0, 256, 0.0f); // what the host leaves above the input: not signal

            p.processBlock (block, midi);
        }

        return out;
    };

    const auto mono = render (true), stereo = render (false);
    EXPECT_TRUE (testsignals::buffersEqual (mono, stereo));
    // Two silent renders would also be equal. This makes sure the second channel really carries
    // sound.
    EXPECT_GT (mono.getMagnitude (1, 0, mono.getNumSamples()), 0.1f);
}

TEST (GroltProcessor, FollowUpsOfAHostSwitchReachTheHost)
{
    // The host switches the LFO to sync; the plugin picks the matching period itself. That change
    // is the plugin's own: the host must hear of it, once, after its own write.
    struct HostSide : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            reports.emplace_back (index, value);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> reports;
    };

    GroltProcessor p;
    p.initialise();
    p.prepareToPlay (48000.0, 256);
    auto& set = p.getParamSet();
    const int syncIndex = set.indexOf (p.getParamById ("lfoSyncOrFree"));
    const int periodIndex = set.indexOf (p.getParamById ("lfoSyncedPeriod"));
    const int rateIndex = set.indexOf (p.getParamById ("lfoFreeRate"));

    p.getParamById ("lfoFreeRate")->setValue (4.0, mirvak::ChangeSource::Restore, nullptr); // 2 beats at 120 bpm: 1/8
    HostSide host;
    // Added after the rate is set, so the list starts empty and holds nothing but what follows
    // from the switch.
    p.addListener (&host);
    // Acts as the host: in JUCE, setValue changes a parameter without notifying listeners, unlike
    // setValueNotifyingHost. A report for this index would therefore be an echo made by the
    // plugin.
    p.getHostParameter (syncIndex)->setValue (1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    p.processBlock (buffer, midi);
    // The second block changes nothing further. It is there to show that the follow-up is reported
    // once and not again with every block.
    p.processBlock (buffer, midi);
    // The listener is destroyed before the processor, so it has to be taken off the list first.
    p.removeListener (&host);

    const auto period = p.getParamById ("lfoSyncedPeriod");
    // A rate of 4 Hz gives a period of 0.25 s. At 120 bpm a quarter note lasts 0.5 s, so the
    // period is half of that, an eighth note.
    EXPECT_EQ (period->getText ((float) period->getValue(), 0), "1/8");

    auto reportsOf = [&] (int index)
    { return std::count_if (host.reports.begin(), host.reports.end(), [index] (auto& r) { return r.first == index; }); };

    EXPECT_EQ (reportsOf (syncIndex), 0); // the host's own write is never echoed
    EXPECT_EQ (reportsOf (periodIndex), 1);
    // An upper limit, not an exact count: the free rate may be reported along with the switch or
    // stay silent, but must not be reported repeatedly.
    EXPECT_LE (reportsOf (rateIndex), 1);

    for (const auto& [index, value] : host.reports)
    {
        if (index == periodIndex)
        {
            // Hosts work with values from 0 to 1, so the report is compared with the normalised
            // value and not with the parameter's own unit.
            EXPECT_FLOAT_EQ (value, (float) period->getNormalisedValue());
        }
    }

    EXPECT_FALSE (p.getUndoManager().canUndo()); // host changes record nothing
}

namespace
{
    /** A state chunk as copyXmlToBinary packs it, from text (no element is built here). */
    juce::MemoryBlock chunkOf (const juce::String& text)
    {
        juce::MemoryBlock chunk;
        juce::MemoryOutputStream out (chunk, false);
        const auto bytes = text.getNumBytesAsUTF8();
        out.writeInt (0x21324356);
        // The length counts the closing zero byte as well. For "<Grolt/>", eight bytes long, the
        // field holds 9 and nine bytes follow it.
        out.writeInt ((int) bytes + 1);
        out.write (text.toRawUTF8(), bytes);
        out.writeByte (0);
        return chunk;
    }

    // Measures an XML tree in two ways: the widest single element and the totals over the whole
    // tree. For a root with 2 attributes and one child with 3, it gives 3 attributes and 1 child
    // per element, 2 elements and 5 attributes.
    struct Breadth
    {
        int attributesPerElement = 0, childrenPerElement = 0, elements = 0, attributes = 0;

        // Visits the element and then its descendants, adding to the same counts. Nothing is
        // reset, so each document needs a fresh object; otherwise the totals of several would run
        // together.
        void add (const juce::XmlElement& e)
        {
            attributesPerElement = std::max (attributesPerElement, e.getNumAttributes());
            childrenPerElement = std::max (childrenPerElement, e.getNumChildElements());
            ++elements;
            attributes += e.getNumAttributes();

            for (auto* child : e.getChildIterator())
                add (*child);
        }
    };
}

// Restores a state stuffed with unknown preferences twice, first within the reader's bounds and
// then beyond them. The first must load but be trimmed, and the second must leave everything from
// the first in place.
TEST (GroltProcessor, StatesPaddedWithPreferencesRestoreWithoutCarryingThem)
{
    GroltProcessor p;
    p.initialise();

    // Numbers the keys k0, k1 and so on, because XML does not allow the same attribute twice in
    // one element.
    auto paddedState = [] (int preferences)
    {
        juce::MemoryOutputStream text;
        text << "<Grolt><INSTANCEPREFS";

        for (int i = 0; i < preferences; ++i)
            text << " k" << i << "=\"v\"";

        text << "/><PARAMS drive=\"42\"/></Grolt>";
        return chunkOf (text.toString());
    };

    // Counts the preferences in a newly saved chunk, which shows what a save would carry along and
    // not merely what is held in memory. The -1 for an unreadable chunk cannot match the expected
    // count.
    auto preferencesSaved = [&]
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        auto xml = mirvak::XmlInput::fromBinaryChunk (chunk.getData(), (int) chunk.getSize());
        return xml != nullptr ? xml->getChildByName ("INSTANCEPREFS")->getNumAttributes() : -1;
    };

    // Within the reader's bounds the state restores; only a few unknown keys stay.
    const auto within = paddedState (1000);
    EXPECT_TRUE (p.restoreState (within.getData(), (int) within.getSize()));
    EXPECT_EQ (p.getParamById ("drive")->getValue(), 42.0);
    EXPECT_EQ (preferencesSaved(), mirvak::PreferencesStateManager::maxUnknownKeys);

    // Forty thousand once took seconds to restore and every save after; now the state is refused
    // whole, like any other document broader than the bounds.
    p.getParamById ("drive")->setValue (10, mirvak::ChangeSource::Gesture, nullptr);
    const auto beyond = paddedState (40000);
    EXPECT_FALSE (p.restoreState (beyond.getData(), (int) beyond.getSize()));
    EXPECT_EQ (p.getParamById ("drive")->getValue(), 10.0);
    EXPECT_EQ (preferencesSaved(), mirvak::PreferencesStateManager::maxUnknownKeys);
}

// Fills everything that is saved as far as the test can, collects the resulting documents through
// the same reader that enforces the bounds, and checks that the largest figure of each kind is at
// most a tenth of its bound. Anything new that is saved in quantity should be filled here too, or
// the margin goes unmeasured.
TEST (GroltProcessor, TheBroadestDocumentsItWritesLoadWithAMarginToTheBounds)
{
    GroltProcessor p;
    p.initialise();
    auto& params = p.getParamSet();

    // Freezes each parameter that allows it and gives each one its own controller, so the lists of
    // frozen parameters and of mappings grow with the parameter set.
    for (int i = 0; i < params.size(); ++i)
    {
        auto* param = params.getParam (i);
        param->setFrozen (param->canBeFrozen());
        p.getMidiMapper().mapController (i, param->getId());
    }

    for (int i = 0; i < mirvak::PreferencesStateManager::maxUnknownKeys; ++i)
        p.getPreferencesManager().setValue ("preference" + juce::String (i), juce::String::repeatedString ("x", 200));

    p.setMidiEnabled (true);
    p.setProgramChangeEnabled (true);

    // Long recent lists and default presets in the settings file, for both kinds of preset.
    TempFolder tmp;
    // The name has 200 characters plus the extension, 209 in all, which stays below the usual
    // limit of 255 for a file name.
    const auto preset = tmp.file (juce::String::repeatedString ("long name ", 20) + ".pmpreset");
    ASSERT_TRUE (p.getPresetManager()->savePresetToFile (preset));
    juce::StringArray recent;

    // These paths are only text for the recent list; the test creates no files there. The leading
    // number keeps the entries distinct.
    for (int i = 0; i < mirvak::PresetFileManager::maxRecentPresets; ++i)
        recent.add (tmp.file (juce::String (i) + juce::String::repeatedString ("/folder", 30) + ".pmpreset").getFullPathName());

    for (auto* manager : { p.getPresetManager(), p.getMidiPresetManager() })
    {
        manager->setRecentPresets (recent.joinIntoString ("\n"));
        manager->setDefaultPreset (preset.getFullPathName());
    }

    p.getSettings().setLanguage ("fr");
    p.getSettings().writeFrozenDefaults (params);
    // Must come before the settings file is parsed below, as the values set so far have to be on
    // disk by then. ASSERT ends the test here if the write fails.
    ASSERT_TRUE (p.getSettings().saveIfNeeded());

    juce::MemoryBlock chunk, presetChunk;
    p.getStateInformation (chunk);
    p.getPresetChunk (presetChunk);

    std::vector<std::unique_ptr<juce::XmlElement>> documents;
    documents.push_back (mirvak::XmlInput::fromBinaryChunk (chunk.getData(), (int) chunk.getSize()));
    documents.push_back (mirvak::XmlInput::fromBinaryChunk (presetChunk.getData(), (int) presetChunk.getSize()));
    documents.push_back (mirvak::XmlInput::parseFile (preset));
    documents.push_back (mirvak::XmlInput::parseText (p.getPresetManager()->createStateText()));
    documents.push_back (mirvak::XmlInput::parseFile (p.getSettings().getFile()));

    for (const auto& key : { "frozen", "PARAMS", "MIDIMAPPING" })
        documents.push_back (p.getSettings().getXmlValue (key));

    Breadth breadth;

    for (const auto& document : documents)
    {
        // A document the reader refuses comes back as null, so this check both reports it and
        // prevents the dereference below.
        ASSERT_NE (document, nullptr);
        Breadth one;
        one.add (*document);
        // Takes the maximum over the documents, even for the totals, because the bounds apply to
        // one document at a time. Summing would overstate what the reader has to accept.
        breadth.attributesPerElement = std::max (breadth.attributesPerElement, one.attributesPerElement);
        breadth.childrenPerElement = std::max (breadth.childrenPerElement, one.childrenPerElement);
        breadth.elements = std::max (breadth.elements, one.elements);
        breadth.attributes = std::max (breadth.attributes, one.attributes);
    }

    // The margin the bounds' comment promises.
    EXPECT_LE (breadth.attributesPerElement * 10, mirvak::XmlInput::maxAttributesPerElement);
    EXPECT_LE (breadth.childrenPerElement * 10, mirvak::XmlInput::maxChildrenPerElement);
    EXPECT_LE (breadth.elements * 10, mirvak::XmlInput::maxElements);
    EXPECT_LE (breadth.attributes * 10, mirvak::XmlInput::maxAttributes);
}
