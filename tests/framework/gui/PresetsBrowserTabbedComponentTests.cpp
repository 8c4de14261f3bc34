// The presets browser on real bank folders in a temporary tree: its tabs, bank trees and tables
// on the (virtual) desktop, driven by mouse events through the window's peer where the user would
// click. JUCE assertions fail the tests.

#include "support/TestEditor.h"
#include "WidgetFixtures.h"

#include "framework/gui/lookandfeel/MirvakLookAndFeel.h"
#include "framework/gui/presets/PresetsBrowserTabbedComponent.h"
#include "framework/base/PlatformFolders.h"
#include "framework/state/PresetFileManager.h"
#include "support/TestProcessor.h"
#include "support/SyntheticMouse.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace mirvak;

namespace
{
    /** A preset the manager accepts, with a gain value and, when given, an author and description. */
    juce::File writePreset (const juce::File& folder, const juce::String& name, double gain,
                            const juce::String& author = {}, const juce::String& description = {})
    {
        folder.createDirectory();
        juce::XmlElement root ("Test");

        if (author.isNotEmpty())
            root.setAttribute ("author", author);

        if (description.isNotEmpty())
            root.setAttribute ("description", description);

        root.createNewChildElement ("PARAMS")->setAttribute ("gain", gain);
        const auto file = folder.getChildFile (name + ".pmpreset");
        EXPECT_TRUE (root.writeTo (file)) << file.getFullPathName();
        return file;
    }

    /** 5,000 presets in 50 banks of 100, each bank also holding 10 folders of 5 empty folders: a
        tree that takes a while to scan. Written without temporary files, to be quick. */
    void writeBigBank (const juce::File& root)
    {
        for (int b = 0; b < 50; ++b)
        {
            const auto bank = root.getChildFile ("Bank " + juce::String (b));
            bank.createDirectory();

            for (int p = 0; p < 100; ++p)
            {
                juce::FileOutputStream out (bank.getChildFile ("Preset " + juce::String (p) + ".pmpreset"));
                out.writeText ("<Test><PARAMS gain=\"" + juce::String (p % 10) + "\"/></Test>", false, false, nullptr);
            }

            for (int g = 0; g < 10; ++g)
                for (int part = 0; part < 5; ++part)
                    bank.getChildFile ("Group " + juce::String (g)).getChildFile ("Part " + juce::String (part)).createDirectory();
        }
    }

    juce::StringArray pathsOf (std::initializer_list<juce::File> files)
    {
        juce::StringArray paths;

        for (const auto& f : files)
            paths.add (f.getFullPathName());

        paths.sort (false);
        return paths;
    }

    juce::StringArray sorted (juce::StringArray list)
    {
        list.sort (false);
        return list;
    }

    juce::StringArray foldersShownBy (PresetsBanksTreeComponent& tree)
    {
        juce::StringArray shown;
        auto& view = tree.getTree();

        for (int i = 0; i < view.getNumRowsInTree(); ++i)
            shown.add (view.getItemOnRow (i)->getUniqueName());

        shown.sort (false);
        return shown;
    }

    /** Waits until the tree shows these folders and lists nothing more. Not listing alone is no
        sign of the tree having caught up: JUCE's lists drop their loading flag before they post
        what they found. */
    bool waitForTree (PresetsBanksTreeComponent& tree, const juce::StringArray& folders)
    {
        return messagepump::until ([&] { return ! tree.isStillScanning() && foldersShownBy (tree) == folders; }, 20000);
    }

    /** Captures what would be started instead of starting it, for as long as it lives. */
    struct CapturedLaunches
    {
        CapturedLaunches()
        {
            PlatformFolders::setLauncher (
                [this] (const juce::StringArray& arguments)
                {
                    launched.add (arguments);
                    return true;
                });
        }

        ~CapturedLaunches() { PlatformFolders::setLauncher ({}); }

        juce::Array<juce::StringArray> launched;
    };

    struct BrowserFixture : ::testing::Test
    {
        static constexpr int allTabs = PresetsBrowserTabbedComponent::factoryTabBit |
                                       PresetsBrowserTabbedComponent::userTabBit |
                                       PresetsBrowserTabbedComponent::recentTabBit;
        static constexpr int userAndRecent =
            PresetsBrowserTabbedComponent::userTabBit | PresetsBrowserTabbedComponent::recentTabBit;

        BrowserFixture()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
            processor.initialise();
        }

        ~BrowserFixture() override
        {
            browser.reset();
            messagepump::drain();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        PresetFileManager& presets() { return *processor.getPresetManager(); }

        /** The browser on the desktop, once the presets are written (the manager lists them first).
            The first tab of the mask is in front. */
        /** Shows a browser; with settle, after everything posted so far has run (a big tree may
            then be listed entirely). */
        PresetsBrowserTabbedComponent& open (int tabMask, bool settle = true)
        {
            presets().rescan();
            browser = std::make_unique<PresetsBrowserTabbedComponent> (presets(), 2, tabMask);
            browser->setUndoManager (&processor.getUndoManager());
            browser->setBounds (0, 0, 800, 500);
            browser->addToDesktop (0);
            browser->setVisible (true);

            if (settle)
                messagepump::drain();

            return *browser;
        }

        PresetsBrowserComponent& userTab() { return *browser->getBankTab (browser->getUserTabIndex()); }
        PresetsBrowserComponent& factoryTab() { return *browser->getBankTab (browser->getFactoryTabIndex()); }

        static juce::StringArray rowsOf (PresetsTable& table) { return sorted (table.getModel().getRows()); }

        /** The name cell of a file's row (scrolled into view), or null. */
        static PresetsTableModel::PresetsTableLabel* nameCell (PresetsTable& table, const juce::File& file)
        {
            const int row = table.getModel().getRowOf (file);

            if (row < 0)
                return nullptr;

            table.getListBox().scrollToEnsureRowIsOnscreen (row);
            return dynamic_cast<PresetsTableModel::PresetsTableLabel*> (
                table.getListBox().getCellComponent (PresetsTableModel::nameColumn, row));
        }

        /** A mouse event as the window system would deliver it, in the browser's coordinates. */
        void mouse (juce::Point<float> position, juce::ModifierKeys mods) { pointer.send (*browser, position, mods); }

        juce::Point<float> centreOf (juce::Component& c) { return SyntheticMouse::centreOf (*browser, c); }

        void click (juce::Component& c)
        {
            const auto at = centreOf (c);
            mouse (at, {});
            mouse (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
            mouse (at, {});
        }

        IsolatedFolders folders; // first: the processor finds its preset folders through them
        JuceAssertionCatcher assertions;
        MirvakLookAndFeel lookAndFeel; // outlives the browser
        widgetfixtures::OneParamProcessor processor;
        std::unique_ptr<PresetsBrowserTabbedComponent> browser;
        SyntheticMouse pointer;
    };
}

//==============================================================================
TEST_F (BrowserFixture, NestedBanksListThePresetsOfTheSelectedFolderAndBelow)
{
    const auto user = folders.userPresets();
    const auto top = writePreset (user, "Top", 1);
    const auto one = writePreset (user.getChildFile ("Bass"), "Sub One", 2);
    const auto two = writePreset (user.getChildFile ("Bass"), "Sub Two", 3);
    const auto deep = writePreset (user.getChildFile ("Bass/Deep"), "Deepest", 4);
    const auto saw = writePreset (user.getChildFile ("Lead"), "Saw", 5);

    // Neither a text file, a hidden preset nor a hidden (version control) folder is a bank's.
    user.getChildFile ("Lead/notes.txt").replaceWithText ("not a preset");
    writePreset (user.getChildFile ("Lead"), ".Hidden", 6);
    writePreset (user.getChildFile (".git"), "Tracked", 7);

    open (userAndRecent);
    auto& tab = userTab();
    auto& tree = tab.getTree();
    const auto bankFolders =
        pathsOf ({ user, user.getChildFile ("Bass"), user.getChildFile ("Bass/Deep"), user.getChildFile ("Lead") });
    EXPECT_TRUE (waitForTree (tree, bankFolders)) << "still listing: " << tree.isStillScanning();
    EXPECT_EQ (foldersShownBy (tree), bankFolders);

    struct Case
    {
        juce::File folder;
        juce::StringArray presets;
    };

    const Case cases[] = { { user, pathsOf ({ top, one, two, deep, saw }) },
                           { user.getChildFile ("Bass"), pathsOf ({ one, two, deep }) },
                           { user.getChildFile ("Bass/Deep"), pathsOf ({ deep }) },
                           { user.getChildFile ("Lead"), pathsOf ({ saw }) } };

    for (const auto& c : cases)
    {
        tree.selectFolder (c.folder);
        EXPECT_EQ (tree.getSelectedFolder(), c.folder);
        EXPECT_EQ (rowsOf (tab.getTable()), c.presets) << c.folder.getFullPathName();
        EXPECT_TRUE (messagepump::until ([&] { return tree.getTree().getSelectedFile() == c.folder; }))
            << c.folder.getFullPathName();
    }

    // Clicking a folder in the tree lists it too.
    tree.selectFolder (user);
    ASSERT_TRUE (messagepump::until ([&] { return tree.getTree().getSelectedFile() == user; }));
    juce::TreeViewItem* leadItem = nullptr;

    for (int i = 0; i < tree.getTree().getNumRowsInTree(); ++i)
        if (tree.getTree().getItemOnRow (i)->getUniqueName() == user.getChildFile ("Lead").getFullPathName())
            leadItem = tree.getTree().getItemOnRow (i);

    ASSERT_NE (leadItem, nullptr);
    const auto at = browser->getLocalPoint (&tree.getTree(), leadItem->getItemPosition (true).getCentre()).toFloat();
    mouse (at, {});
    mouse (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    mouse (at, {});
    EXPECT_EQ (tree.getSelectedFolder(), user.getChildFile ("Lead"));
    EXPECT_EQ (rowsOf (tab.getTable()), pathsOf ({ saw }));
}

TEST_F (BrowserFixture, TheFilterIgnoresCaseEverywhereAndItsButtonBringsEveryRowBack)
{
    const auto user = folders.userPresets();
    const auto byName = writePreset (user.getChildFile ("Leads"), "BASSline", 1);
    const auto byBank = writePreset (user.getChildFile ("Bass"), "Round", 2);
    const auto neither = writePreset (user.getChildFile ("Leads"), "Saw", 3);

    open (userAndRecent);

    for (const auto& f : { neither, byBank, byName })
        ASSERT_TRUE (presets().loadPresetFile (f, nullptr));

    auto& bank = userTab().getTable();
    auto& recent = browser->getRecentComponent().getTable();
    const auto everything = pathsOf ({ byName, byBank, neither });
    ASSERT_EQ (rowsOf (bank), everything);
    ASSERT_EQ (rowsOf (recent), everything);

    // Typed into the filter box: the editor's change message narrows every table.
    browser->getFilterEditor().setText ("bAsS", true);
    ASSERT_TRUE (messagepump::until ([&] { return bank.getModel().getNumRows() == 2; }));

    for (auto* table : { &bank, &recent })
        EXPECT_EQ (rowsOf (*table), pathsOf ({ byName, byBank }));

    // The current preset keeps its row selected when it passes the filter.
    EXPECT_EQ (bank.getModel().getFile (bank.getListBox().getSelectedRow()), byName);

    browser->getDeleteFilterButton().triggerClick();
    ASSERT_TRUE (messagepump::until ([&] { return bank.getModel().getNumRows() == 3; }));
    EXPECT_TRUE (browser->getFilterEditor().isEmpty());

    for (auto* table : { &bank, &recent })
        EXPECT_EQ (rowsOf (*table), everything);
}

TEST_F (BrowserFixture, AClickLoadsThePresetAsOneUndoStepAndTheMouseShowsItsInformation)
{
    const auto user = folders.userPresets();
    const auto warm = writePreset (user, "Warm", -6, "Ana", "soft and low");
    const auto bright = writePreset (user, "Bright", 3, "Bo", "harsh");

    open (userAndRecent);
    auto& table = userTab().getTable();
    auto& info = userTab().getInfo();
    auto& undo = processor.getUndoManager();
    undo.clearUndoHistory();

    auto* warmCell = nameCell (table, warm);
    ASSERT_NE (warmCell, nullptr);
    click (*warmCell);
    EXPECT_EQ (processor.gain().getValue(), -6.0);
    EXPECT_EQ (presets().getCurrentPresetPath(), warm.getFullPathName());
    EXPECT_EQ (table.getModel().getFile (table.getListBox().getSelectedRow()), warm);

    // Hovering another row shows its information; leaving the table shows the current preset's.
    auto* brightCell = nameCell (table, bright);
    ASSERT_NE (brightCell, nullptr);
    mouse (centreOf (*brightCell), {});
    EXPECT_EQ (info.getPresetName(), "Bright");
    EXPECT_EQ (info.getBankName(), user.getFileName());
    EXPECT_EQ (info.getAuthor(), "Bo");
    EXPECT_EQ (info.getDescription(), "harsh");
    EXPECT_EQ (table.getModel().getHighlightedRow(), table.getModel().getRowOf (bright));

    mouse ({ 2.0f, 2.0f }, {});
    EXPECT_EQ (info.getPresetName(), "Warm");
    EXPECT_EQ (info.getAuthor(), "Ana");
    EXPECT_EQ (table.getModel().getHighlightedRow(), -1);

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (processor.gain().getValue(), 0.0);
    EXPECT_FALSE (undo.canUndo()); // the load was one step
}

TEST_F (BrowserFixture, FactoryPresetsCanNeitherBeRenamedNorDeleted)
{
    const auto stock = writePreset (folders.factoryPresets(), "Stock", 1);
    const auto mine = writePreset (folders.userPresets(), "Mine", 2);

    open (allTabs);

    struct Case
    {
        int tabIndex;
        juce::File file;
        bool usersOwn;
    };

    const Case cases[] = { { browser->getFactoryTabIndex(), stock, false }, { browser->getUserTabIndex(), mine, true } };

    for (const auto& c : cases)
    {
        browser->setCurrentTabIndex (c.tabIndex);
        auto& table = browser->getBankTab (c.tabIndex)->getTable();
        std::map<int, bool> enabled;
        juce::String lastText;

        const auto menu = table.createContextMenu (c.file);

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            if (it.getItem().isSeparator)
                continue;

            enabled[it.getItem().itemID] = it.getItem().isEnabled;
            lastText = it.getItem().text;
        }

        const std::map<int, bool> expected { { PresetsTable::renameItem, c.usersOwn },
                                             { PresetsTable::deleteItem, c.usersOwn },
                                             { PresetsTable::setDefaultItem, true },
                                             { PresetsTable::showInFileManagerItem, true } };
        EXPECT_EQ (enabled, expected) << c.file.getFileName();
        EXPECT_EQ (lastText, "Show in file manager");

        auto* cell = nameCell (table, c.file);
        ASSERT_NE (cell, nullptr);
        EXPECT_EQ (cell->isEditableOnDoubleClick(), c.usersOwn) << c.file.getFileName();
    }

    // A right click on a row opens that menu where the mouse is.
    browser->setCurrentTabIndex (browser->getUserTabIndex());
    auto* cell = nameCell (userTab().getTable(), mine);
    ASSERT_NE (cell, nullptr);
    const auto at = centreOf (*cell);
    mouse (at, {});
    mouse (at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    mouse (at, {});
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    messagepump::drain();
    EXPECT_EQ (processor.gain().getValue(), 0.0); // a right click loads nothing

    // Even asked directly, nothing happens to a factory preset.
    factoryTab().getTable().handleContextMenuResult (PresetsTable::deleteItem, stock);
    EXPECT_FALSE (browser->getDeleteWindow().isVisible());
    EXPECT_FALSE (presets().renamePreset (stock, "Other"));
    EXPECT_TRUE (stock.existsAsFile());
}

TEST_F (BrowserFixture, RenamingInPlaceKeepsTheFileInItsBankAndTheCellShowsTheRealName)
{
    const auto user = folders.userPresets();
    const auto bank = user.getChildFile ("Mine");
    writePreset (bank, "Other", 9);

    struct Case
    {
        const char* original;
        const char* typed;
        const char* result; // the file's name afterwards
    };

    // The manager refuses a name that is taken or leaves nothing usable, and makes any other typed
    // text one legal, visible file name in the same folder.
    const Case cases[] = { { "A", "Renamed", "Renamed" },
                           { "B", "Other", "B" },
                           { "C", " ... ", "C" },
                           { "D", "../Escaped", "Escaped" },
                           { "E", ".Hidden", "Hidden" } };

    for (const auto& c : cases)
        writePreset (bank, c.original, 1);

    open (userAndRecent);
    auto& tab = userTab();
    tab.getTree().selectFolder (bank);
    auto& table = tab.getTable();

    for (const auto& c : cases)
    {
        const auto file = bank.getChildFile (juce::String (c.original) + ".pmpreset");
        auto* cell = nameCell (table, file);
        ASSERT_NE (cell, nullptr) << c.original;

        // Double-click opens the editor; Return commits it.
        cell->showEditor();
        ASSERT_NE (cell->getCurrentTextEditor(), nullptr);
        cell->getCurrentTextEditor()->setText (c.typed, false);
        cell->hideEditor (false);

        const auto result = bank.getChildFile (juce::String (c.result) + ".pmpreset");
        EXPECT_TRUE (result.existsAsFile()) << c.typed;
        EXPECT_EQ (file.existsAsFile(), file == result) << c.typed;

        auto* shown = nameCell (table, result);
        ASSERT_NE (shown, nullptr) << c.typed;
        EXPECT_EQ (shown->getText(), c.result) << c.typed;
    }

    EXPECT_TRUE (bank.getChildFile ("Other.pmpreset").loadFileAsString().contains ("gain=\"9")); // untouched
    EXPECT_FALSE (user.getChildFile ("Escaped.pmpreset").exists());
    EXPECT_EQ (table.getModel().getNumRows(), 6);
}

TEST_F (BrowserFixture, DeletingAsksFirstAndOnlyTheDeleteAnswerMovesThePresetToTheTrash)
{
    const auto doomed = writePreset (folders.userPresets(), "Doomed", 1);
    open (userAndRecent);
    auto& table = userTab().getTable();
    auto& window = browser->getDeleteWindow();
    auto& dialog = browser->getDeleteDialog();

    for (const bool confirm : { false, true })
    {
        table.handleContextMenuResult (PresetsTable::deleteItem, doomed);
        ASSERT_TRUE (window.isVisible());
        EXPECT_TRUE (dialog.getQuestion().contains ("Doomed"));
        EXPECT_EQ (dialog.getFirstButton().getButtonText(), "cancel");
        EXPECT_EQ (dialog.getSecondButton().getButtonText(), "delete");
        EXPECT_FALSE (browser->getTabbedButtonBar().isEnabled()); // the rest of the browser waits
        EXPECT_TRUE (doomed.existsAsFile());

        (confirm ? dialog.getSecondButton() : dialog.getFirstButton()).triggerClick();
        ASSERT_TRUE (messagepump::until ([&] { return ! window.isVisible(); }));
        EXPECT_TRUE (browser->getTabbedButtonBar().isEnabled());
        EXPECT_EQ (doomed.existsAsFile(), ! confirm);
    }

    EXPECT_TRUE (folders.trashFiles().getChildFile ("Doomed.pmpreset").existsAsFile());
    EXPECT_TRUE (folders.tmp.file ("data/Trash/info/Doomed.pmpreset.trashinfo").existsAsFile());
    EXPECT_FALSE (userTab().getBankFiles().contains (doomed.getFullPathName()));
}

TEST_F (BrowserFixture, TheDefaultIsStoredAndTheFileManagerGetsTheFolderAsOneArgument)
{
    // A bank named like a shell command, and a preset named with quotes and backticks.
    const auto odd = folders.userPresets().getChildFile ("$(touch p)");
    const auto preset = writePreset (odd, "Quote\"d `touch q`", 1);
    open (userAndRecent);
    auto& table = userTab().getTable();

    table.handleContextMenuResult (PresetsTable::setDefaultItem, preset);
    EXPECT_EQ (presets().getDefaultPreset(), preset.getFullPathName());

    CapturedLaunches launches;
    table.handleContextMenuResult (PresetsTable::showInFileManagerItem, preset);
    ASSERT_EQ (launches.launched.size(), 1);
    EXPECT_EQ (launches.launched[0], juce::StringArray ("xdg-open", odd.getFullPathName()));

    for (const auto& place : { juce::File::getCurrentWorkingDirectory(), odd, folders.userPresets() })
    {
        EXPECT_FALSE (place.getChildFile ("p").exists()) << place.getFullPathName();
        EXPECT_FALSE (place.getChildFile ("q").exists()) << place.getFullPathName();
    }
}

TEST_F (BrowserFixture, ALinkCycleInsideABankNeitherHangsTheTreeNorTheScan)
{
    const auto user = folders.userPresets();
    const auto inside = writePreset (user.getChildFile ("Loop"), "Inside", 1);
    const auto top = writePreset (user, "Top", 2);

    // Three ways back up: followed blindly, every level of the walk would branch three ways.
    ASSERT_TRUE (juce::File::createSymbolicLink (user.getChildFile ("Loop/up"), "..", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (user.getChildFile ("Loop/self"), ".", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (user.getChildFile ("root"), user.getFullPathName(), false));

    presets().rescan();
    EXPECT_EQ (sorted (presets().getUserPresets()), pathsOf ({ inside, top })); // each once
    EXPECT_TRUE (presets().folderHasPresets (user));

    open (userAndRecent);
    auto& tree = userTab().getTree();
    const auto bankFolders = pathsOf ({ user, user.getChildFile ("Loop") });
    EXPECT_TRUE (waitForTree (tree, bankFolders)) << "still listing: " << tree.isStillScanning();
    EXPECT_EQ (foldersShownBy (tree), bankFolders);
    EXPECT_EQ (rowsOf (userTab().getTable()), pathsOf ({ inside, top }));
}

TEST_F (BrowserFixture, LoadingFromElsewhereBringsThePresetsBankTabForward)
{
    const auto stock = writePreset (folders.factoryPresets(), "Stock", 1);
    const auto deep = writePreset (folders.userPresets().getChildFile ("Mine/Deeper"), "Deep", 2);
    const auto other = folders.userPresets().getChildFile ("Other");
    writePreset (other, "Else", 3);

    open (allTabs);
    ASSERT_EQ (browser->getCurrentTabIndex(), browser->getFactoryTabIndex());
    userTab().getTree().selectFolder (other);

    // As the header's presets menu loads one.
    ASSERT_TRUE (presets().loadPresetFile (deep, &processor.getUndoManager()));
    EXPECT_EQ (browser->getCurrentTabIndex(), browser->getUserTabIndex());
    auto& tab = userTab();
    EXPECT_EQ (tab.getTree().getSelectedFolder(), deep.getParentDirectory());
    EXPECT_EQ (tab.getTable().getModel().getFile (tab.getTable().getListBox().getSelectedRow()), deep);
    EXPECT_TRUE (
        messagepump::until ([&] { return tab.getTree().getTree().getSelectedFile() == deep.getParentDirectory(); }));
    EXPECT_EQ (tab.getInfo().getPresetName(), "Deep");

    // A folder that already has a tab gets no second one.
    EXPECT_EQ (browser->addBankTab (folders.userPresets(), "again"), -1);
    EXPECT_EQ (browser->getNumTabs(), 3);

    // The recent tab, once in front, stays there.
    browser->setCurrentTabIndex (browser->getRecentTabIndex());
    ASSERT_TRUE (presets().loadPresetFile (stock, nullptr));
    EXPECT_EQ (browser->getCurrentTabIndex(), browser->getRecentTabIndex());
    EXPECT_EQ (browser->getRecentComponent().getInfo().getPresetName(), "Stock");
}

TEST_F (BrowserFixture, ABrowserOnFiveThousandPresetsCanCloseWhileItsTreeIsStillScanning)
{
    writeBigBank (folders.userPresets());

    for (int round = 0; round < 3; ++round)
    {
        open (userAndRecent, false);
        auto& tree = userTab().getTree();
        EXPECT_EQ (userTab().getTable().getModel().getNumRows(), 5000);

        // Closed while the folders are being listed: part of the tree is there, not all of it
        // (3,051 folders arrive one folder's list at a time).
        ASSERT_TRUE (messagepump::until ([&] { return tree.getTree().getNumRowsInTree() > 100; }));
        browser.reset();
        messagepump::drain();
    }
}

//==============================================================================
namespace
{
    /** The test editor with a presets browser over its panel, as the editor's windows hold one. */
    struct BrowserEditor : TestEditor
    {
        explicit BrowserEditor (TestProcessor& p)
            : TestEditor (p),
              browser (*p.getPresetManager(), 2,
                       PresetsBrowserTabbedComponent::userTabBit | PresetsBrowserTabbedComponent::recentTabBit)
        {
            addAndMakeVisible (browser);
            browser.setBounds (getLocalBounds().reduced (10));
        }

        ~BrowserEditor() override
        {
            shutdown();
            removeChildComponent (&browser);
        }

        PresetsBrowserTabbedComponent browser;
    };
}

TEST (PresetsBrowserInTheEditor, ClosingTheEditorWhileABigBankIsScannedIsClean)
{
    IsolatedFolders folders;
    JuceAssertionCatcher assertions;
    writeBigBank (folders.userPresets());

    TestProcessor processor (TestProcessor::SettingsAccess::none);
    processor.getSettings().setValue ("checkVersionOnStartup", "0");
    processor.initialise();

    for (int round = 0; round < 3; ++round)
    {
        auto editor = std::make_unique<BrowserEditor> (processor);
        editor->initialiseEditor();
        editor->addToDesktop (0);
        editor->setVisible (true);

        auto* tab = editor->browser.getBankTab (editor->browser.getUserTabIndex());
        ASSERT_NE (tab, nullptr);
        EXPECT_EQ (tab->getTable().getModel().getNumRows(), 5000);

        // The table loads into the processor's undo history through the editor around it.
        EXPECT_EQ (tab->getTable().getUndoManager(), &processor.getUndoManager());

        auto& tree = tab->getTree();
        ASSERT_TRUE (messagepump::until ([&] { return tree.getTree().getNumRowsInTree() > 100; }));
        editor.reset();
        messagepump::drain();
    }
}
