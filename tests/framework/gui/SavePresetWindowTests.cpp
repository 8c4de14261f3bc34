// The save-preset window on real temporary preset folders: the window is a child of a component
// on the (virtual) desktop, as it is of the editor, and its bank tree scans on its own thread.
// JUCE assertions fail the tests.

#include "WidgetFixtures.h"

#include "framework/gui/lookandfeel/PluginWindowsLookAndFeel.h"
#include "framework/gui/presets/SavePresetWindow.h"
#include "framework/state/PresetFileManager.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Mode = mirvak::SavePresetComponent::Mode;

namespace
{
    // Every test starts with a window on the processor's own preset manager, sized, shown and with
    // its first scan finished. Tests act through the helpers, which pump messages before
    // returning, so checks can follow directly. Members are destroyed in reverse order of
    // declaration, and that order matters here: the window uses the host, the look-and-feel and
    // the processor declared before it.
    struct SavePresetFixture : ::testing::Test
    {
        SavePresetFixture()
        {
            processor.initialise();
            userRoot = processor.getUserPresetFolder();
            host.setSize (800, 600);
            // A component counts as showing when its top-level parent has a desktop peer and every
            // parent is visible. Without these two steps the isShowing() checks in the tests would
            // be false whatever the form did.
            host.addToDesktop (0);
            host.setVisible (true);
            openWindow (*processor.getPresetManager(), 2);
        }

        // Member order would destroy the window before the host and look-and-feel anyway.
        // Resetting it here lets the drain deliver messages left over from the teardown while the
        // processor and folders still exist.
        ~SavePresetFixture() override
        {
            window.reset();
            messagepump::drain();
        }

        // Replaces any window already open, so a test can call it again for another manager or for
        // a fresh form. The tests pass 2 with the preset manager and 3 with the MIDI preset
        // manager.
        void openWindow (mirvak::PresetFileManager& manager, int kind)
        {
            // make_unique would otherwise build the new window while the old one is still alive
            // under the same host.
            window.reset();
            window = std::make_unique<mirvak::SavePresetWindow> (manager, kind, "Test - Save Preset",
                                                                 juce::Colours::lightgrey, &host);
            window->setLookAndFeel (&lookAndFeel);
            // addChildComponent, unlike addAndMakeVisible, leaves the visible flag alone, so the
            // window first appears through setWindowVisible, when it already has its size.
            host.addChildComponent (*window);
            window->setSize (500, 350);
            window->setWindowVisible (true);
            waitForTree();
        }

        // Fetched anew on each call because openWindow destroys the form together with its window.
        // A reference kept from form() or tree() must not be used after another openWindow.
        mirvak::SavePresetComponent& form() { return window->getComponent(); }
        mirvak::PresetsBanksTreeComponent& tree() { return form().getBankTree(); }
        mirvak::PresetFileManager& manager() { return *processor.getPresetManager(); }

        // A failed ASSERT in a helper leaves just the helper. The failure is recorded, but the
        // calling test runs on.
        void waitForTree()
        {
            ASSERT_TRUE (messagepump::until ([&] { return ! tree().isStillScanning(); }));
        }

        /** Selects a bank as a click in the tree would, once the tree has scanned it. */
        void selectBank (const juce::File& folder)
        {
            // Banks are often created after the last scan, so the tree has to look at the disk
            // again before it can select one.
            tree().refresh();
            tree().selectFolder (folder);
            ASSERT_TRUE (messagepump::until ([&] { return tree().getSelectedFolder() == folder; }))
                << folder.getFullPathName();
            // The form is asked as well as the tree, because the tests rely on the form's answer
            // for where a save goes.
            ASSERT_EQ (form().getSelectedBankFolder(), folder);
        }

        /** Text arrives as typing would deliver it: the editor's listeners hear of it a message later. */
        static void type (juce::TextEditor& editor, const juce::String& text)
        {
            editor.setText (text);
            messagepump::drain();
        }

        static void pressReturn (juce::TextEditor& editor)
        {
            // The key goes straight to the editor, so the test does not depend on which component
            // has keyboard focus.
            editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            messagepump::drain();
        }

        /** A click as the button delivers it, which a disabled button ignores. */
        static void click (juce::Button& button)
        {
            // triggerClick just posts a message, so the button's handler runs inside the drain and
            // is finished when this returns.
            button.triggerClick();
            messagepump::drain();
        }

        // The name is used as it stands, so callers pass the name expected after the form has
        // tidied it. A typed "../x" given here would resolve to a path outside the folder.
        static juce::File presetIn (const juce::File& folder, const juce::String& name)
        {
            return folder.getChildFile (name + ".pmpreset");
        }

        /** Every preset file anywhere in the test's folders. */
        juce::Array<juce::File> allPresets() const
        {
            // The search starts at the temporary root and not at the user folder, so a preset that
            // escaped its bank is found too. Folders that carry the extension are not counted.
            return folders.tmp.folder.findChildFiles (juce::File::findFiles, true, "*.pmpreset");
        }

        // First member, so the folders are set up before the processor is built and outlive
        // everything that may still use them.
        IsolatedFolders folders;
        // Declared ahead of the processor and the window, so assertions raised while those are
        // built or destroyed fall within its lifetime.
        JuceAssertionCatcher assertions;
        widgetfixtures::OneParamProcessor processor;
        // Components do not own their look-and-feel, and JUCE asserts when one is deleted while
        // still in use, so it must outlive the window.
        mirvak::PluginWindowsLookAndFeel lookAndFeel;
        juce::Component host;
        std::unique_ptr<mirvak::SavePresetWindow> window;
        juce::File userRoot;
    };
}

TEST_F (SavePresetFixture, OnlyAUsableNameCanBeSaved)
{
    auto& name = form().getNameEditor();
    EXPECT_FALSE (form().getSaveButton().isEnabled());

    type (name, "Warm");
    EXPECT_TRUE (form().getSaveButton().isEnabled());
    type (name, "");
    EXPECT_FALSE (form().getSaveButton().isEnabled());

    // Names that leave nothing once made a file name count as empty, for the button and for Enter.
    for (auto* unusable : { "", "   ", "..", "/", "./.", "\"*?" })
    {
        type (name, unusable);
        EXPECT_FALSE (form().getSaveButton().isEnabled()) << unusable;
        pressReturn (name);
        EXPECT_EQ (form().getMode(), Mode::form) << unusable;
        EXPECT_TRUE (window->isVisible()) << unusable;
    }

    // The name is still the last unusable one, so this click meets a disabled button. The empty
    // list also covers every Enter pressed in the loop above.
    click (form().getSaveButton());
    EXPECT_TRUE (allPresets().isEmpty());

    // Enter saves once the name is usable; cancel closes without saving.
    type (name, "Warm");
    pressReturn (name);
    EXPECT_TRUE (presetIn (userRoot, "Warm").existsAsFile());
    EXPECT_FALSE (window->isVisible());

    // Saving hid the window but did not destroy it, so the same form is shown again for the cancel
    // case.
    window->setWindowVisible (true);
    type (name, "Other");
    click (form().getCancelButton());
    EXPECT_FALSE (window->isVisible());
    EXPECT_FALSE (presetIn (userRoot, "Other").exists());
}

TEST_F (SavePresetFixture, SavesTheStateWithAuthorAndDescriptionIntoTheSelectedBank)
{
    const auto bank = userRoot.getChildFile ("Leads");
    ASSERT_TRUE (bank.createDirectory());
    selectBank (bank);

    // The value the file must hold. It is moved to -12 before loading, so finding 6 again proves
    // that it came from the file.
    processor.gain().setValue (6.0, mirvak::ChangeSource::Restore, nullptr);
    type (form().getNameEditor(), "Warm");
    // Quotes, an ampersand and angle brackets have a meaning in XML. They come back unchanged only
    // if writing escapes them and reading undoes that.
    type (form().getAuthorEditor(), "Ann & \"Bo\" <b>");
    type (form().getDescriptionEditor(), "line one\nline two");
    click (form().getSaveButton());

    const auto file = presetIn (bank, "Warm");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (bank.getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary file left behind
    EXPECT_EQ (manager().getAuthor (file), "Ann & \"Bo\" <b>");
    EXPECT_EQ (manager().getDescription (file), "line one\nline two");
    EXPECT_EQ (manager().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_FALSE (manager().isModified());

    processor.gain().setValue (-12.0, mirvak::ChangeSource::Restore, nullptr);
    ASSERT_TRUE (manager().loadPresetFile (file, nullptr));
    EXPECT_NEAR (processor.gain().getValue(), 6.0, 1.0e-6);

    // The texts stay for the next showing.
    window->setWindowVisible (true);
    EXPECT_EQ (form().getNameEditor().getText(), "Warm");
    EXPECT_EQ (form().getAuthorEditor().getText(), "Ann & \"Bo\" <b>");
}

TEST_F (SavePresetFixture, AnExistingNameIsReplacedOnlyWhenConfirmed)
{
    const auto existing = presetIn (userRoot, "Warm");
    // The old file holds gain 1 and the replacement will hold 5. Before the final load gain is set
    // to 0, so a result of 5 can come from neither the old file nor the live value.
    processor.gain().setValue (1.0, mirvak::ChangeSource::Restore, nullptr);
    ASSERT_TRUE (manager().savePresetToFile (existing));
    // Kept to show after the cancel that not a character of the file has changed.
    const auto before = existing.loadFileAsString();

    processor.gain().setValue (5.0, mirvak::ChangeSource::Restore, nullptr);
    type (form().getNameEditor(), "Warm");
    type (form().getAuthorEditor(), "Bob");
    type (form().getDescriptionEditor(), "brighter");
    // The question depends on the existing file lying in the selected bank, so a different
    // selection would make the rest of the test meaningless.
    ASSERT_EQ (form().getSelectedBankFolder(), userRoot);

    click (form().getSaveButton());
    EXPECT_EQ (form().getMode(), Mode::replaceQuestion);
    EXPECT_EQ (form().getPendingFile(), existing);
    EXPECT_TRUE (window->isVisible());
    // Checked with isShowing, which also takes hidden parents into account, so it holds whether
    // the button itself or a panel around it was hidden.
    EXPECT_FALSE (form().getSaveButton().isShowing());
    EXPECT_TRUE (form().getReplaceButton().isShowing());

    // Cancel: back to the form, nothing written, texts kept.
    click (form().getCancelReplaceButton());
    EXPECT_EQ (form().getMode(), Mode::form);
    EXPECT_EQ (existing.loadFileAsString(), before);
    EXPECT_EQ (form().getNameEditor().getText(), "Warm");
    EXPECT_EQ (form().getAuthorEditor().getText(), "Bob");
    EXPECT_EQ (form().getDescriptionEditor().getText(), "brighter");

    // Hiding the window in the middle of the question: the next showing starts with the form.
    click (form().getSaveButton());
    ASSERT_EQ (form().getMode(), Mode::replaceQuestion);
    // No messages are pumped between hiding, showing and the checks, so the return to the form
    // must happen directly in these calls and not in a later message.
    window->setWindowVisible (false);
    window->setWindowVisible (true);
    EXPECT_EQ (form().getMode(), Mode::form);
    EXPECT_TRUE (form().getSaveButton().isShowing());
    EXPECT_FALSE (form().getReplaceButton().isShowing());

    // The abandoned question leaves no consent behind: Save has to ask again, and the Replace
    // button must be there to click.
    click (form().getSaveButton());
    click (form().getReplaceButton());
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (form().getMode(), Mode::form);
    EXPECT_EQ (manager().getAuthor (existing), "Bob");
    EXPECT_EQ (manager().getDescription (existing), "brighter");
    processor.gain().setValue (0.0, mirvak::ChangeSource::Restore, nullptr);
    ASSERT_TRUE (manager().loadPresetFile (existing, nullptr));
    EXPECT_NEAR (processor.gain().getValue(), 5.0, 1.0e-6);
}

TEST_F (SavePresetFixture, WithoutAnExistingBankNothingIsWrittenAndTheFormExplains)
{
    const auto bank = userRoot.getChildFile ("Gone");
    ASSERT_TRUE (bank.createDirectory());
    selectBank (bank);
    type (form().getNameEditor(), "Warm");
    type (form().getAuthorEditor(), "Ann");

    // The bank was deleted while the window was open.
    ASSERT_TRUE (bank.deleteRecursively());
    // The form still has the bank selected although its folder is gone, so the save itself has to
    // look at the disk.
    click (form().getSaveButton());
    EXPECT_EQ (form().getMode(), Mode::noBank);
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (form().getNoBankOkButton().isShowing());

    click (form().getNoBankOkButton());
    EXPECT_EQ (form().getMode(), Mode::form);
    EXPECT_EQ (form().getNameEditor().getText(), "Warm");
    EXPECT_EQ (form().getAuthorEditor().getText(), "Ann");

    // "new bank..." on a bank that is gone explains the same instead of doing nothing.
    click (form().getAddBankButton());
    EXPECT_EQ (form().getMode(), Mode::noBank);
    EXPECT_FALSE (form().isCreateBankPanelOpen());
    click (form().getNoBankOkButton());

    // The bank disappears between the replace question and the answer: it is not made again.
    const auto other = userRoot.getChildFile ("Other");
    ASSERT_TRUE (other.createDirectory());
    // The content does not matter. The file just has to exist so that "Warm" is taken and Save
    // asks the question.
    ASSERT_TRUE (presetIn (other, "Warm").replaceWithText ("<Test/>"));
    selectBank (other);
    click (form().getSaveButton());
    ASSERT_EQ (form().getMode(), Mode::replaceQuestion);
    // The folder was there when the question was asked, so this fails unless the answer checks for
    // it once more. Writing without that check could bring the deleted bank back.
    ASSERT_TRUE (other.deleteRecursively());
    click (form().getReplaceButton());
    EXPECT_EQ (form().getMode(), Mode::noBank);
    EXPECT_FALSE (other.exists());

    // The whole user folder is gone.
    click (form().getNoBankOkButton());
    // A new window starts with the user folder selected instead of the deleted bank, and with
    // empty texts, so the name is typed again.
    openWindow (manager(), 2);
    type (form().getNameEditor(), "Warm");
    ASSERT_TRUE (userRoot.deleteRecursively());
    click (form().getSaveButton());
    EXPECT_EQ (form().getMode(), Mode::noBank);
    EXPECT_FALSE (userRoot.exists());
    EXPECT_TRUE (allPresets().isEmpty());
}

TEST_F (SavePresetFixture, TypedNamesBecomeOneSafeFileInsideTheBank)
{
    struct Case
    {
        const char* typed;
        const char* saved;
    };

    // Separators are dropped and not followed as paths, then leading dots and outer spaces go:
    // "..\..\y" loses its backslashes to become "....y", then its dots to become "y". The last two
    // names are legal file names that a shell would run as commands, so they must be kept
    // literally.
    const Case cases[] {
        { "../x", "x" },
        { "..\\..\\y", "y" },
        { ".x", "x" },
        { "a/b", "ab" },
        { "  spaced  ", "spaced" },
        { "$(touch p)", "$(touch p)" },
        { "`touch q`", "`touch q`" },
    };

    // A shell started by the test would run "touch p" in the current folder, so a "p" or "q"
    // already there would spoil the check at the end.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    ASSERT_FALSE (cwd.getChildFile ("p").exists());
    ASSERT_FALSE (cwd.getChildFile ("q").exists());

    juce::Array<juce::File> expected;

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        // Each case gets its own bank because some names end up equal. "../x" and ".x" both give
        // "x", and in a shared bank the second would raise the replace question instead of saving.
        const auto bank = userRoot.getChildFile ("bank" + juce::String (i));
        ASSERT_TRUE (bank.createDirectory());
        // The previous round's save closed the window.
        window->setWindowVisible (true);
        selectBank (bank);
        type (form().getNameEditor(), cases[i].typed);
        click (form().getSaveButton());

        const auto file = presetIn (bank, cases[i].saved);
        EXPECT_TRUE (file.existsAsFile()) << cases[i].typed;
        EXPECT_FALSE (window->isVisible()) << cases[i].typed;
        expected.add (file);
    }

    // Nothing landed anywhere else, and nothing ran.
    auto found = allPresets();
    // findChildFiles promises no order, so both lists are sorted before they are compared.
    found.sort();
    expected.sort();
    EXPECT_EQ (found, expected);

    // "bank5" and "bank6" belong to the two command-like names, counted from zero in the table.
    // They are searched in case a command ran inside the bank.
    for (const auto& folder : { cwd, userRoot, userRoot.getChildFile ("bank5"), userRoot.getChildFile ("bank6") })
    {
        EXPECT_FALSE (folder.getChildFile ("p").exists()) << folder.getFullPathName();
        EXPECT_FALSE (folder.getChildFile ("q").exists()) << folder.getFullPathName();
    }

    // Names that make the same file are one name: "a:b" asks about the "ab" saved from "a/b".
    window->setWindowVisible (true);
    // "bank3" is where "a/b" was saved as "ab".
    selectBank (userRoot.getChildFile ("bank3"));
    type (form().getNameEditor(), "a:b");
    click (form().getSaveButton());
    EXPECT_EQ (form().getMode(), Mode::replaceQuestion);
    EXPECT_EQ (form().getPendingFile(), presetIn (userRoot.getChildFile ("bank3"), "ab"));
}

TEST_F (SavePresetFixture, ANewBankGetsACleanNameInsideTheSelectedBankAndTakesTheSave)
{
    const auto parent = userRoot.getChildFile ("Synths");
    ASSERT_TRUE (parent.createDirectory());
    // This file does two jobs: it is the one child the counts below expect, and it blocks the bank
    // name "Taken".
    ASSERT_TRUE (parent.getChildFile ("Taken").replaceWithText ("a file, not a bank"));
    selectBank (parent);
    auto& panel = form().getCreateBankPanel();

    // Unusable names create nothing; Enter then only closes the panel.
    for (auto* unusable : { "", "  ", "../", ":/\\" })
    {
        click (form().getAddBankButton());
        ASSERT_TRUE (form().isCreateBankPanelOpen());
        type (panel.getNameEditor(), unusable);
        EXPECT_FALSE (panel.getCreateButton().isEnabled()) << unusable;
        // Create is disabled here, but Enter reaches the panel by another way, so it has to refuse
        // the name on its own.
        pressReturn (panel.getNameEditor());
        EXPECT_FALSE (form().isCreateBankPanelOpen()) << unusable;
        EXPECT_EQ (parent.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << unusable;
    }

    // A name taken by a file: nothing is made and the selection stays.
    click (form().getAddBankButton());
    type (panel.getNameEditor(), "Taken");
    click (panel.getCreateButton());
    EXPECT_FALSE (form().isCreateBankPanelOpen());
    EXPECT_TRUE (parent.getChildFile ("Taken").existsAsFile());
    EXPECT_EQ (form().getSelectedBankFolder(), parent);

    // Slashes and colons are removed: one folder, inside the selected bank, selected.
    click (form().getAddBankButton());
    EXPECT_EQ (panel.getNameEditor().getText(), ""); // emptied on opening
    // Trimmed and without the slash and colon this gives "PadsSoftDark". Had the slash been taken
    // as a path, a folder "Pads" would have appeared, which is checked below.
    type (panel.getNameEditor(), " Pads/Soft:Dark ");
    EXPECT_TRUE (panel.getCreateButton().isEnabled());
    click (panel.getCreateButton());

    const auto created = parent.getChildFile ("PadsSoftDark");
    EXPECT_TRUE (created.isDirectory());
    EXPECT_FALSE (parent.getChildFile ("Pads").exists());
    EXPECT_FALSE (form().isCreateBankPanelOpen());
    EXPECT_EQ (form().getSelectedBankFolder(), created);

    // Saving right away goes into it, whether or not the tree has caught up yet.
    type (form().getNameEditor(), "Init");
    click (form().getSaveButton());
    EXPECT_TRUE (presetIn (created, "Init").existsAsFile());
    // The form named the new bank as selected straight after Create. The tree may need a rescan
    // first, so its selection is awaited and not read at once.
    EXPECT_TRUE (messagepump::until ([&] { return tree().getSelectedFolder() == created; }));
}

TEST_F (SavePresetFixture, AFailedSaveKeepsTheWindowOpenAndSaysWhy)
{
    // Checks the failure page and then leaves it, so the form is ready for the next attempt.
    // Callers must have "Warm" and "Ann" in the form, as the texts are expected to survive the
    // failure.
    auto expectFailure = [&] (const juce::String& reason)
    {
        EXPECT_EQ (form().getMode(), Mode::saveFailed);
        EXPECT_TRUE (window->isVisible());
        EXPECT_TRUE (form().getSaveFailedLabel().isShowing());
        EXPECT_EQ (form().getSaveFailedReasonLabel().getText(), reason);
        // "Ann" is in the form by now, so an empty author shows that a failed save did not pass
        // the form's texts on to the manager.
        EXPECT_EQ (manager().getCurrentAuthor(), ""); // the current preset keeps its own

        click (form().getSaveFailedOkButton());
        EXPECT_EQ (form().getMode(), Mode::form);
        EXPECT_EQ (form().getNameEditor().getText(), "Warm");
        EXPECT_EQ (form().getAuthorEditor().getText(), "Ann");
    };

    // A folder of the preset's name is in the way (a failure that holds for root as well).
    const auto bank = userRoot.getChildFile ("Blocked");
    const auto inTheWay = presetIn (bank, "Warm");
    // create() also makes the missing parent folders, so this one call builds the bank, a folder
    // with the preset's file name, and a file inside it.
    ASSERT_TRUE (inTheWay.getChildFile ("keep").create().wasOk());
    selectBank (bank);
    type (form().getNameEditor(), "Warm");
    type (form().getAuthorEditor(), "Ann");
    click (form().getSaveButton());
    expectFailure ("A folder of this name is in the way.");
    // Replacing a folder as if it were an old preset would have destroyed this file.
    EXPECT_TRUE (inTheWay.getChildFile ("keep").existsAsFile());

    // A read-only bank; permissions do not stop root.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not stop writes";

    const auto readOnly = userRoot.getChildFile ("ReadOnly");
    ASSERT_TRUE (readOnly.createDirectory());
    selectBank (readOnly);
    // Mode 0555 allows listing and entering but not writing. It is set after the selection, so the
    // tree has already found the bank.
    ASSERT_EQ (chmod (readOnly.getFullPathName().toRawUTF8(), 0555), 0);
    click (form().getSaveButton());
    // Write access comes back before any check, so the folder can be removed afterwards whatever
    // the checks find.
    chmod (readOnly.getFullPathName().toRawUTF8(), 0755);
    EXPECT_EQ (readOnly.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    expectFailure ("The bank folder is read-only.");
}

TEST_F (SavePresetFixture, TheMidiWindowSavesMidiPresetsIntoTheUserMidiFolders)
{
    auto& midiManager = *processor.getMidiPresetManager();
    openWindow (midiManager, 3);
    const auto midiRoot = processor.getUserMidiPresetFolder();
    EXPECT_EQ (tree().getRoot(), midiRoot);
    EXPECT_EQ (form().getSelectedBankFolder(), midiRoot);

    // The mapping is the state under test: it is saved, removed and then expected back from the
    // file as controller 74.
    processor.getMidiMapper().mapController (74, "gain");
    type (form().getNameEditor(), "Knobs");
    click (form().getSaveButton());

    const auto file = midiRoot.getChildFile ("Knobs" + midiManager.getExtension());
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (midiManager.isValidPresetFile (file));
    // The list covers all temporary folders, so this also shows that no second file was written
    // among the ordinary presets.
    EXPECT_EQ (allPresets(), juce::Array<juce::File> { file });

    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByName ("MIDIMAPPING"), nullptr);
    // A MIDI preset carries the controller mapping without parameter values, so the file has no
    // section for them.
    EXPECT_EQ (xml->getChildByName ("PARAMS"), nullptr);

    processor.getMidiMapper().unmapParameter ("gain");
    ASSERT_TRUE (midiManager.loadPresetFile (file, nullptr));
    EXPECT_EQ (processor.getMidiMapper().getControllerFor ("gain"), 74);
}

TEST_F (SavePresetFixture, PicturesForReview)
{
    // Renders the window in each state for a person to look at: GROLT_PICTURES_DIR=folder.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("GROLT_PICTURES_DIR", {});

    if (folder.isEmpty())
        GTEST_SKIP() << "set GROLT_PICTURES_DIR to write the pictures";

    ASSERT_TRUE (userRoot.getChildFile ("Leads").createDirectory());
    // With "Warm" already in the bank, Save leads to the replace question, which is one of the
    // states to be pictured.
    ASSERT_TRUE (presetIn (userRoot, "Warm").replaceWithText ("<Test/>"));
    tree().refresh();
    waitForTree();
    type (form().getNameEditor(), "Warm");
    type (form().getAuthorEditor(), "Ann");
    type (form().getDescriptionEditor(), "A short description\non two lines");

    // The create-bank panel slides: the picture waits until it has reached its place.
    auto panelInPlace = [&]
    {
        using Methods = mirvak::SavePresetComponent::MirvakLookAndFeelMethods;
        // Stands in when the form's look-and-feel does not implement these methods, so there is a
        // height to compare with either way.
        Methods defaults;
        auto* methods = dynamic_cast<Methods*> (&form().getLookAndFeel());
        const int openHeight = (methods != nullptr ? methods : &defaults)->getCreateBankPanelHeight();
        const int height = form().isCreateBankPanelOpen() ? openHeight : 0;
        // The panel sits at the bottom edge. In a form 300 high with a panel height of 60 it rests
        // at y 240 when open, and at y 300 with no height when closed.
        const juce::Rectangle<int> place (0, form().getHeight() - height, form().getWidth(), height);
        return form().getCreateBankPanel().getBounds() == place;
    };

    auto save = [&] (const juce::String& name)
    {
        EXPECT_TRUE (messagepump::until (panelInPlace)) << name;
        const auto image = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        juce::File file (juce::File (folder).getChildFile ("save-preset-" + name + ".png"));
        // FileOutputStream appends to an existing file, so a picture from an earlier run would
        // stay in front of the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    };

    for (const auto size : { juce::Point<int> (240, 200), juce::Point<int> (500, 350), juce::Point<int> (1000, 1000) })
    {
        const auto tag = juce::String (size.x) + "x" + juce::String (size.y);
        window->setSize (size.x, size.y);
        // Each size starts from the plain form, and the round below closes the panel and cancels
        // the question, so no state carries over and "Warm" is not overwritten.
        form().showForm();
        save ("form-" + tag);
        click (form().getAddBankButton());
        type (form().getCreateBankPanel().getNameEditor(), "Pads");
        save ("new-bank-" + tag);
        form().closeCreateBankPanel();
        click (form().getSaveButton());
        save ("replace-" + tag);
        click (form().getCancelReplaceButton());
    }
}
