/*
 * Builds a tab for each bank root and one for recent presets, and keeps them in step with the
 * preset manager through its notifications. The filter text goes from the box in the tab bar
 * through applyFilter to every table. A delete request from a table passes through
 * askToDeletePreset, waits in pendingDelete, and reaches the manager only once the dialog is
 * answered. bankTabs and tabFolders share one index, while factoryTab, userTab and the others hold
 * tab bar indexes, which can differ from it. The filter controls must exist before the first tab
 * is added, because adding a tab lays out the bar.
 */
#include "PresetsBrowserTabbedComponent.h"
#include "../../state/PresetFileManager.h"
#include "../core/FrameworkLookAndFeelMethods.h"
#include "../core/MirvakColourIds.h"
#include "../icons/FrameworkIcons.h"

#include <algorithm>

namespace mirvak
{

namespace
{
    constexpr int deleteWindowWidth = 320, deleteWindowHeight = 130;

    // Makes a new drawable for each colour, owned by the caller. DrawableButton copies the images
    // it is given, so the constructor can drop its three icons after setImages.
    std::unique_ptr<juce::Drawable> iconIn (juce::Colour colour)
    {
        auto icon = std::make_unique<juce::DrawablePath>();
        icon->setPath (FrameworkIcons::deleteIcon());
        icon->setFill (colour);
        return icon;
    }

    /** The component's look and feel when it is a framework one, nullptr for a foreign one. */
    juce::LookAndFeel* frameworkLookAndFeelOf (const juce::Component& component)
    {
        // find serves only as the test; what is returned is the component's effective look and
        // feel. A null result passed to setLookAndFeel removes an earlier setting instead of
        // keeping it.
        return FrameworkLookAndFeelMethods::find (component) != nullptr ? &component.getLookAndFeel() : nullptr;
    }
}

//==============================================================================
PresetsBrowserTabbedComponent::FilterLayout
    PresetsBrowserTabbedComponent::MirvakLookAndFeelMethods::layoutPresetsBrowserTabs (PresetsBrowserTabbedComponent& browser)
{
    // The right edge of the tab content; a browser without a recent tab uses its own.
    const auto& recent = browser.getRecentComponent();
    // The recent component has no width until it has been laid out as the current tab, so the
    // browser's own width stands in until then.
    const int right = recent.getWidth() > 0 ? recent.getRight() : browser.getWidth();
    auto& tabs = browser.getTabbedButtonBar();
    int tabsRight = 0;

    // Takes the furthest right edge of all the tab buttons, and stays 0 for an empty bar.
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (auto* tab = tabs.getTabButton (i))
            tabsRight = std::max (tabsRight, tab->getRight());

    const auto& label = browser.getFilterLabel();
    constexpr int editorWidth = 100, buttonRoom = 20, gap = 4;
    // Leaves 2 pixels above and below in a low bar: a depth of 30 gives the full 20, a depth of 22
    // gives 18.
    const int height = std::min (20, tabs.getHeight() - 4);
    const int labelWidth = std::max (50, label.getFont().getStringWidth (label.getText()) +
                                             label.getBorderSize().getLeftAndRight() + 2);
    // What is left between the tabs and the clear button. With right at 600 and the tabs ending at
    // 300, room is 600 - 20 - 300 - 4 = 276, so a label 50 wide and the 100 wide box fit: the box
    // starts at 480 and the label at 430.
    const int room = right - buttonRoom - tabsRight - gap;
    FilterLayout layout;
    layout.deleteFilterButton = { right - 17, 2 + (height - 16) / 2, 16, 16 };

    if (room >= labelWidth + editorWidth)
    {
        layout.filterEditor = { right - buttonRoom - editorWidth, 2, editorWidth, height };
        layout.filterLabel = juce::Rectangle<int> (layout.filterEditor.getX() - labelWidth, 2, labelWidth, height);
        // textWhenEmpty stays blank here, so resized also wipes the word left in the box by an
        // earlier narrow layout.
        layout.textWhenEmptyColour = juce::Colours::transparentBlack;
        return layout;
    }

    // Beside the tabs of a narrow browser there is no room for the label: its word goes into the
    // empty box instead, and the box takes what is left, up to its usual width.
    const int width = juce::jlimit (0, editorWidth, room);
    // With right at 400 and the tabs ending at 330, room is 46 and the box starts at 334, just
    // past the gap. When the tabs already reach too far, room is negative and the width is held at
    // 0.
    layout.filterEditor = { right - buttonRoom - width, 2, width, height };
    // Drops the colon the constructor put after the word. A text without a colon is kept whole.
    layout.textWhenEmpty = label.getText().upToLastOccurrenceOf (":", false, false).trim();
    layout.textWhenEmptyColour = label.findColour (juce::Label::textColourId).withMultipliedAlpha (0.6f);
    return layout;
}

//==============================================================================
PresetsBrowserTabbedComponent::PresetsBrowserTabbedComponent (PresetFileManager& m, int kindToUse, int mask)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop),
      manager (m),
      kind (kindToUse),
      tabMask (mask),
      recentComponent (m),
      deleteDialog ({}, TRANS ("cancel"), TRANS ("delete"))
{
    // These controls come before any tab: addTab calls resized, which uses all three without a
    // null check.
    filterLabel = std::make_unique<juce::Label> ("filter label", TRANS ("Filter") + ":");
    filterLabel->setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (*filterLabel);

    filterEditor = std::make_unique<juce::TextEditor>();
    filterEditor->addListener (this);
    addAndMakeVisible (*filterEditor);

    deleteFilterButton = std::make_unique<juce::DrawableButton> ("deleteFilterButton", juce::DrawableButton::ImageFitted);
    const auto normal = iconIn (juce::Colours::grey);
    const auto over = iconIn (juce::Colours::darkgrey);
    const auto down = iconIn (juce::Colours::grey.brighter (0.4f));
    deleteFilterButton->setImages (normal.get(), over.get(), down.get());
    deleteFilterButton->addListener (this);
    addAndMakeVisible (*deleteFilterButton);

    // The order of these blocks fixes the order of the tabs. An index is the tab's actual
    // position, not its bit: a mask of 9 gives factory 0 and recent 1, and the other two stay at
    // -1.
    if ((tabMask & factoryTabBit) != 0)
        factoryTab = addBankTab (manager.getFactoryFolder(), TRANS ("factory"));

    if ((tabMask & designersTabBit) != 0)
        designersTab = addBankTab (manager.getDesignersFolder(), TRANS ("designers"));

    // Only the first user folder gets a tab. An empty list yields an empty File, which addBankTab
    // turns down, leaving userTab at -1.
    if ((tabMask & userTabBit) != 0)
        userTab = addBankTab (manager.getUserFolders().getFirst(), TRANS ("user"));

    if ((tabMask & recentTabBit) != 0)
    {
        // Read before addTab, when the number of tabs is the index the new one will get. The false
        // passed below keeps the tab bar from deleting recentComponent, which is a member.
        recentTab = getNumTabs();
        addTab (TRANS ("recent"), juce::Colours::lightgrey, &recentComponent, false);
    }

    recentComponent.getTable().onDeleteRequested = [this] (const juce::File& file) { askToDeletePreset (file); };

    // The question lives in a window inside the browser, which disables the rest of the browser
    // while it asks. It is made once and hidden after each answer.
    deleteDialog.setSize (deleteWindowWidth, deleteWindowHeight - NonModalTopWindow::titleBarHeight);
    deleteDialog.addListener (this);
    deleteWindow = std::make_unique<NonModalTopWindow> (TRANS ("Delete Preset"), juce::Colours::lightgrey,
                                                        &deleteDialog, this, false, false, this);
    deleteWindow->setSize (deleteWindowWidth, deleteWindowHeight);
    deleteWindow->addCloseListener (this);
    // Added without being made visible; askToDeletePreset shows it.
    addChildComponent (*deleteWindow);

    manager.addListener (this);
    recentComponent.getTable().getModel().addListener (this);
    // Runs after all the indexes are known, because addBankTab gives each new tab the factory
    // colour, whichever family it belongs to.
    refreshColours();
}

PresetsBrowserTabbedComponent::~PresetsBrowserTabbedComponent()
{
    manager.removeListener (this);
    recentComponent.getTable().getModel().removeListener (this);
    filterEditor->removeListener (this);
    deleteFilterButton->removeListener (this);

    deleteWindow->removeCloseListener (this);
    deleteDialog.removeListener (this);
    deleteWindow.reset(); // before the dialog it shows

    recentComponent.getTable().onDeleteRequested = nullptr;
    recentComponent.setLookAndFeel (nullptr);

    for (auto* tab : bankTabs)
    {
        tab->getTable().onDeleteRequested = nullptr;
        tab->setLookAndFeel (nullptr);
    }

    // The tabs go while this component is whole; each bank tree stops its scanning thread first.
    clearTabs();
    // The tabs were added as not owned, so clearTabs only lets go of them and this deletes them.
    bankTabs.clear();
}

//==============================================================================
int PresetsBrowserTabbedComponent::addBankTab (const juce::File& folder, const juce::String& name)
{
    // Folders are compared by full path as text. Nothing has been changed yet when a folder is
    // turned down.
    if (folder == juce::File() || tabFolders.contains (folder.getFullPathName()))
        return -1;

    // Grows together with bankTabs, so that one index serves both; setBankTabFolder relies on it.
    tabFolders.add (folder.getFullPathName());
    tabNames.add (name);

    auto* tab = bankTabs.add (std::make_unique<PresetsBrowserComponent> (manager, kind));
    tab->setUndoManager (undoManager);
    tab->getTable().onDeleteRequested = [this] (const juce::File& file) { askToDeletePreset (file); };

    // Set by hand because a tab that is not in front has no parent to inherit from.
    if (auto* lf = frameworkLookAndFeelOf (*this))
        tab->setLookAndFeel (lf);

    tab->setBankFolder (folder);

    // A tab added while a filter is active starts out filtered like the others.
    if (filterText.isNotEmpty())
        tab->setFilterText (filterText);

    const int index = getNumTabs();
    addTab (name, findColour (mirvak::ColourIds::presetsFactoryTabBackground), tab, false);
    return index;
}

// Null for the recent tab, whose content is of another type, and for an index of -1 or past the
// end, so callers can pass a family's index without checking that its tab exists.
PresetsBrowserComponent* PresetsBrowserTabbedComponent::getBankTab (int tabIndex) const
{
    auto* tab = dynamic_cast<PresetsBrowserComponent*> (getTabContentComponent (tabIndex));
    return bankTabs.contains (tab) ? tab : nullptr;
}

int PresetsBrowserTabbedComponent::tabIndexOf (const juce::Component* content) const
{
    for (int i = 0; i < getNumTabs(); ++i)
        if (getTabContentComponent (i) == content)
            return i;

    return -1;
}

void PresetsBrowserTabbedComponent::setUndoManager (juce::UndoManager* undoManagerToUse)
{
    // Kept so that addBankTab can hand it to tabs added later.
    undoManager = undoManagerToUse;
    recentComponent.getTable().setUndoManager (undoManager);

    for (auto* tab : bankTabs)
        tab->setUndoManager (undoManager);
}

//==============================================================================
void PresetsBrowserTabbedComponent::applyFilter (const juce::String& text)
{
    filterText = text;
    recentComponent.getTable().setFilterText (text);

    for (auto* tab : bankTabs)
        tab->setFilterText (text); // and selects its current preset's row again
}

void PresetsBrowserTabbedComponent::buttonClicked (juce::Button* button)
{
    if (button == deleteFilterButton.get())
    {
        // The editor's own change message would clear the tables a message later; this is now.
        filterEditor->setText ({}, false);
        applyFilter ({});
    }
}

void PresetsBrowserTabbedComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == filterEditor.get())
        applyFilter (editor.getText());
}

//==============================================================================
void PresetsBrowserTabbedComponent::askToDeletePreset (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return;

    // Held until the dialog is answered or closed. A new request before then replaces the file
    // along with the question.
    pendingDelete = file;
    // The name is put in after translation, so the text looked up is the same for every preset.
    deleteDialog.setQuestion (
        TRANS ("Delete the preset \"PRESETNAME\"?").replace ("PRESETNAME", file.getFileNameWithoutExtension()));
    deleteWindow->setWindowVisible (true);
}

void PresetsBrowserTabbedComponent::confirmDialogAnswered (ConfirmDialogComponent*, bool firstButtonClicked)
{
    // The member is emptied before the manager is called, so a second answer finds no file and
    // deletes nothing.
    const auto file = pendingDelete;
    pendingDelete = juce::File();
    deleteWindow->setWindowVisible (false);

    // The first button is "cancel".
    if (! firstButtonClicked && file != juce::File())
        manager.deletePreset (file);
}

void PresetsBrowserTabbedComponent::nonModalWindowClosed (NonModalTopWindow*)
{
    pendingDelete = juce::File(); // closed without an answer: nothing is deleted
}

//==============================================================================
void PresetsBrowserTabbedComponent::refreshBankTabsHolding (const juce::File& file)
{
    // isAChildOf accepts any depth below the root, so a preset in a nested folder still finds its
    // bank.
    for (auto* tab : bankTabs)
        if (file.isAChildOf (tab->getBankFolder()))
            tab->refreshTree(); // the tab reloads its file list itself, as a listener of the manager
}

void PresetsBrowserTabbedComponent::presetSaved (PresetFileManager*, const juce::File& file, const juce::String&)
{
    refreshBankTabsHolding (file);
}

void PresetsBrowserTabbedComponent::presetLoaded (PresetFileManager*, const juce::File& file, const juce::String&)
{
    // Stored as a path because presetMouseExited looks it up among the manager's recent paths.
    currentPresetFile = file.getFullPathName();
    showInRecentInfo (file);

    // A load made while the recent tab is in front leaves the user there, with the bank tabs'
    // folders untouched.
    if (recentTab >= 0 && getCurrentTabIndex() == recentTab)
        return;

    for (auto* tab : bankTabs)
    {
        if (! file.isAChildOf (tab->getBankFolder()))
            continue;

        auto& tree = tab->getTree();

        // A selected folder above the file is kept, since its list includes sub-folders: with Pads
        // selected, loading Pads/Soft/a changes nothing in the tree.
        if (! file.isAChildOf (tree.getSelectedFolder()))
            tree.selectFolder (file.getParentDirectory()); // the tab's list follows at once

        // Comes after the folder change, because the row can be selected only once the list holds
        // the file.
        tab->getTable().selectFile (file);
        setCurrentTabIndex (tabIndexOf (tab));
    }
}

void PresetsBrowserTabbedComponent::setBankTabFolder (int tabIndex, const juce::File& folder)
{
    auto* tab = getBankTab (tabIndex);

    // A missing tab, an empty folder or one that is not on disk leaves the present bank showing.
    if (tab == nullptr || folder == juce::File() || ! folder.isDirectory())
        return;

    // Not the same as tabIndex in general: a bank tab added after the recent one, at tab 4, is
    // number 3 in bankTabs.
    const int index = bankTabs.indexOf (tab);

    if (tabFolders[index] == folder.getFullPathName())
        return; // a rescan announces the same folders again

    tabFolders.set (index, folder.getFullPathName());
    tab->setBankFolder (folder);
}

void PresetsBrowserTabbedComponent::factoryFolderChanged (PresetFileManager*, const juce::File& folder)
{
    setBankTabFolder (factoryTab, folder);
}

void PresetsBrowserTabbedComponent::designersFolderChanged (PresetFileManager*, const juce::File& folder)
{
    setBankTabFolder (designersTab, folder);
}

void PresetsBrowserTabbedComponent::userFoldersChanged (PresetFileManager*, const juce::Array<juce::File>& folders)
{
    // As in the constructor, only the first folder counts. An empty list gives an empty File,
    // which is ignored, so the tab keeps its old folder.
    setBankTabFolder (userTab, folders.getFirst());
}

void PresetsBrowserTabbedComponent::presetNameChanged (PresetFileManager*, const juce::File& oldFile, const juce::File&)
{
    refreshBankTabsHolding (oldFile);
    recentComponent.getTable().updateContent();
}

void PresetsBrowserTabbedComponent::presetDeleted (PresetFileManager*, const juce::File& file, const juce::String&)
{
    refreshBankTabsHolding (file);
    recentComponent.getTable().updateContent();
}

void PresetsBrowserTabbedComponent::recentPresetsChanged (PresetFileManager*, const juce::StringArray&)
{
    auto& table = recentComponent.getTable();
    table.updateContent();

    // The list changed, so the selection goes to the top row; an empty table has none to select.
    if (table.getModel().getNumRows() > 0)
        table.getListBox().selectRow (0);
}

//==============================================================================
void PresetsBrowserTabbedComponent::showInRecentInfo (const juce::File& file)
{
    recentComponent.getInfo().showPreset (file, manager.getAuthor (file), manager.getDescription (file));
}

void PresetsBrowserTabbedComponent::presetSelected (PresetsTable*, const juce::File& file)
{
    showInRecentInfo (file);
}

void PresetsBrowserTabbedComponent::presetMouseEntered (const juce::MouseEvent&, PresetsTable*, const juce::File& file)
{
    showInRecentInfo (file);
}

void PresetsBrowserTabbedComponent::presetMouseExited (const juce::MouseEvent&, PresetsTable*, const juce::File&)
{
    // With the mouse gone, the panel returns to the loaded preset, but only while that preset is
    // among the recent ones. Its path came from getFullPathName, so it needs no checking again.
    if (currentPresetFile.isNotEmpty() && manager.getRecentPresets().contains (currentPresetFile))
        showInRecentInfo (juce::File::createFileWithoutCheckingPath (currentPresetFile));
    else
        recentComponent.getInfo().clear();
}

//==============================================================================
void PresetsBrowserTabbedComponent::currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName)
{
    // A tab brought forward by a load comes to the front: a question being asked stays above it.
    if (deleteWindow != nullptr && deleteWindow->isVisible())
        deleteWindow->toFront (false);

    // Also reached while the constructor adds the first tab, before deleteWindow exists, hence the
    // null test above.
    listeners.call ([this, newCurrentTabIndex, &newCurrentTabName] (PresetsBrowserTabbedComponentListener* l)
                    { l->browserTabChanged (this, newCurrentTabIndex, newCurrentTabName); });
}

PresetsBrowserTabbedComponent::MirvakLookAndFeelMethods& PresetsBrowserTabbedComponent::methods()
{
    if (auto* lf = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
        return *lf;

    // One shared instance serves every browser whose look and feel lacks these methods.
    static MirvakLookAndFeelMethods defaults;
    return defaults;
}

void PresetsBrowserTabbedComponent::lookAndFeelChanged()
{
    juce::TabbedComponent::lookAndFeelChanged();

    // Only the current tab is a child; the others would not hear of the look and feel, and would
    // ask the default one for the framework's colours. A foreign look and feel is not handed on.
    auto* lf = frameworkLookAndFeelOf (*this);
    // A null here clears a framework look and feel handed on earlier.
    recentComponent.setLookAndFeel (lf);

    for (auto* tab : bankTabs)
        tab->setLookAndFeel (lf);

    refreshColours();
    // The new look and feel may place the filter controls differently, so the layout is asked for
    // again.
    resized();
}

void PresetsBrowserTabbedComponent::colourChanged()
{
    refreshColours();
}

void PresetsBrowserTabbedComponent::refreshColours()
{
    for (int i = 0; i < getNumTabs(); ++i)
    {
        // A family without a tab has index -1, which never equals i. Designers tabs and any added
        // later take the factory colour.
        const int id = i == userTab     ? mirvak::ColourIds::presetsUserTabBackground
                       : i == recentTab ? mirvak::ColourIds::presetsRecentTabBackground
                                        : mirvak::ColourIds::presetsFactoryTabBackground;
        setTabBackgroundColour (i, findColour (id));
    }

    filterLabel->setColour (juce::Label::textColourId, findColour (juce::Label::textColourId).brighter (0.4f));
}

void PresetsBrowserTabbedComponent::resized()
{
    // In a low browser the tabs would take a quarter of the height.
    const int depth = getHeight() < lowHeight ? lowTabDepth : tabDepth;

    // The nested call finds the depth already right and does the layout, so this goes one level
    // deep. A height of 199 gives depth 22, and 200 gives 30.
    if (getTabBarDepth() != depth)
    {
        setTabBarDepth (depth); // which calls resized() again, at the new depth
        return;
    }

    // Must come first: the layout below reads the tab buttons' edges, the bar's height and the
    // recent component's bounds.
    juce::TabbedComponent::resized();
    const auto layout = methods().layoutPresetsBrowserTabs (*this);
    deleteFilterButton->setBounds (layout.deleteFilterButton);
    filterEditor->setBounds (layout.filterEditor);

    if (layout.filterLabel.has_value())
        filterLabel->setBounds (*layout.filterLabel);

    // Without a place the label keeps its old bounds and is only hidden.
    filterLabel->setVisible (layout.filterLabel.has_value());
    filterEditor->setTextToShowWhenEmpty (layout.textWhenEmpty, layout.textWhenEmptyColour);
}

} // namespace mirvak
