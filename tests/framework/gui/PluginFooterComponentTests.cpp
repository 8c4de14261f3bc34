// The footer bar of a real editor on the (virtual) desktop: the MIDI switch and input channel, MIDI
// learn from the menu to a controller sent through the processor, every way learning ends, the
// tooltip line, the MIDI presets on the button and in the menu, the Save confirmation and the
// stop button's blinking. Controllers come from a thread of their own, as a host's audio thread
// would send them. JUCE assertions fail the tests.

#include "support/TestEditor.h"

#include "framework/gui/widgets/MidiCCLearnComponent.h"
#include "framework/gui/core/MirvakColourIds.h"
#include "framework/gui/windows/NonModalTopWindow.h"
#include "framework/state/PresetFileManager.h"
#include "support/TestProcessor.h"
#include "support/EditorTicks.h"
#include "support/SyntheticMouse.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

using mirvak::PluginFooterComponent;

namespace
{
    struct FooterFixture : ::testing::Test
    {
        FooterFixture()
        {
            processor.initialise();
            processor.prepareToPlay (48000.0, 64);
            openEditor();
        }

        ~FooterFixture() override
        {
            editor.reset();
            messagepump::drain();
        }

        void openEditor()
        {
            editor = TestEditor::openOnDesktop (processor);
            mouse ({ 1.0f, 1.0f }, {}); // no button held over from an earlier test
        }

        PluginFooterComponent& footer() { return editor->getFooter(); }
        mirvak::PresetFileManager& midiPresets() { return *processor.getMidiPresetManager(); }
        mirvak::Param& param (const char* id) { return *processor.getParamById (id); }
        int controllerOf (const char* id) { return processor.getMidiMapper().getControllerFor (id); }

        /** A mouse event as the window system would deliver it, in the editor's coordinates. */
        void mouse (juce::Point<float> position, juce::ModifierKeys mods) { pointer.send (*editor, position, mods); }

        juce::Point<float> centreOf (juce::Component& c) { return SyntheticMouse::centreOf (*editor, c); }

        void click (juce::Component& c)
        {
            const auto centre = centreOf (c);
            mouse (centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            mouse (centre, {});
        }

        /** A button's click as the user makes it, delivered a message later. */
        static void press (juce::Button& button)
        {
            button.triggerClick();
            messagepump::drain();
        }

        /** One block with these messages, processed on a thread of its own like a host's audio thread. */
        void sendMidi (std::initializer_list<juce::MidiMessage> messages)
        {
            juce::MidiBuffer midi;
            int position = 0;

            for (const auto& m : messages)
                midi.addEvent (m, position++);

            std::thread audio (
                [&]
                {
                    juce::AudioBuffer<float> buffer (2, 64);
                    buffer.clear();
                    processor.processBlock (buffer, midi);
                });
            audio.join();
        }

        static juce::MidiMessage cc (int controller, int value)
        {
            return juce::MidiMessage::controllerEvent (1, controller, value);
        }

        mirvak::MidiCCLearnComponent* learnPanel (mirvak::PluginWidget& widget)
        {
            auto* box = widget.getMidiLearnBox();
            return box != nullptr ? dynamic_cast<mirvak::MidiCCLearnComponent*> (box->getChildComponent (0)) : nullptr;
        }

        /** Enables MIDI, switches learn mode on from the menu and opens the drive knob's learn box. */
        void startLearningDrive()
        {
            messagepump::drain(); // a learn box closed before is gone, no longer modal
            processor.setMidiEnabled (true);
            footer().handleMidiMenuResult (PluginFooterComponent::midiLearnItemId);
            click (editor->drive);
            ASSERT_NE (learnPanel (editor->drive), nullptr);
        }

        struct MenuItem
        {
            int id = 0;
            bool enabled = false, ticked = false;
        };

        /** The first item of that text anywhere in the MIDI menu (id 0 when there is none). */
        MenuItem findItem (const juce::String& text)
        {
            for (juce::PopupMenu::MenuItemIterator it (footer().getMidiMenu(), true); it.next();)
                if (const auto& item = it.getItem(); item.text == text)
                    return { item.itemID, item.isEnabled, item.isTicked };

            return {};
        }

        juce::Array<int> tickedChannelItems()
        {
            juce::Array<int> ticked;

            for (juce::PopupMenu::MenuItemIterator it (footer().getMidiMenu(), true); it.next();)
                if (const auto& item = it.getItem(); item.isTicked)
                    ticked.add (item.itemID);

            return ticked;
        }

        static juce::File writeMidiPreset (const juce::File& folder, const juce::String& name, const juce::String& mapping)
        {
            folder.createDirectory();
            const auto file = folder.getChildFile (name + ".pmpreset");
            EXPECT_TRUE (file.replaceWithText ("<Grolt><MIDIMAPPING " + mapping + "/></Grolt>")) << file.getFullPathName();
            return file;
        }

        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        TestProcessor processor;
        std::unique_ptr<TestEditor> editor;
        SyntheticMouse pointer;
    };
}

TEST_F (FooterFixture, ChannelItemsSetTheInputChannelAndOnlyItIsTicked)
{
    EXPECT_EQ (tickedChannelItems(), juce::Array<int> ({ PluginFooterComponent::allChannelsItemId }));

    for (const int item : { 1005, 1000, 1016, 1001 })
    {
        footer().handleMidiMenuResult (item);
        EXPECT_EQ (processor.getMidiChannel(), item - 1000);
        EXPECT_EQ (tickedChannelItems(), juce::Array<int> ({ item }));
    }

    // A host restoring its state on a thread of its own: the menu follows on the message thread.
    std::thread host ([&] { processor.setMidiChannel (9); });
    host.join();
    ASSERT_TRUE (messagepump::until ([&] { return footer().getCurrentMidiChannel() == 9; }));
    EXPECT_EQ (tickedChannelItems(), juce::Array<int> ({ 1009 }));
}

TEST_F (FooterFixture, LearnFromTheMenuMapsTheNextControllerAndTheDeleteButtonRemovesIt)
{
    click (footer().getMidiToggle());
    ASSERT_TRUE (processor.isMidiEnabled());
    EXPECT_TRUE (processor.isProgramChangeEnabled());
    EXPECT_TRUE (footer().getMidiMenuButton().isVisible());

    footer().handleMidiMenuResult (PluginFooterComponent::midiLearnItemId);
    EXPECT_TRUE (footer().isLearning());
    EXPECT_TRUE (editor->drive.isInMidiLearnMode());
    EXPECT_TRUE (footer().getStopLearnButton().isVisible());
    EXPECT_FALSE (footer().getMidiMenuButton().isVisible());

    for (juce::Component* c : { (juce::Component*) &footer().getMidiToggle(), (juce::Component*) &footer().getFreezeButton(),
                                (juce::Component*) &footer().getPreferencesButton() })
        EXPECT_FALSE (c->isEnabled());

    // A click on the knob opens its panel and makes drive the learn target.
    click (editor->drive);
    auto* panel = learnPanel (editor->drive);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getLabelText(), "CC :  --");
    EXPECT_EQ (processor.getMidiLearnTarget(), &param ("drive"));

    // The panel shows the controller at one of its 25 ms ticks.
    sendMidi ({ cc (74, 127) });
    EXPECT_TRUE (messagepump::until ([&] { return panel->getLabelText() == "CC : 74"; }));
    EXPECT_EQ (controllerOf ("drive"), 74);
    EXPECT_EQ (param ("drive").getValue(), param ("drive").getMax());
    sendMidi ({ cc (74, 0) });
    EXPECT_EQ (param ("drive").getValue(), param ("drive").getMin());

    press (panel->getDeleteButton());
    EXPECT_EQ (controllerOf ("drive"), -1);
    EXPECT_TRUE (messagepump::until ([&] { return panel->getLabelText() == "CC :  --"; }));

    // Escape closes the panel and ends learning for it; learn mode stays for the next click. (With
    // the mouse still over the knob, JUCE ignores it in the box's first 200 ms.)
    mouse ({ 1.0f, 1.0f }, {});
    editor->drive.getMidiLearnBox()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (messagepump::until ([&] { return ! processor.isMidiLearning(); }));
    EXPECT_TRUE (footer().isLearning());
    sendMidi ({ cc (74, 127) });
    EXPECT_EQ (controllerOf ("drive"), -1);
    EXPECT_EQ (param ("drive").getValue(), param ("drive").getMin());

    press (footer().getStopLearnButton());
    EXPECT_FALSE (footer().isLearning());
    EXPECT_FALSE (editor->drive.isInMidiLearnMode());
    EXPECT_TRUE (footer().getMidiMenuButton().isVisible());
    EXPECT_TRUE (footer().getMidiToggle().isEnabled());
}

TEST_F (FooterFixture, EveryWayOutOfLearnModeEndsAllOfTheProcessorsLearning)
{
    struct Case
    {
        const char* how;
        std::function<void()> leave;
        bool midiStaysOn;
    };

    const Case cases[] = {
        { "the stop button", [&] { press (footer().getStopLearnButton()); }, true },
        { "MIDI switched off on the message thread", [&] { processor.setMidiEnabled (false); }, false },
        { "MIDI switched off by a host's thread",
          [&]
          {
              std::thread host ([&] { processor.setMidiEnabled (false); });
              host.join();
          },
          false },
        { "MIDI switched off and on again by a host's thread between two ticks",
          [&]
          {
              std::thread host (
                  [&]
                  {
                      processor.setMidiEnabled (false);
                      processor.setMidiEnabled (true);
                  });
              host.join();
          },
          true },
    };

    for (const auto& c : cases)
    {
        startLearningDrive();

        // A second learning the processor counts, with no box of its own: it must end as well.
        processor.startMidiLearn ("crush");
        ASSERT_TRUE (processor.isMidiLearning()) << c.how;

        c.leave();
        EXPECT_TRUE (messagepump::until ([&] { return ! footer().isLearning(); })) << c.how;
        EXPECT_FALSE (processor.isMidiLearning()) << c.how;
        EXPECT_EQ (processor.getMidiLearnTarget(), nullptr) << c.how;
        EXPECT_EQ (editor->drive.getMidiLearnBox(), nullptr) << c.how;
        EXPECT_FALSE (editor->drive.isInMidiLearnMode()) << c.how;
        EXPECT_FALSE (footer().getStopLearnButton().isVisible()) << c.how;
        EXPECT_EQ (footer().getMidiMenuButton().isVisible(), c.midiStaysOn) << c.how;
        EXPECT_EQ (footer().getMidiToggle().getToggleState(), c.midiStaysOn) << c.how;

        for (juce::Component* b :
             { (juce::Component*) &footer().getMidiToggle(), (juce::Component*) &footer().getFreezeButton(),
               (juce::Component*) &footer().getPreferencesButton() })
            EXPECT_TRUE (b->isEnabled()) << c.how;

        // No controller moved afterwards remaps anything.
        processor.setMidiEnabled (true);
        sendMidi ({ cc (21, 127) });
        EXPECT_EQ (controllerOf ("drive"), -1) << c.how;
        EXPECT_EQ (controllerOf ("crush"), -1) << c.how;
    }
}

TEST_F (FooterFixture, ClosingTheEditorWhileLearningEndsAllLearning)
{
    startLearningDrive();
    processor.startMidiLearn ("crush");

    editor.reset();
    EXPECT_FALSE (processor.isMidiLearning());
    EXPECT_EQ (processor.getMidiLearnTarget(), nullptr);
    sendMidi ({ cc (21, 127) });
    EXPECT_EQ (controllerOf ("drive"), -1);
    EXPECT_EQ (controllerOf ("crush"), -1);

    // A new editor starts out of learn mode and shows MIDI on.
    openEditor();
    EXPECT_FALSE (footer().isLearning());
    EXPECT_TRUE (footer().getMidiToggle().getToggleState());
    EXPECT_TRUE (footer().getMidiMenuButton().isVisible());
}

TEST_F (FooterFixture, TheTooltipLineShowsTheTooltipOfTheControlUnderTheMouse)
{
    processor.setMidiEnabled (true);
    auto& line = footer().getTooltipDisplay();
    EXPECT_LT (line.getRight(), footer().getMidiMenuButton().getX());

    struct Case
    {
        juce::Component* control;
        std::function<juce::String()> expected;
    };

    const Case cases[] = {
        { &editor->drive, [&] { return editor->drive.getTooltip(); } }, // built when the mouse enters
        { &footer().getFreezeButton(), [] { return juce::String ("Freeze Parameters..."); } },
        { &footer().getPreferencesButton(), [] { return juce::String ("Preferences..."); } },
        { &footer().getMidiToggle(), [] { return juce::String ("Disable MIDI"); } }, // MIDI is on
    };

    for (const auto& c : cases)
    {
        mouse (centreOf (*c.control), {});
        line.update();
        EXPECT_FALSE (line.getShownText().isEmpty()) << c.control->getName();
        EXPECT_EQ (line.getShownText(), c.expected()) << c.control->getName();
    }
}

TEST_F (FooterFixture, TheButtonNamesTheLoadedMidiPresetAndSaveFollowsItsBank)
{
    const auto user = writeMidiPreset (processor.getUserMidiPresetFolder(), "Live Rig", "drive=\"7\"");
    const auto factory = writeMidiPreset (processor.getFactoryMidiPresetFolder(), "Factory Map", "crush=\"9\"");
    editor.reset();
    openEditor(); // the menu lists the files there are when it is built

    EXPECT_EQ (footer().getMidiButtonText(), "MIDI...");
    EXPECT_FALSE (findItem ("Save").enabled);

    struct Case
    {
        juce::File file;
        const char* text;
        bool canSave;
    };

    for (const auto& c : { Case { factory, "MIDI : Factory Map", false }, Case { user, "MIDI : Live Rig", true } })
    {
        // Chosen from the menu.
        const auto item = findItem (c.file.getFileNameWithoutExtension());
        ASSERT_NE (item.id, 0) << c.text;
        footer().handleMidiMenuResult (item.id);
        EXPECT_EQ (midiPresets().getCurrentPresetPath(), c.file.getFullPathName());
        EXPECT_EQ (footer().getMidiButtonText(), c.text);
        EXPECT_EQ (footer().getMidiMenuButton().getButtonText(), c.text);
        EXPECT_EQ (findItem ("Save").enabled, c.canSave) << c.text;

        footer().handleMidiMenuResult (PluginFooterComponent::saveItemId);
        EXPECT_EQ (footer().getUpdateMidiPresetWindow().isVisible(), c.canSave) << c.text;
        footer().closePopups();
    }

    // A controller learnt on the audio thread changes the mapping: the mark shows once, on the
    // message thread, however often the preset is marked.
    processor.setMidiEnabled (true);
    processor.startMidiLearn ("crush");
    sendMidi ({ cc (20, 64) });
    ASSERT_TRUE (messagepump::until ([&] { return footer().getMidiButtonText() == "MIDI : Live Rig *"; }));
    sendMidi ({ cc (21, 64) });
    processor.stopMidiLearn();
    midiPresets().setAuthor ("someone"); // marks it modified once more
    ASSERT_TRUE (editorticks::waitFor (*editor)); // whatever the footer noted is shown by then
    EXPECT_EQ (footer().getMidiButtonText(), "MIDI : Live Rig *");
    EXPECT_EQ (footer().getMidiMenuButton().getButtonText(), "MIDI : Live Rig *");

    // Saving over it clears the mark; removing its file brings back the plain button.
    footer().handleMidiMenuResult (PluginFooterComponent::saveItemId);
    press (footer().getUpdateMidiPresetDialog().getSecondButton());
    EXPECT_FALSE (footer().getUpdateMidiPresetWindow().isVisible());
    EXPECT_TRUE (user.loadFileAsString().contains ("crush=\"21\""));
    EXPECT_EQ (footer().getMidiButtonText(), "MIDI : Live Rig");

    ASSERT_TRUE (midiPresets().deletePreset (user));
    EXPECT_EQ (footer().getMidiButtonText(), "MIDI...");
    EXPECT_FALSE (findItem ("Save").enabled);
    EXPECT_EQ (findItem ("Live Rig").id, 0);
}

TEST_F (FooterFixture, SaveWritesOnlyWhenThePresetIsStillWritableOnConfirmation)
{
    const auto factory = writeMidiPreset (processor.getFactoryMidiPresetFolder(), "Factory Map", "crush=\"9\"");
    const auto factoryText = factory.loadFileAsString();

    struct Case
    {
        const char* meanwhile;
        std::function<void (const juce::File& user)> change;
        bool written;
    };

    const Case cases[] = {
        { "nothing", [] (const juce::File&) {}, true },
        { "the file was deleted", [] (const juce::File& user) { user.deleteFile(); }, false },
        { "a factory preset was loaded", [&] (const juce::File&) { midiPresets().loadPresetFile (factory, nullptr); }, false },
    };

    for (const auto& c : cases)
    {
        const auto user = writeMidiPreset (processor.getUserMidiPresetFolder(), "Live Rig", "drive=\"7\"");
        midiPresets().loadPresetFile (factory, nullptr); // so that the user preset loads afresh
        ASSERT_TRUE (midiPresets().loadPresetFile (user, nullptr)) << c.meanwhile;
        processor.getMidiMapper().mapController (30, "crush");

        footer().handleMidiMenuResult (PluginFooterComponent::saveItemId);
        ASSERT_TRUE (footer().getUpdateMidiPresetWindow().isVisible()) << c.meanwhile;
        c.change (user);
        press (footer().getUpdateMidiPresetDialog().getSecondButton());

        EXPECT_FALSE (footer().getUpdateMidiPresetWindow().isVisible()) << c.meanwhile;
        EXPECT_EQ (user.existsAsFile() && user.loadFileAsString().contains ("crush=\"30\""), c.written) << c.meanwhile;
        EXPECT_EQ (factory.loadFileAsString(), factoryText) << c.meanwhile;
    }
}

TEST (FooterMenuItems, MidiPresetItemIdsNeverTakeTheChannelItems)
{
    int previous = PluginFooterComponent::browseItemId;

    for (int index = 0; index < 3000; ++index)
    {
        const int id = PluginFooterComponent::itemIdForMidiPreset (index);
        ASSERT_GT (id, previous) << index;
        ASSERT_FALSE (id >= PluginFooterComponent::allChannelsItemId && id <= PluginFooterComponent::lastChannelItemId)
            << index;
        ASSERT_EQ (PluginFooterComponent::midiPresetForItemId (id), index) << id;
        previous = id;
    }

    for (int id = 0; id <= PluginFooterComponent::browseItemId; ++id)
        EXPECT_EQ (PluginFooterComponent::midiPresetForItemId (id), -1) << id;

    for (int id = PluginFooterComponent::allChannelsItemId; id <= PluginFooterComponent::lastChannelItemId; ++id)
        EXPECT_EQ (PluginFooterComponent::midiPresetForItemId (id), -1) << id;
}

TEST_F (FooterFixture, AMenuOfOverAThousandPresetsKeepsEveryItemIdDistinct)
{
    // Empty files: the menu lists by name, and they are quick to make.
    const auto folder = processor.getUserMidiPresetFolder();

    for (int i = 0; i < 1100; ++i)
        ASSERT_TRUE (folder.getChildFile ("Map " + juce::String (i) + ".pmpreset").create().wasOk());

    editor.reset();
    openEditor();
    ASSERT_EQ (footer().getMidiPresetMenuFiles().size(), 1100);

    std::set<int> ids;

    for (juce::PopupMenu::MenuItemIterator it (footer().getMidiMenu(), true); it.next();)
    {
        if (const auto& item = it.getItem(); item.itemID != 0)
        {
            EXPECT_TRUE (ids.insert (item.itemID).second) << item.itemID << " " << item.text;
        }
    }

    footer().handleMidiMenuResult (1003);
    EXPECT_EQ (processor.getMidiChannel(), 3);
    EXPECT_EQ (tickedChannelItems(), juce::Array<int> ({ 1003 }));
}

TEST_F (FooterFixture, TheStopButtonBlinksWhileLearningAndEndsOnItsFirstColour)
{
    processor.setMidiEnabled (true);
    auto& stop = footer().getStopLearnButton();
    auto textColour = [&] { return stop.findColour (juce::TextButton::textColourOffId); };
    const auto first = footer().findColour (mirvak::ColourIds::barPresetNameText);
    const auto second = footer().findColour (mirvak::ColourIds::footerStopLearnBlink);
    ASSERT_NE (first, second);

    footer().handleMidiMenuResult (PluginFooterComponent::midiLearnItemId);
    EXPECT_EQ (textColour(), first);

    // The timer alternates the colours every 400 ms.
    const auto started = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (messagepump::until ([&] { return textColour() == second; }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 300u);
    ASSERT_TRUE (messagepump::until ([&] { return textColour() == first; }));

    footer().blinkStopLearnButton();
    EXPECT_EQ (textColour(), second);
    footer().setMidiLearnMode (false);
    EXPECT_EQ (textColour(), first);
    EXPECT_FALSE (stop.isVisible());
}

TEST_F (FooterFixture, PicturesForReview)
{
    // Renders the footer for a person to look at: GROLT_PICTURES_DIR=folder.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("GROLT_PICTURES_DIR", {});

    if (folder.isEmpty())
        GTEST_SKIP() << "set GROLT_PICTURES_DIR to write the pictures";

    auto save = [&] (const juce::String& name)
    {
        const auto image = footer().createComponentSnapshot (footer().getLocalBounds(), true, 2.0f);
        juce::File file (juce::File (folder).getChildFile (name + ".png"));
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    };

    processor.setMidiEnabled (true);

    for (const auto& [w, h] : { std::pair (300, 150), std::pair (600, 300), std::pair (1000, 500) })
    {
        editor->setSize (w, h);
        const auto size = juce::String (w) + "x" + juce::String (h);
        save ("footer-" + size);
        footer().setMidiLearnMode (true);
        footer().blinkStopLearnButton();
        save ("footer-learn-" + size);
        footer().setMidiLearnMode (false);
    }
}
