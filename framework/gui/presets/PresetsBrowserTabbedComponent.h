#pragma once

#include "../../base/ListenerArray.h"
#include "../../state/PresetFileManagerListener.h"
#include "../windows/ConfirmDialogComponent.h"
#include "../windows/NonModalTopWindow.h"
#include "PresetsBrowserComponent.h"
#include "PresetsTableListener.h"
#include "RecentPresetsTableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace mirvak
{

class PresetFileManager;
class PresetsBrowserTabbedComponent;

/** Told when the presets browser shows another tab. */
class PresetsBrowserTabbedComponentListener
{
public:
    virtual ~PresetsBrowserTabbedComponentListener() = default;
    virtual void browserTabChanged (PresetsBrowserTabbedComponent* browser, int newTabIndex,
                                    const juce::String& newTabName) = 0;
};

/** The presets browser of one preset manager (the presets, or the MIDI presets): a tab per bank
    family ("factory", "designers", "user", each a PresetsBrowserComponent) and a "recent" tab,
    with a filter box in the tab bar that narrows every table at once. Loading a preset from
    anywhere brings its bank's tab forward with its folder and row selected. Deleting a preset
    asks first, in a small window inside the browser that disables the rest of it meanwhile.

    The set of tabs is fixed at construction by tabMask (bit 0 factory, 1 designers, 2 user,
    3 recent); kind picks the tree's folder icons (2 presets, 3 MIDI presets).
*/
class PresetsBrowserTabbedComponent : public juce::TabbedComponent,
                                      public juce::Button::Listener,
                                      public juce::TextEditor::Listener,
                                      public PresetFileManagerListener,
                                      public PresetsTableListener,
                                      private ConfirmDialogComponent::Listener,
                                      private NonModalTopWindow::CloseListener
{
public:
    /** Where the filter controls go in the tab bar. The label shows only where it has a place;
        the box's text when empty stands in for it. */
    struct FilterLayout
    {
        juce::Rectangle<int> filterEditor, deleteFilterButton;
        std::optional<juce::Rectangle<int>> filterLabel;
        juce::String textWhenEmpty;
        juce::Colour textWhenEmptyColour;
    };

    /** Placement of the filter controls in the tab bar; every framework look and feel inherits
        the default, which right-aligns the label, box and clear button, and leaves the label out
        (its word shown in the empty box) where they would run into the tabs. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual FilterLayout layoutPresetsBrowserTabs (PresetsBrowserTabbedComponent&);
    };

    enum TabBits
    {
        factoryTabBit = 1,
        designersTabBit = 2,
        userTabBit = 4,
        recentTabBit = 8
    };

    /** The tab bar's depth, and the lower one of a browser less high than lowHeight. */
    static constexpr int tabDepth = 30, lowTabDepth = 22, lowHeight = 200;

    PresetsBrowserTabbedComponent (PresetFileManager& manager, int kind, int tabMask);
    ~PresetsBrowserTabbedComponent() override;

    /** Adds a tab for a bank family's root folder; -1 (and no tab) for a folder that already has
        one, or none at all. Returns the new tab's index. */
    int addBankTab (const juce::File& folder, const juce::String& name);

    /** The undo history that loads from the tables go into (the processor's). Without one, the
        enclosing plugin editor's processor's is used. */
    void setUndoManager (juce::UndoManager* undoManager);

    /** Narrows every table to the presets whose name or bank folder holds the text. */
    void applyFilter (const juce::String& text);

    /** Asks whether a user preset may go to the trash; only the "delete" answer moves it. */
    void askToDeletePreset (const juce::File& file);

    int getFactoryTabIndex() const noexcept { return factoryTab; }
    int getUserTabIndex() const noexcept { return userTab; }
    int getRecentTabIndex() const noexcept { return recentTab; }

    /** The bank tab shown at a tab index, or null (the recent tab, or no such tab). */
    PresetsBrowserComponent* getBankTab (int tabIndex) const;
    RecentPresetsTableComponent& getRecentComponent() noexcept { return recentComponent; }

    juce::TextEditor& getFilterEditor() noexcept { return *filterEditor; }
    juce::Button& getDeleteFilterButton() noexcept { return *deleteFilterButton; }
    juce::Label& getFilterLabel() noexcept { return *filterLabel; }
    ConfirmDialogComponent& getDeleteDialog() noexcept { return deleteDialog; }
    NonModalTopWindow& getDeleteWindow() noexcept { return *deleteWindow; }
    const juce::String& getCurrentPresetFile() const noexcept { return currentPresetFile; }

    void addListener (PresetsBrowserTabbedComponentListener* l) { listeners.add (l); }
    void removeListener (PresetsBrowserTabbedComponentListener* l) { listeners.remove (l); }

    //==============================================================================
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;

    void presetSaved (PresetFileManager*, const juce::File&, const juce::String&) override;
    void presetLoaded (PresetFileManager*, const juce::File&, const juce::String&) override;
    void factoryFolderChanged (PresetFileManager*, const juce::File&) override;
    void designersFolderChanged (PresetFileManager*, const juce::File&) override;
    void userFoldersChanged (PresetFileManager*, const juce::Array<juce::File>&) override;
    void presetNameChanged (PresetFileManager*, const juce::File&, const juce::File&) override;
    void presetDeleted (PresetFileManager*, const juce::File&, const juce::String&) override;
    void recentPresetsChanged (PresetFileManager*, const juce::StringArray&) override;

    // From the recent table.
    void presetSelected (PresetsTable*, const juce::File&) override;
    void presetMouseEntered (const juce::MouseEvent&, PresetsTable*, const juce::File&) override;
    void presetMouseExited (const juce::MouseEvent&, PresetsTable*, const juce::File&) override;

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void lookAndFeelChanged() override;
    void colourChanged() override;
    void resized() override;

private:
    void confirmDialogAnswered (ConfirmDialogComponent*, bool firstButtonClicked) override;
    void nonModalWindowClosed (NonModalTopWindow*) override;

    MirvakLookAndFeelMethods& methods();
    void refreshColours();
    void setBankTabFolder (int tabIndex, const juce::File& folder);
    void refreshBankTabsHolding (const juce::File& file);
    void showInRecentInfo (const juce::File& file);
    int tabIndexOf (const juce::Component* content) const;

    PresetFileManager& manager;
    const int kind, tabMask;
    int factoryTab = -1, designersTab = -1, userTab = -1, recentTab = -1;
    juce::StringArray tabFolders, tabNames; // one per bank tab, in tab order
    juce::OwnedArray<PresetsBrowserComponent> bankTabs;
    RecentPresetsTableComponent recentComponent;
    std::unique_ptr<juce::Label> filterLabel;
    std::unique_ptr<juce::TextEditor> filterEditor;
    std::unique_ptr<juce::DrawableButton> deleteFilterButton;
    ConfirmDialogComponent deleteDialog;             // the window's content: declared before it
    std::unique_ptr<NonModalTopWindow> deleteWindow; // a child of this browser, made once
    juce::File pendingDelete;
    juce::String currentPresetFile, filterText;
    juce::UndoManager* undoManager = nullptr;
    ListenerArray<PresetsBrowserTabbedComponentListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsBrowserTabbedComponent)
};

} // namespace mirvak
