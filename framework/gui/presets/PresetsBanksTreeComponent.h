#pragma once

#include "../../base/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A tree of bank folders under one root, scanned on its own "Presets Navigator thread". Only
    folders are listed; a folder that is a link back into its own ancestors is left out, so a
    link cycle cannot make the tree (which opens every item) grow without end. Selecting a folder
    tells the listeners.

    The tree style value goes to the tree as its "iconFolderStyle" property; the look and feel
    picks the folder icon from it (2 plain presets, 3 MIDI presets).

    Tear-down order matters: the tree goes first, then the contents list, then the thread (which
    is stopped first), with the folder filter outliving the list.
*/
class PresetsBanksTreeComponent : public juce::Component,
                                  public juce::FileBrowserListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void bankSelected (PresetsBanksTreeComponent* tree, const juce::File& folder) = 0;
    };

    PresetsBanksTreeComponent (const juce::File& rootFolder, int treeStyle);
    ~PresetsBanksTreeComponent() override;

    /** Scans a new root folder (the tree shows it and everything below it). */
    void setRoot (const juce::File& folder);
    const juce::File& getRoot() const noexcept { return rootFolder; }

    /** Selects a folder anywhere below the root; folders not scanned yet are selected when their
        scan arrives. */
    void selectFolder (const juce::File& folder);

    /** The folder last selected in the tree (the root at start). */
    const juce::File& getSelectedFolder() const noexcept { return selectedFolder; }

    /** Scans the root again (a bank was created or removed). */
    void refresh();

    /** True while the navigator thread still has folders to list. */
    bool isStillScanning() const;

    juce::FileTreeComponent& getTree() noexcept { return *tree; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void paint (juce::Graphics&) override;
    void resized() override;

    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override {}

private:
    class FolderFilter;

    /** Calls back on the message thread while a selection waits for the scan. */
    struct SelectionRetry : juce::Timer
    {
        explicit SelectionRetry (PresetsBanksTreeComponent& o) : owner (o) {}
        void timerCallback() override { owner.retrySelection(); }
        PresetsBanksTreeComponent& owner;
    };

    bool isInsideRoot (const juce::File& folder) const;
    void setSelectedFolder (const juce::File& folder);
    void requestSelection (const juce::File& folder);
    void retrySelection();
    void stopRetrying();

    ListenerArray<Listener> listeners;
    std::unique_ptr<FolderFilter> folderFilter;
    juce::TimeSliceThread scanThread { "Presets Navigator thread" };
    std::unique_ptr<juce::DirectoryContentsList> contents;
    std::unique_ptr<juce::FileTreeComponent> tree;
    juce::File rootFolder, selectedFolder;

    // The folder the tree should show selected, until its scan has settled with it selected.
    juce::File wantedFolder;
    SelectionRetry selectionRetry { *this };
    int settledTicks = 0, idleAttempts = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsBanksTreeComponent)
};

} // namespace mirvak
