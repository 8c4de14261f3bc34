// The header bar of a real editor on the (virtual) desktop, over the test processor whose preset
// banks are temporary folders: the A/B states and their undo steps across editors, the modified
// mark from other threads, the presets and clipboard menus, "Save" and stepping through presets.
// JUCE assertions fail the tests.

#include "support/TestEditor.h"

#include "framework/gui/editor/PluginWindows.h"
#include "support/TestProcessor.h"
#include "support/EditorTicks.h"
#include "support/SyntheticMouse.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using mirvak::PluginHeaderComponent;
namespace ChangeSource = mirvak::ChangeSource;

namespace
{
    // Creates missing parent folders as well, so "Bass/Deep" can be written before "Bass" exists.
    // A preset of the same name is replaced, which lets a test put a file back to a known drive
    // value.
    juce::File writePreset (const juce::File& folder, const juce::String& name, double drive)
    {
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".pmpreset");
        // An EXPECT, because gtest's ASSERT macros return without a value and so can't be used in
        // a function that returns the file.
        EXPECT_TRUE (file.replaceWithText ("<Grolt><PARAMS drive=\"" + juce::String (drive) + "\"/></Grolt>"));
        return file;
    }

    /** The drive value a preset file holds. */
    double driveIn (const juce::File& file)
    {
        // A missing file and broken XML both parse to null, so they give -1 just as a missing
        // PARAMS element or drive attribute does. Tests should therefore keep -1 out of the
        // presets they write.
        auto xml = juce::parseXML (file);
        auto* params = xml != nullptr ? xml->getChildByName ("PARAMS") : nullptr;
        return params != nullptr ? params->getDoubleAttribute ("drive", -1.0) : -1.0;
    }

    /** The menu as lines: items with their ids, "(off)" when disabled, sub-menus indented. */
    void describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
    {
        // The iterator stays on one level of the menu. Sub-menus are reached by the recursive call
        // below, which adds two blanks of indent per level and appends to the same list, so the
        // lines keep the order of the menu.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
                lines.add (indent + "---");
            else if (item.isSectionHeader)
                lines.add (indent + "# " + item.text);
            else if (item.subMenu != nullptr)
            {
                lines.add (indent + item.text + " >");
                describe (*item.subMenu, lines, indent + "  ");
            }
            else
                lines.add (indent + item.text + " =" + juce::String (item.itemID) + (item.isEnabled ? "" : " (off)"));
        }
    }

    // False also when the menu has no Save item at all, so a false result alone doesn't prove that
    // the item is there and disabled.
    bool isSaveEnabled (const PluginHeaderComponent& header)
    {
        for (juce::PopupMenu::MenuItemIterator it (header.getPresetsMenu()); it.next();)
            if (it.getItem().itemID == PluginHeaderComponent::saveItemId)
                return it.getItem().isEnabled;

        return false;
    }

    struct HeaderFixture : ::testing::Test
    {
        HeaderFixture()
        {
            // Must come before the editor opens, because the editor's preset windows need the
            // preset managers to exist.
            processor.initialise();
            openEditor();
            // Whatever the setup recorded is dropped, so tests start with Undo disabled and can
            // count their own steps. The drain then delivers the messages still waiting from the
            // setup.
            processor.getUndoManager().clearUndoHistory();
            messagepump::drain();
        }

        ~HeaderFixture() override
        {
            // The editor refers to the processor, so it goes first. Draining here delivers what
            // its closing posted while the processor is still alive.
            editor.reset();
            messagepump::drain();
        }

        void openEditor()
        {
            editor = TestEditor::openOnDesktop (processor);
        }

        PluginHeaderComponent& header() { return editor->getHeader(); }
        mirvak::PresetFileManager& presets() { return *processor.getPresetManager(); }
        double drive() { return processor.getParamById ("drive")->getValue(); }
        void setDrive (double value)
        {
            // A value set this way makes no undo step of its own: in the A/B test one undo after
            // setDrive reverts the switch, not the value.
            processor.getParamById ("drive")->setValue (value, ChangeSource::Gesture, nullptr);
        }

        /** A click as the button delivers it, which a disabled button ignores. */
        static void click (juce::Button& button)
        {
            // triggerClick only posts a message, and whether the button is enabled is checked when
            // that arrives. Without the drain the click would not have happened when this returns.
            button.triggerClick();
            messagepump::drain();
        }

        /** Lets the editor tick twice: a mark noted before is shown (or dropped) by then. */
        void waitForTicks()
        {
            ASSERT_TRUE (editorticks::waitFor (*editor)) << "the editor stopped ticking";
        }

        // The name is compared without any " *", so this also checks that loading cleared an
        // earlier mark. A failed ASSERT in here leaves only this helper, and the calling test
        // carries on.
        void loadAndShow (const juce::File& file)
        {
            ASSERT_TRUE (presets().loadPresetFile (file, nullptr)) << file.getFullPathName();
            waitForTicks();
            ASSERT_EQ (header().getDisplayedName(), file.getFileNameWithoutExtension());
        }

        // The position is in the editor's coordinates, so callers convert from a child component
        // with getLocalPoint first.
        void mouse (juce::Point<float> position) { pointer.send (*editor, position); }

        // Members are built from top to bottom and destroyed in reverse, so the folders and the
        // assertion catcher cover the whole life of the processor and the editor.
        IsolatedFolders folders; // first: the processor finds its folders through them
        JuceAssertionCatcher assertions;
        TestProcessor processor;
        std::unique_ptr<TestEditor> editor;
        SyntheticMouse pointer;
    };
}

//==============================================================================
TEST_F (HeaderFixture, ABSwitchesAreUndoStepsThatOutliveTheEditor)
{
    // The states belong to the processor, so this reference stays valid when the editor is closed
    // and opened again further down.
    auto& states = processor.getABStates();
    EXPECT_TRUE (header().getStateAButton().getToggleState());
    EXPECT_FALSE (header().getUndoButton()->isEnabled());

    // The first switch keeps the settings: B was never stored.
    setDrive (10.0);
    click (header().getStateBButton());
    EXPECT_FALSE (states.isStateAActive());
    EXPECT_TRUE (header().getStateBButton().getToggleState());
    EXPECT_FALSE (header().getStateAButton().getToggleState());
    EXPECT_EQ (drive(), 10.0);

    // B is now left at 20 while A's slot still holds the 10 it had at the first switch, so going
    // back must bring 10.
    setDrive (20.0);
    click (header().getStateAButton());
    EXPECT_TRUE (states.isStateAActive());
    EXPECT_EQ (drive(), 10.0);

    // The copy takes A's slot as A was last left (10), not what A plays now.
    setDrive (12.0);
    click (header().getCopyStateButton());
    // A fourth value tells the possible sources apart: 10 is the copied slot, 12 would be the
    // settings playing at the copy, 15 those playing at the switch, and 20 B's own slot from
    // before the copy.
    setDrive (15.0);
    click (header().getStateBButton());
    EXPECT_EQ (drive(), 10.0);

    // Each switch is one undo step, through the header's buttons.
    ASSERT_TRUE (header().getUndoButton()->isEnabled());
    click (*header().getUndoButton());
    EXPECT_TRUE (states.isStateAActive());
    EXPECT_TRUE (header().getStateAButton().getToggleState());
    // The undo brings back the 15 that A was playing when it was left, not the 10 its slot held at
    // the time of the copy.
    EXPECT_EQ (drive(), 15.0);
    ASSERT_TRUE (header().getRedoButton()->isEnabled());
    click (*header().getRedoButton());
    EXPECT_FALSE (states.isStateAActive());
    EXPECT_EQ (drive(), 10.0);

    // A new editor shows the same state, and its buttons undo and redo the old editor's switches.
    editor.reset();
    messagepump::drain();
    openEditor();
    EXPECT_TRUE (header().getStateBButton().getToggleState());
    EXPECT_FALSE (header().getStateAButton().getToggleState());

    // Nothing has been clicked in this editor yet, so the button can only be enabled by the
    // history that the processor kept.
    ASSERT_TRUE (header().getUndoButton()->isEnabled());
    click (*header().getUndoButton());
    EXPECT_TRUE (header().getStateAButton().getToggleState());
    EXPECT_EQ (drive(), 15.0);
    // The second undo reverts the earlier switch from B to A. B was left at 20 then, but the copy
    // has since replaced that with 10.
    click (*header().getUndoButton());
    EXPECT_FALSE (header().getStateAButton().getToggleState());
    EXPECT_EQ (drive(), 10.0); // B again, as it was last left
    click (*header().getRedoButton());
    click (*header().getRedoButton());
    EXPECT_FALSE (states.isStateAActive());
    EXPECT_EQ (drive(), 10.0);

    // Clicking the active state's button switches to the other one.
    click (header().getStateBButton());
    EXPECT_TRUE (states.isStateAActive());
    EXPECT_EQ (drive(), 15.0);
}

TEST_F (HeaderFixture, TheModifiedMarkFromOtherThreadsIsShownByTheMessageThread)
{
    const auto file = writePreset (folders.userPresets(), "Crunch", 30.0);
    loadAndShow (file);
    auto& name = header().getPresetNameButton();

    // Host automation on a thread of its own.
    const int driveIndex = processor.getParamSet().indexOf (processor.getParamById ("drive"));
    // Host parameters take normalised values from 0 to 1, so 0.9 is not a drive of 0.9. The join
    // makes sure the change has been made before the next check.
    std::thread ([&] { processor.getHostParameter (driveIndex)->setValue (0.9f); }).join();
    // The test itself occupies the message thread, so no tick can run between the join and this
    // check. The mark may appear only once until() below runs the message loop.
    EXPECT_EQ (header().getDisplayedName(), "Crunch");
    ASSERT_TRUE (messagepump::until ([&] { return header().getDisplayedName() == "Crunch *"; }));
    EXPECT_EQ (name.getButtonText(), "Crunch *");

    // The notice itself arriving on another thread only leaves the mark for the next tick.
    loadAndShow (file);
    std::thread ([&] { header().presetDirtyChanged (&presets(), file, true); }).join();
    EXPECT_EQ (header().getDisplayedName(), "Crunch");
    EXPECT_EQ (name.getButtonText(), "Crunch");
    ASSERT_TRUE (messagepump::until ([&] { return name.getButtonText() == "Crunch *"; }));
}

TEST_F (HeaderFixture, TheModifiedMarkIsAddedOnceAndRemovedWithItsBlank)
{
    const auto file = writePreset (folders.userPresets(), "Lead", 40.0);
    // This one is never loaded. It exists to send a notice about a file that isn't the current
    // preset.
    const auto other = writePreset (folders.userPresets(), "Other", 41.0);

    // With no preset loaded there is nothing to mark.
    header().presetDirtyChanged (&presets(), {}, true);
    waitForTicks();
    EXPECT_EQ (header().getDisplayedName(), TRANS ("Presets") + "...");

    loadAndShow (file);

    struct Step
    {
        const char* what;
        mirvak::PresetFileManager* manager;
        juce::File file;
        bool modified;
        const char* shown;
    };

    // The steps build on each other, so their order matters. Marking twice must not give "Lead *
    // *", and clearing twice must not cut two more characters and leave "Le". Notices about
    // another file or from another manager would clear the mark if the header didn't compare both.
    const Step steps[] = {
        { "marked", &presets(), file, true, "Lead *" },
        { "marked again", &presets(), file, true, "Lead *" },
        { "another file", &presets(), other, false, "Lead *" },
        { "the MIDI presets' manager", processor.getMidiPresetManager(), file, false, "Lead *" },
        { "cleared", &presets(), file, false, "Lead" },
        { "cleared again", &presets(), file, false, "Lead" },
    };

    for (const auto& step : steps)
    {
        header().presetDirtyChanged (step.manager, step.file, step.modified);
        waitForTicks();
        EXPECT_EQ (header().getDisplayedName(), step.shown) << step.what;
        EXPECT_EQ (header().getPresetNameButton().getButtonText(), step.shown) << step.what;
    }
}

TEST_F (HeaderFixture, PresetsMenuListsTheBanksAndLoadsTheChosenFileAsOneUndoStep)
{
    const auto user = folders.userPresets();
    writePreset (user, "Zed", 1.0);
    writePreset (user, "Alpha", 2.0);
    writePreset (user.getChildFile ("Bass/Deep"), "Sub", 3.0);
    const auto round = writePreset (user.getChildFile ("Bass"), "Round", 4.0);
    // Names starting with a dot must stay out of the menu, both for a file and for a whole folder.
    // The "Empty" folder below holds no preset and must not show up as an empty sub-menu.
    writePreset (user, ".Hidden", 5.0);
    writePreset (user.getChildFile (".git"), "Tracked", 6.0);
    user.getChildFile ("Empty").createDirectory();
    user.getChildFile ("Empty/notes.txt").replaceWithText ("not a preset");
    // F10 is written before F2, and the menu is expected to list F2 first: numbers in names sort
    // by value, not character by character.
    writePreset (processor.getFactoryPresetFolder(), "F10", 7.0);
    writePreset (processor.getFactoryPresetFolder(), "F2", 8.0);
    writePreset (processor.getDesignersPresetFolder().getChildFile ("Vol. 2"), "D1", 9.0);

    // The menu lists the banks as they are when the header is made.
    editor.reset();
    openEditor();

    juce::StringArray lines;
    describe (header().getPresetsMenu(), lines);
    // clang-format off
    const juce::StringArray expected {
        "Save =1 (off)",
        "Save as... =2",
        "---",
        "Browse... =3",
        "Freezer... =4",
        "# USER Presets:",
        "Alpha =5",
        "Bass >",
        "  Deep >",
        "    Sub =6",
        "  Round =7",
        "Zed =8",
        "# FACTORY Presets:",
        "F2 =9",
        "F10 =10",
        "# DESIGNERS Presets:",
        "Vol. 2 >",
        "  D1 =11"
    };
    // clang-format on
    EXPECT_EQ (lines, expected) << lines.joinIntoString ("\n");
    // Ids run through the banks in menu order and folders take none, so an id minus the first one
    // is the index in the file list. Alpha is 5, Sub 6 and Round 7, so Round is at 7 - 5 = 2.
    EXPECT_EQ (header().getPresetMenuFiles()[7 - PluginHeaderComponent::firstPresetItemId], round.getFullPathName());

    auto& undo = processor.getUndoManager();
    // With an empty history, a single undo that leaves nothing more to undo proves that the load
    // was exactly one step.
    undo.clearUndoHistory();
    const double before = drive();
    header().handlePresetsMenuResult (7);
    EXPECT_EQ (presets().getCurrentPresetPath(), round.getFullPathName());
    EXPECT_EQ (drive(), 4.0);
    EXPECT_EQ (header().getDisplayedName(), "Round");

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (drive(), before);
    EXPECT_FALSE (undo.canUndo());

    // Ids beyond the list and a dismissed menu do nothing.
    for (const int result : { 0, 12, 99 })
    {
        header().handlePresetsMenuResult (result);
        EXPECT_EQ (drive(), before) << result;
        EXPECT_FALSE (undo.canUndo()) << result;
    }
}

TEST_F (HeaderFixture, SaveOverwritesOnlyAUserPresetThatIsStillThere)
{
    const auto factory = writePreset (processor.getFactoryPresetFolder(), "Stock", 20.0);
    const auto mine = folders.userPresets().getChildFile ("Mine.pmpreset");
    EXPECT_FALSE (isSaveEnabled (header()));

    loadAndShow (factory);
    EXPECT_FALSE (isSaveEnabled (header()));
    // The call goes round the disabled menu item, so the handler itself has to refuse to save over
    // a factory preset.
    header().handlePresetsMenuResult (PluginHeaderComponent::saveItemId);
    EXPECT_FALSE (header().isUpdateWindowShowing());

    struct Case
    {
        const char* what;
        // Runs while the confirmation window is open, so the answer arrives in a situation that
        // may differ from the one in which the question was asked.
        std::function<void()> meanwhile;
        bool confirm;
        double driveInMine; // what the user preset holds afterwards; -1 when it is gone
    };

    // A confirmed save writes the live 33, and a refused one leaves the 10 on disk. A deleted file
    // must not be created again, and a factory preset loaded meanwhile must stop the save for both
    // files.
    const Case cases[] = {
        { "confirmed", [] {}, true, 33.0 },
        { "cancelled", [] {}, false, 10.0 },
        { "file deleted meanwhile", [&] { mine.deleteFile(); }, true, -1.0 },
        { "factory preset loaded meanwhile", [&] { presets().loadPresetFile (factory, nullptr); }, true, 10.0 },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a file holding 10, which also restores it after the case that
        // deletes it. Loading it next makes it current again, whatever the case before left
        // loaded.
        writePreset (folders.userPresets(), "Mine", 10.0);
        loadAndShow (mine);
        EXPECT_TRUE (isSaveEnabled (header())) << c.what;

        setDrive (33.0);
        header().handlePresetsMenuResult (PluginHeaderComponent::saveItemId);
        ASSERT_TRUE (header().isUpdateWindowShowing()) << c.what;
        EXPECT_FALSE (header().isEnabled()) << c.what; // the rest of the editor waits for the answer

        c.meanwhile();
        auto& dialog = header().getUpdateDialog();
        // The dialog's second button confirms and its first one cancels.
        click (c.confirm ? dialog.getSecondButton() : dialog.getFirstButton());

        EXPECT_FALSE (header().isUpdateWindowShowing()) << c.what;
        EXPECT_TRUE (header().isEnabled()) << c.what;
        EXPECT_EQ (driveIn (mine), c.driveInMine) << c.what;
        EXPECT_EQ (driveIn (factory), 20.0) << c.what;
    }
}

TEST_F (HeaderFixture, ArrowsShowUnderTheMouseAndStepRoundTheBank)
{
    for (auto* name : { "One", "Two", "Three" })
        writePreset (folders.userPresets(), name, 50.0);

    // The files were written after the processor was initialised, so the manager has to read the
    // folder again before it can list them.
    presets().rescan();
    // The expected steps use the manager's own order, so the test doesn't depend on how the names
    // are sorted.
    const auto order = presets().getUserPresets();
    ASSERT_EQ (order.size(), 3);

    auto& previous = *header().getPreviousPresetButton();
    auto& next = *header().getNextPresetButton();
    // The pointer starts over the panel so that the arrows are known to be hidden before it moves
    // to the preset name.
    mouse (editor->getLocalPoint (&editor->panel, editor->panel.getLocalBounds().getCentre()).toFloat());
    ASSERT_TRUE (messagepump::until ([&] { return ! previous.isVisible() && ! next.isVisible(); }));
    mouse (editor->getLocalPoint (&header(), header().getPresetNameButton().getBounds().getCentre()).toFloat());
    ASSERT_TRUE (messagepump::until ([&] { return previous.isVisible() && next.isVisible(); }));

    // Starting from the last of three presets tests both ends: next wraps from index 2 to 0,
    // previous wraps back from 0 to 2, and one more goes to 1.
    loadAndShow (juce::File (order[2]));
    click (next);
    EXPECT_EQ (presets().getCurrentPresetPath(), order[0]);
    click (previous);
    EXPECT_EQ (presets().getCurrentPresetPath(), order[2]);
    click (previous);
    EXPECT_EQ (presets().getCurrentPresetPath(), order[1]);

    mouse (editor->getLocalPoint (&editor->panel, editor->panel.getLocalBounds().getCentre()).toFloat());
    EXPECT_TRUE (messagepump::until ([&] { return ! previous.isVisible(); }));
}

TEST_F (HeaderFixture, ClipboardCarriesTheStateToAnotherInstanceAndJunkChangesNothing)
{
    setDrive (61.0);
    header().handleClipboardMenuResult (PluginHeaderComponent::copyToClipboardItemId);

    TestProcessor other;
    other.initialise();
    // The second instance starts from a named preset with a drive of 3, so the paste has a value
    // to change and a preset path to leave alone.
    const auto theirs = writePreset (folders.userPresets(), "Theirs", 3.0);
    ASSERT_TRUE (other.getPresetManager()->loadPresetFile (theirs, nullptr));
    auto otherEditor = std::make_unique<TestEditor> (other);
    otherEditor->initialiseEditor();
    auto otherDrive = [&] { return other.getParamById ("drive")->getValue(); };

    otherEditor->getHeader().handleClipboardMenuResult (PluginHeaderComponent::pasteFromClipboardItemId);
    EXPECT_EQ (otherDrive(), 61.0);
    EXPECT_EQ (other.getPresetManager()->getCurrentPresetPath(), theirs.getFullPathName()); // pasting names no preset

    // Three ways to be unusable: no XML at all, well-formed XML without PARAMS, and XML that
    // breaks off in the middle. Each replaces the copied state on the clipboard, so the 61 that
    // remains comes from the earlier paste.
    for (auto* junk : { "plain words", "<Grolt><NOPE/></Grolt>", "<Grolt><PARAMS drive=" })
    {
        juce::SystemClipboard::copyTextToClipboard (junk);
        otherEditor->getHeader().handleClipboardMenuResult (PluginHeaderComponent::pasteFromClipboardItemId);
        EXPECT_EQ (otherDrive(), 61.0) << junk;
        EXPECT_EQ (other.getPresetManager()->getCurrentPresetPath(), theirs.getFullPathName()) << junk;
    }

    // Closed by hand so that its last messages are delivered while the other processor still
    // exists.
    otherEditor.reset();
    messagepump::drain();
}

TEST_F (HeaderFixture, LogosOpenTheAboutWindowAndMenusMayOutliveTheHeader)
{
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
    header().setLeftLogo (square);
    header().setRightLogo (square);
    EXPECT_EQ (header().getLeftLogoButton().getName(), "leftLogoButton");
    EXPECT_FALSE (header().getRightLogoButton().getBounds().isEmpty());

    click (header().getRightLogoButton());
    auto* about = editor->getWindows().getAboutWindow();
    ASSERT_TRUE (about->isVisible());
    EXPECT_EQ (editor->getWindows().getAboutTabs()->getCurrentTabIndex(), 0);
    // The About window keeps the rest of the editor disabled while it shows, so it is hidden
    // before the menu is tried.
    about->setWindowVisible (false);

    // A menu still open when the editor closes answers into nothing.
    header().showPresetsMenu();
    // The first drain gives the menu time to open. Dismissing it after the editor has gone makes
    // its answer arrive in the last drain, when there is no header left to take it.
    messagepump::drain();
    editor.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    messagepump::drain();
}
