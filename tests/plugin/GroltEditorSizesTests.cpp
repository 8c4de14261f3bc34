// Grolt's editor at the sizes it takes, from the smallest to the largest: every window keeps its
// controls inside itself, apart from each other and out from under the resize corner; the freezer
// reaches every row; the header's name follows the flat style's size; no text of the editor is
// drawn under 9 pixels at the size it opens at, in any language; the period grid is dark.

#include "framework/gui/bars/PluginFooterComponent.h"
#include "framework/gui/bars/PluginHeaderComponent.h"
#include "framework/gui/editor/PluginWindows.h"
#include "framework/gui/presets/PresetsBrowserTabbedComponent.h"
#include "framework/gui/presets/PresetsFreezerComponent.h"
#include "framework/gui/presets/SavePresetWindow.h"
#include "framework/gui/windows/NonModalTopWindow.h"
#include "framework/gui/windows/UpdateChangeLogComponent.h"
#include "framework/services/LocalisedStringsManager.h"
#include "plugin/GroltProcessor.h"
#include "plugin/editor/GroltEditor.h"
#include "plugin/editor/GroltMainComponent.h"
#include "support/DrawnText.h"
#include "support/EditorTicks.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

namespace
{
    // An aggregate, so a test can hand resize() a brace pair such as { defaultWidth, defaultHeight
    // } without naming the type.
    struct Size
    {
        int width, height;
    };

    // The smallest size in use, two between, the largest at the editor's ratio.
    constexpr Size sizes[] = { { 356, 150 }, { 500, 211 }, { 750, 316 }, { 1000, 422 } };

    // Gives "500x211". The text goes into failure messages and also into a preset's file name
    // further down, so it must stay free of characters a file name cannot hold.
    juce::String sizeName (Size size) { return juce::String (size.width) + "x" + juce::String (size.height); }

    // Searches depth first and stops at the first tree still at work. The component passed in is
    // tested before its children, so it may itself be a tree. Hidden trees count too, as
    // visibility is not asked.
    bool isAnyTreeScanning (juce::Component& component)
    {
        if (auto* tree = dynamic_cast<mirvak::PresetsBanksTreeComponent*> (&component); tree != nullptr && tree->isStillScanning())
            return true;

        for (auto* child : component.getChildren())
            if (isAnyTreeScanning (*child))
                return true;

        return false;
    }

    /** Something a person reads or operates. The kinds that scroll or hold parts of their own
        (text boxes, trees, lists, combo boxes) count as one control, their insides not. */
    bool isControl (juce::Component& c)
    {
        // A label is judged by its text alone: an empty one draws nothing to read, so it may lie
        // under another control without being reported.
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            return label->getText().isNotEmpty();

        return dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::TextEditor*> (&c) != nullptr ||
               dynamic_cast<juce::TreeView*> (&c) != nullptr || dynamic_cast<juce::ListBox*> (&c) != nullptr ||
               dynamic_cast<juce::ComboBox*> (&c) != nullptr || dynamic_cast<juce::Slider*> (&c) != nullptr;
    }

    // Tells collectControls() where to stop descending. These are the kinds isControl() accepts,
    // less the label: a label is counted and its children are walked as well, such as the text box
    // JUCE puts in a label while it is edited.
    bool holdsItsParts (juce::Component& c)
    {
        return dynamic_cast<juce::TextEditor*> (&c) != nullptr || dynamic_cast<juce::TreeView*> (&c) != nullptr ||
               dynamic_cast<juce::ListBox*> (&c) != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr ||
               dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::Slider*> (&c) != nullptr;
    }

    // Climbs from the component to the root and asks nothing of the root's own parents. A
    // component that is not under the root runs out of parents and gives false.
    bool isShowingWithin (juce::Component& root, juce::Component& c)
    {
        for (auto* p = &c; p != nullptr; p = p->getParentComponent())
        {
            // Tested before the root is recognised, so a hidden root gives false as well.
            if (! p->isVisible())
                return false;

            if (p == &root)
                return true;
        }

        return false;
    }

    // Adds the controls below c, not c itself, a parent ahead of its children. An invisible child
    // is skipped with its whole subtree, so nothing on a hidden panel is measured.
    void collectControls (juce::Component& root, juce::Component& c, juce::Array<juce::Component*>& controls)
    {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible())
                continue;

            if (isControl (*child))
                controls.add (child);

            if (! holdsItsParts (*child))
                collectControls (root, *child, controls);
        }
    }

    // Only for failure messages. The text of typeid().name() differs between compilers and may be
    // mangled, so no check should compare it.
    juce::String describe (juce::Component& c)
    {
        auto text = juce::String (typeid (c).name()) + " '" + c.getName() + "'";

        if (auto* button = dynamic_cast<juce::Button*> (&c))
            text << " \"" << button->getButtonText() << "\"";
        else if (auto* label = dynamic_cast<juce::Label*> (&c))
            text << " \"" << label->getText() << "\"";

        return text;
    }

    // Holds one processor and its editor for a test. The constructor opens them in English, so a
    // test body starts with a live editor; calling open() again replaces both. Pointers and
    // references taken from the editor or the processor are dead after that and must be fetched
    // anew.
    struct SizesFixture : ::testing::Test
    {
        SizesFixture() { open ("en"); }

        // Runs before the members are destroyed, so the processor and editor are gone while the
        // folders and the locale are still in place.
        ~SizesFixture() override { close(); }

        void open (const juce::String& language)
        {
            // Assigning a new processor over the old one would build the new before destroying the
            // old. Closing first keeps the two from existing together. On the first call both
            // pointers are null and this only drains the messages.
            close();
            processor = std::make_unique<GroltProcessor>();
            // The setting and the language go in before initialise() and before the editor is
            // created, so both start out with them.
            processor->getSettings().setValue ("checkVersionOnStartup", "0");
            processor->getLocalisedStringsManager().setLanguage (language);
            processor->initialise();
            // JUCE leaves the ownership of the returned editor to the caller, so the unique_ptr
            // takes it. The processor keeps a plain pointer to it until editorBeingDeleted() is
            // called.
            editor.reset (dynamic_cast<GroltEditor*> (processor->createEditorIfNeeded()));
            // Gives the editor a native window. Without one, JUCE's isShowing() is false for the
            // editor and all it holds, and the tests ask that of the footer's buttons.
            editor->addToDesktop (0);
            editor->setVisible (true);
            settle();
        }

        void close()
        {
            if (editor != nullptr)
            {
                // JUCE wants the processor told before its editor is deleted, as it would
                // otherwise keep a pointer to a dead editor. The editor then goes before the
                // processor it refers to.
                processor->editorBeingDeleted (editor.get());
                editor.reset();
            }

            processor.reset();
            // Delivers the messages still queued after the teardown, so they are not left for the
            // next editor's run.
            messagepump::drain();
        }

        // ASSERT_ macros need a function returning void and cannot stand in a constructor, so the
        // wait has a method of its own that open() can call from there. A failure leaves this
        // method only; the caller goes on.
        void settle() { ASSERT_TRUE (editorticks::waitFor (*editor)) << "the editor stopped ticking"; }

        void resize (Size size)
        {
            editor->setSize (size.width, size.height);
            // Read back because the checks that follow name this size in their messages: if the
            // editor settled on another one, they would report on a size that was not tested.
            ASSERT_EQ (editor->getWidth(), size.width);
            ASSERT_EQ (editor->getHeight(), size.height);
        }

        mirvak::PluginWindows& windows() { return editor->getWindows(); }

        /** Shows one window alone, centred, its trees scanned. */
        void show (mirvak::NonModalTopWindow& window)
        {
            // The wanted window is hidden along with the rest, so show() closes and reopens a
            // window that is already up. The replace question's second attempt goes through this.
            for (auto* other : windows().getAllWindows())
                other->setWindowVisible (false);

            window.setWindowVisible (true);
            ASSERT_TRUE (messagepump::until ([&] { return ! isAnyTreeScanning (window); }));
            // Handles what the end of the scan may have queued before the caller measures
            // anything.
            messagepump::drain();
        }

        // Controls sit in different parents, each with its own origin. Converting them all to the
        // editor's coordinates is what makes their rectangles comparable with each other, the
        // window and the resize corner.
        juce::Rectangle<int> inEditor (juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); }

        // Looks at the editor's direct children only, so the bounds are already in the editor's
        // coordinates, as those from inEditor() are. With no visible corner the rectangle is
        // empty, and an empty rectangle intersects nothing.
        juce::Rectangle<int> resizeCorner()
        {
            for (auto* child : editor->getChildren())
                if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr && child->isVisible())
                    return child->getBounds();

            return {};
        }

        /** Every control of the area lies wholly inside it, unclipped, of a usable size, apart from
            the others and from the resize corner; the required ones are among them. */
        void expectTidy (juce::Component& area, const juce::String& what, juce::Array<juce::Component*> required)
        {
            juce::Array<juce::Component*> controls;
            collectControls (area, area, controls);
            const auto bounds = inEditor (area);
            const auto corner = resizeCorner();

            EXPECT_TRUE (editor->getLocalBounds().contains (bounds)) << what << ": " << bounds.toString();
            EXPECT_FALSE (bounds.intersects (corner)) << what << " reaches under the resize corner";

            // These must be collected, visible up to the area, and have a visible part equal to
            // their full rectangle. The removal below drops a wholly hidden control without a
            // word, so this list is what catches a control that has vanished. With an empty list,
            // only what shows is judged.
            for (auto* c : required)
                EXPECT_TRUE (controls.contains (c) && isShowingWithin (area, *c) && drawntext::visibleArea (*editor, *c) == inEditor (*c))
                    << what << ": " << describe (*c) << " is not shown whole";

            // What has no visible area at all is hidden (a closed panel, a label kept without
            // bounds); what shows must show whole.
            controls.removeIf ([&] (juce::Component* c) { return drawntext::visibleArea (*editor, *c).isEmpty(); });

            for (auto* c : controls)
            {
                const auto r = inEditor (*c);
                // Equality, not mere overlap: a control that loses one pixel column to its
                // parent's edge fails.
                EXPECT_TRUE (drawntext::visibleArea (*editor, *c) == r)
                    << what << ": " << describe (*c) << " is cut, at " << r.toString();
                EXPECT_GE (r.getHeight(), 8) << what << ": " << describe (*c) << " is squashed, at " << r.toString();
                EXPECT_GE (r.getWidth(), 8) << what << ": " << describe (*c) << " is squashed, at " << r.toString();

                for (auto* other : controls)
                {
                    // Tabs overlap their neighbours by the look and feel's overlap, as tabs do.
                    const bool tabs = dynamic_cast<juce::TabBarButton*> (c) != nullptr &&
                                      dynamic_cast<juce::TabBarButton*> (other) != nullptr;

                    // Comparing the addresses takes each pair once: five controls give 10
                    // comparisons, not 20, and one message per overlap. A parent and its child are
                    // left out, since a child normally lies over its parent.
                    if (other != c && ! tabs && ! c->isParentOf (other) && ! other->isParentOf (c) && c < other)
                    {
                        // Touching is allowed: a button from x 10 to 30 and a neighbour that
                        // starts at 30 share no pixel.
                        EXPECT_FALSE (r.intersects (inEditor (*other)))
                            << what << ": " << describe (*c) << " at " << r.toString() << " overlaps " << describe (*other)
                            << " at " << inEditor (*other).toString();
                    }
                }
            }
        }

        // Members are built in this order, ahead of the constructor's body, so the locale, the
        // folders and the catcher exist before open() creates the first processor, and outlast the
        // last one.
        ScopedLanguage locale { "en_US.UTF-8" };
        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        // Declared before the editor, so that the editor would still be destroyed first if the
        // order in close() did not see to it.
        std::unique_ptr<GroltProcessor> processor;
        std::unique_ptr<GroltEditor> editor;
    };

    /** Factory banks with presets, as an installed plugin has them, and a user bank. */
    void writeBanks (const IsolatedFolders& folders)
    {
        // GROLT_ASSETS_DIR has to be defined by the build. The fixture's constructor has already
        // opened an editor when a test calls this; both callers go on to open() again, so the
        // processors they check start with the banks on disk.
        const auto factory = juce::File (GROLT_ASSETS_DIR).getChildFile ("presets/factory");
        ASSERT_TRUE (factory.copyDirectoryTo (folders.factoryPresets()));
        // A bank inside a bank, so the tree has a nested user folder to show. createDirectory()
        // makes the missing parent as well.
        const auto user = folders.userPresets().getChildFile ("My Drums/Snares");
        ASSERT_TRUE (user.createDirectory());
        // A copy of a factory preset under another name, which gives the user bank a real preset
        // file without writing one by hand.
        ASSERT_TRUE (factory.getChildFile ("Drive and Saturation/Tube Crunch.pmpreset")
                         .copyFileTo (user.getChildFile ("Rimshot Dirt.pmpreset")));
    }
}

// Four languages by four sizes make 16 rounds. The editor is built once per language and then
// resized, so each round leaves its windows as the next one needs to find them.
TEST_F (SizesFixture, EveryWindowKeepsItsControlsInsideApartAndInReachAtEverySizeInEveryLanguage)
{
    writeBanks (folders);

    for (const auto* language : { "en", "fr", "es", "pt" })
    {
        open (language);

        for (const auto size : sizes)
        {
            resize (size);
            // Starts with a space because it is appended to a window's name, as in "browser at
            // 356x150 in fr".
            const auto at = " at " + sizeName (size) + " in " + language;

            auto* browserWindow = windows().getBrowserWindow();
            auto& browser = *windows().getBrowser();
            show (*browserWindow);
            browser.setCurrentTabIndex (browser.getFactoryTabIndex());
            auto& bank = *browser.getBankTab (browser.getFactoryTabIndex());
            // The recent tab's button is required while the factory tab is the one selected, so a
            // tab bar that pushes its last tab out of sight fails here.
            expectTidy (*browserWindow, "browser" + at,
                        { &browser.getFilterEditor(), &browser.getDeleteFilterButton(), &bank.getTree().getTree(),
                          &bank.getTable().getListBox(), browser.getTabbedButtonBar().getTabButton (0),
                          browser.getTabbedButtonBar().getTabButton (browser.getRecentTabIndex()) });

            // The tree is wide enough for its names, the table shows at least two rows, and the
            // panel shows all three of its rows whenever it shows.
            EXPECT_GE (bank.getTree().getWidth(), 110) << at;
            // The limit comes from the table itself, so a change to its rows or header moves this
            // check along with it.
            EXPECT_GE (bank.getTable().getHeight(), mirvak::PresetsTable::getMinimumHeight()) << at;
            EXPECT_TRUE (bank.getInfo().getHeight() >= mirvak::PresetInfoComponent::getIdealHeight() || ! bank.getInfo().isVisible()) << at;

            // With the other tab in front, a different set of controls is visible, so the same
            // window is collected and checked a second time.
            browser.setCurrentTabIndex (browser.getRecentTabIndex());
            expectTidy (*browserWindow, "recent tab" + at, { &browser.getRecentComponent().getTable().getListBox() });

            auto* midiWindow = windows().getMidiBrowserWindow();
            show (*midiWindow);
            expectTidy (*midiWindow, "MIDI browser" + at, { &windows().getMidiBrowser()->getFilterEditor() });

            // Both windows hold the same kind of form, so one list of required controls serves for
            // presets and MIDI presets.
            for (auto* saveWindow : { windows().getSavePresetWindow(), windows().getSaveMidiPresetWindow() })
            {
                auto& form = saveWindow->getComponent();
                show (*saveWindow);
                expectTidy (*saveWindow, saveWindow->getName() + at,
                            { &form.getNameEditor(), &form.getAuthorEditor(), &form.getDescriptionEditor(),
                              &form.getBankTree().getTree(), &form.getSaveButton(), &form.getCancelButton(), &form.getAddBankButton() });
            }

            // The question a second save under the same name asks, its buttons apart from its lines.
            {
                auto* saveWindow = windows().getSavePresetWindow();
                auto& form = saveWindow->getComponent();
                // The size in the name gives each size a file of its own. The language is not in
                // it, so a later language may find the file already there; the first wait then
                // ends at once, which is enough, as the second attempt only needs the file to
                // exist.
                const auto name = "Twice " + sizeName (size);
                const auto file = form.getSelectedBankFolder().getChildFile (name + ".pmpreset");

                // The first attempt writes the file, the second meets it under the same name and
                // brings up the question.
                for (int attempt = 0; attempt < 2; ++attempt)
                {
                    show (*saveWindow);
                    form.getNameEditor().setText (name, true);
                    // JUCE delivers triggerClick() through the message queue, so nothing has been
                    // saved when it returns. The wait below pumps the messages until the result is
                    // there.
                    form.getSaveButton().triggerClick();
                    const auto asked = [&] { return form.getMode() == mirvak::SavePresetComponent::Mode::replaceQuestion; };
                    // Waiting for the file after the first attempt matters: were the second save
                    // to come before it is on disk, there would be nothing to replace and no
                    // question.
                    ASSERT_TRUE (messagepump::until ([&] { return attempt == 0 ? file.existsAsFile() : asked(); })) << at;
                }

                expectTidy (*saveWindow, "the replace question" + at, { &form.getReplaceButton(), &form.getCancelReplaceButton() });
                // This window comes round again at the next size with its name editor and save
                // button required, so the question must not be left up.
                form.showForm();
                saveWindow->setWindowVisible (false);
            }

            auto* freezerWindow = windows().getFreezerWindow();
            auto& freezer = *windows().getFreezer();
            show (*freezerWindow);
            expectTidy (*freezerWindow, "freezer" + at,
                        { &freezer.getList().getListBox(), &freezer.getClearButton(), &freezer.getCloseButton(),
                          &freezer.getSaveDefaultButton(), &freezer.getRecallDefaultButton() });

            // The count is read from the tabs, so an added tab is checked without a change here.
            // No control is required by name; whatever a tab shows must be tidy.
            for (int tab = 0; tab < windows().getAboutTabs()->getNumTabs(); ++tab)
            {
                windows().showAboutWindow (tab);
                messagepump::drain();
                expectTidy (*windows().getAboutWindow(), "About tab " + juce::String (tab) + at, {});
            }

            windows().getAboutWindow()->setWindowVisible (false);

            auto& changeLog = editor->getChangeLog();
            // Sets a text of its own, so the layout is checked with content that does not depend
            // on a real update.
            changeLog.setChangeLogText ("Grolt 1.2.0\n\n- The LFO can follow the host's tempo in dotted and triplet values.");
            editor->showChangeLog (true);
            messagepump::drain();
            expectTidy (changeLog, "change log" + at, { &changeLog.getCloseButton(), &changeLog.getProceedButton() });
            // The log is opened through the editor and not through show(), so it is put away by
            // the same call before the next size.
            editor->showChangeLog (false);
        }
    }
}

// Uses the editor from the constructor, in English and without added banks, as the freezer's rows
// come from its own list model.
TEST_F (SizesFixture, TheFreezerShowsSeveralRowsAndScrollsToTheLastAtEverySize)
{
    for (const auto size : sizes)
    {
        resize (size);
        show (*windows().getFreezerWindow());
        auto& list = windows().getFreezer()->getList();
        auto& box = list.getListBox();
        const int rows = box.getModel()->getNumRows();
        // With three rows or fewer, the last could be in view without any scrolling, and the
        // second half of the test would prove nothing.
        ASSERT_GT (rows, 3);

        auto* viewport = box.getViewport();
        // Measures the viewport and not the list box, since only the viewport's height is there
        // for rows. Rows of 20 pixels would need 60.
        EXPECT_GE (viewport->getViewHeight(), 3 * box.getRowHeight()) << sizeName (size) << ": fewer than three rows show";

        // The last row can be brought into view, whole.
        box.scrollToEnsureRowIsOnscreen (rows - 1);
        messagepump::drain();
        // A JUCE list box keeps components only for rows in or near the view, so the last one can
        // be asked for only after the scroll.
        auto* last = list.getRowComponent (rows - 1);
        ASSERT_NE (last, nullptr) << sizeName (size);
        // Converted to the viewport's own coordinates, where a row cut at the bottom reaches past
        // the local bounds.
        const auto shown = viewport->getLocalArea (last, last->getLocalBounds());
        EXPECT_TRUE (viewport->getLocalBounds().contains (shown)) << sizeName (size) << ": " << shown.toString();
    }
}

TEST_F (SizesFixture, TheHeaderNameTakesTheFlatSizeAndShrinksLongNamesBeforeCuttingThem)
{
    const auto bank = folders.userPresets().getChildFile ("Long Names");
    ASSERT_TRUE (bank.createDirectory());
    // May be held for the whole test because nothing here calls open() again.
    auto& name = editor->getHeader().getPresetNameButton();

    // Saves the current state under the name, then loads that file, so the header takes the name
    // by the same road as for a user's preset. The later sizes save over the same files. A failed
    // assertion leaves only the lambda.
    auto load = [&] (const juce::String& presetName)
    {
        const auto file = bank.getChildFile (presetName + ".pmpreset");
        ASSERT_TRUE (processor->getPresetManager()->savePresetToFile (file)) << presetName;
        ASSERT_TRUE (processor->getPresetManager()->loadPresetFile (file, nullptr)) << presetName;
        // None of the three names starts with another, so the wait cannot end on the text of the
        // preset loaded before.
        ASSERT_TRUE (messagepump::until ([&] { return name.getButtonText().startsWith (presetName); })) << presetName;
    };

    const juce::String shortName ("Pulse"), longName ("Slow Pulsing Grit With Wide Filter"),
        endlessName ("An Extremely Long Preset Name That Cannot Possibly Fit In The Header Bar Of Any Size");

    for (const auto size : sizes)
    {
        resize (size);

        for (const auto& presetName : { shortName, longName, endlessName })
        {
            load (presetName);
            const auto at = presetName + " at " + sizeName (size);

            // The flat style's size for a text that fits the button (0.8 of its height, 8 at
            // least), smaller for a longer one, down to 8 pixels; only then shortened.
            const auto full = std::max (8.0f, 0.8f * (float) name.getHeight());
            // A stricter test than fitting the button: on one 200 pixels wide, only a text of up
            // to 160 counts. As for the size above, a height of 22 gives 17.6, while a height of 9
            // gives 7.2 and is raised to 8.
            const bool fitsWhole = juce::Font (full).getStringWidthFloat (presetName) <= 0.8f * (float) name.getWidth();
            const auto font = name.getNameFont();
            const auto shown = name.getShownText();

            EXPECT_LE (font.getHeight(), full) << at;
            EXPECT_GE (font.getHeight(), 8.0f) << at;

            // Only texts within 0.8 of the width have their size pinned. One between 0.8 and the
            // full width may be drawn at any size from 8 up to the full one, as the two bounds
            // above allow.
            if (fitsWhole)
            {
                EXPECT_FLOAT_EQ (font.getHeight(), full) << at;
            }

            // Ties the two steps together: dots at the end are accepted only once the font has
            // reached its floor, so shrinking must come before cutting.
            if (shown != presetName)
            {
                EXPECT_TRUE (shown.endsWith ("...")) << at << ": " << shown;
                EXPECT_FLOAT_EQ (font.getHeight(), 8.0f) << at << ": cut before it was drawn at 8 pixels";
            }

            // Holds for whichever text is shown, whole or shortened, in the font it is drawn in.
            EXPECT_LE (font.getStringWidthFloat (shown), (float) name.getWidth()) << at;
        }
    }

    // At the size the editor opens at, a short name reads at 17.6 pixels, a long one smaller but
    // whole, and only a name past any bar's width is shortened.
    resize ({ GroltEditor::defaultWidth, GroltEditor::defaultHeight });
    load (shortName);
    // Equals 0.8 of 22, so this also fixes the button's height at the default size. A layout
    // change that alters that height fails here, though the loop above would follow it.
    EXPECT_FLOAT_EQ (name.getNameFont().getHeight(), 17.6f);
    load (longName);
    EXPECT_LT (name.getNameFont().getHeight(), 17.6f);
    EXPECT_EQ (name.getShownText(), longName);
    load (endlessName);
    EXPECT_TRUE (name.getShownText().endsWith ("..."));
}

TEST_F (SizesFixture, NoTextIsDrawnUnderNinePixelsAtTheDefaultSizeInAnyLanguage)
{
    writeBanks (folders);

    for (const auto* language : { "en", "fr", "es", "pt" })
    {
        open (language);
        resize ({ GroltEditor::defaultWidth, GroltEditor::defaultHeight });

        // Takes in the whole editor as it is drawn at that moment, so the header, footer and
        // panels are checked again in each state along with the newly shown part.
        auto expectReadable = [&] (const juce::String& state)
        {
            const auto glyphs = drawntext::record (*editor);
            // Without this, a state that draws no text at all would leave nothing to take the
            // smallest of.
            ASSERT_FALSE (glyphs.empty()) << language << ", " << state;
            const auto smallest = drawntext::smallest (glyphs);
            // The limit applies to size(). The message gives the height and the horizontal scale
            // apart, so a failure tells a small font from a squeezed one.
            EXPECT_GE (smallest.size(), 9.0f) << language << ", " << state << ": " << smallest.component << " draws at "
                                              << smallest.height << " px, squeezed to " << smallest.horizontalScale;
        };

        expectReadable ("the editor");

        // The MIDI button, then the learn mode's stop button in its place.
        processor->setMidiEnabled (true);
        settle();
        // Makes sure that the button is really up; otherwise the glyphs recorded next would be
        // those of a footer without it.
        ASSERT_TRUE (editor->getFooter().getMidiMenuButton().isShowing());
        expectReadable ("MIDI on");

        editor->getFooter().setMidiLearnMode (true);
        settle();
        ASSERT_TRUE (editor->getFooter().getStopLearnButton().isShowing());
        expectReadable ("MIDI learn");
        // Switched off before the windows are gone through, so they are recorded without the learn
        // mode's button in the footer.
        editor->getFooter().setMidiLearnMode (false);

        for (auto* window : windows().getAllWindows())
        {
            show (*window);
            expectReadable (window->getName());
            window->setWindowVisible (false);
        }
    }
}

TEST_F (SizesFixture, TheStopLearnTextFitsBesideTheTooltipLineAtEverySizeInEveryLanguage)
{
    for (const auto* language : { "en", "fr", "es", "pt" })
    {
        open (language);
        processor->setMidiEnabled (true);
        auto& footer = editor->getFooter();
        // Stays on through all the sizes, so the button is laid out again by each resize and not
        // made to appear anew.
        footer.setMidiLearnMode (true);

        for (const auto size : sizes)
        {
            resize (size);
            auto& stop = footer.getStopLearnButton();
            ASSERT_TRUE (stop.isShowing());
            const auto at = juce::String (language) + " at " + sizeName (size);

            // Drawn whole, in the font its look and feel gives it, on one line.
            const auto font = stop.getLookAndFeel().getTextButtonFont (stop, stop.getHeight());
            // Compares the text's natural width, unsqueezed and on one line, with the button. A
            // longer translation therefore fails even if the look and feel could squeeze it in.
            EXPECT_LE (font.getStringWidthFloat (stop.getButtonText()), (float) stop.getWidth()) << at;
            EXPECT_LE (font.getHeight(), (float) stop.getHeight()) << at;

            // Beside the tooltip line and the MIDI switch, not over them.
            for (auto* child : footer.getChildren())
            {
                // The button's siblings share its parent, so their bounds can be compared without
                // any conversion. Hidden ones keep their old bounds and are left out.
                if (child != &stop && child->isVisible())
                {
                    EXPECT_FALSE (child->getBounds().intersects (stop.getBounds())) << at << ": " << describe (*child);
                }
            }
        }

        footer.setMidiLearnMode (false);
    }
}

TEST_F (SizesFixture, ThePeriodGridShowsInTheEditorsDarkColours)
{
    processor->getParamById ("lfoSyncOrFree")->setValue (1.0, mirvak::ChangeSource::Host, nullptr);
    // The value is the option's position counted from zero: the same 19 picks the option expected
    // to be toggled on below.
    processor->getParamById ("lfoSyncedPeriod")->setValue (19.0, mirvak::ChangeSource::Host, nullptr); // 1/4
    settle();

    auto& look = editor->getGroltLookAndFeel();
    const auto background = look.findColour (juce::PopupMenu::backgroundColourId);
    const auto text = look.findColour (juce::PopupMenu::textColourId);
    const auto highlight = look.findColour (juce::PopupMenu::highlightedTextColourId);
    // The colours are checked before any pixel is. The limit of 0.2 is the one used for counting
    // dark pixels, so a lighter theme stops here with a clear cause and not at the picture.
    ASSERT_LT (background.getPerceivedBrightness(), 0.2f); // the editor's own dark menus
    ASSERT_GT (text.getPerceivedBrightness(), background.getPerceivedBrightness() + 0.4f);

    for (const auto size : sizes)
    {
        resize (size);
        auto& display = editor->getMainPanel().getLfoPanel().getPeriodDisplay();
        // The click arrives through the message queue, so the menu is up only after the wait
        // below.
        display.getMainButton().triggerClick();
        ASSERT_TRUE (messagepump::until ([&] { return display.getPopupMenu().isShowingMenu(); })) << sizeName (size);

        // The grid opens inside the editor, wholly, like the editor's other menus.
        const auto& options = display.getPopupMenu().getOptions();
        juce::Component* menuWindow = options[0];

        // Climbs from the first option to the ancestor that is a direct child of the editor, which
        // is the menu's window. Had the grid opened in a window of its own on the desktop, the
        // climb would run out of parents and end at null.
        while (menuWindow != nullptr && menuWindow->getParentComponent() != editor.get())
            menuWindow = menuWindow->getParentComponent();

        ASSERT_NE (menuWindow, nullptr) << sizeName (size) << ": the grid is not inside the editor";
        // The first and the last option are measured to show that neither end of the grid runs
        // past the editor.
        EXPECT_TRUE (editor->getLocalBounds().contains (inEditor (*options.getFirst()))) << sizeName (size);
        EXPECT_TRUE (editor->getLocalBounds().contains (inEditor (*options.getLast()))) << sizeName (size);

        // Its text in the menus' colours, the chosen period in the highlight colour.
        for (int i = 0; i < options.size(); ++i)
        {
            EXPECT_EQ (options[i]->findColour (juce::TextButton::textColourOffId), text) << i;
            EXPECT_EQ (options[i]->findColour (juce::TextButton::textColourOnId), highlight) << i;
            // Checked for each option, so exactly one may be on: a second toggled period fails as
            // surely as a missing one.
            EXPECT_EQ (options[i]->getToggleState(), i == 19) << i;
        }

        // As drawn: a dark background, light text, and the chosen period's text in the highlight.
        const auto picture = menuWindow->createComponentSnapshot (menuWindow->getLocalBounds());
        int dark = 0, light = 0;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto brightness = picture.getPixelAt (x, y).getPerceivedBrightness();
                // Pixels from 0.2 to 0.5 count as neither, which keeps the soft edges of the
                // letters out of both sums.
                dark += brightness < 0.2f ? 1 : 0;
                light += brightness > 0.5f ? 1 : 0;
            }

        // More than half must be dark: a picture of 200 by 100 has 20000 pixels and needs over
        // 10000.
        EXPECT_GT (dark, picture.getWidth() * picture.getHeight() / 2) << sizeName (size) << ": the grid is not dark";
        EXPECT_GT (light, 0) << sizeName (size);

        auto* chosen = options[19];
        // The picture's origin is the menu window's top left corner, so the option's area in that
        // window's coordinates can index the pixels directly.
        const auto chosenArea = menuWindow->getLocalArea (chosen, chosen->getLocalBounds());
        int highlighted = 0;

        for (int y = chosenArea.getY(); y < chosenArea.getBottom(); ++y)
            for (int x = chosenArea.getX(); x < chosenArea.getRight(); ++x)
            {
                const auto pixel = picture.getPixelAt (x, y);
                // A hue alone would not do: JUCE gives a grey pixel a hue of 0, which could pass
                // for a reddish highlight. The saturation limit leaves greys, black and white out.
                highlighted += std::abs (pixel.getHue() - highlight.getHue()) < 0.05f && pixel.getSaturation() > 0.3f ? 1 : 0;
            }

        EXPECT_GT (highlighted, 0) << sizeName (size) << ": the chosen period is not highlighted";

        juce::PopupMenu::dismissAllActiveMenus();
        // The menu has to be gone before the next size, or the wait after the next click would be
        // met by the old grid, laid out for the size before.
        ASSERT_TRUE (messagepump::until ([&] { return ! display.getPopupMenu().isShowingMenu(); }));
    }
}
