#pragma once

#include "../../state/PresetFileManagerListener.h"
#include "PresetInfoComponent.h"
#include "PresetsBanksTreeComponent.h"
#include "PresetsTable.h"
#include "PresetsTableInfoStack.h"
#include "PresetsTableListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mirvak
{

class PresetFileManager;

/** One bank tab of the presets browser: the tree of the bank's folders on the left and, on the
    right, the presets of the selected folder (sub-folders included) above the information panel,
    which shows the preset under the mouse, or else the selected or current one. In a narrow
    browser the tree takes a larger share and the table keeps only the names; in a low one the
    panel is hidden (PresetsTableInfoStack). It follows the manager: saved, renamed and deleted
    presets and new banks show at once, and the loaded preset is selected.
*/
class PresetsBrowserComponent : public juce::Component,
                                public PresetsBanksTreeComponent::Listener,
                                public PresetFileManagerListener,
                                public PresetsTableListener
{
public:
    /** kind picks the folder icons of the tree (2 presets, 3 MIDI presets). */
    PresetsBrowserComponent (PresetFileManager& manager, int kind);
    ~PresetsBrowserComponent() override;

    /** The bank family's root folder; the tree shows it and selects it. */
    void setBankFolder (const juce::File& folder);
    const juce::File& getBankFolder() const noexcept { return banksTree->getRoot(); }

    /** Lists the presets of the selected folder again, walking its sub-folders. */
    void reloadFileList();

    /** Scans the bank's folders again (a folder may have been created). */
    void refreshTree();

    void setFilterText (const juce::String& text);
    void setUndoManager (juce::UndoManager* undoManager) { table.setUndoManager (undoManager); }

    PresetsBanksTreeComponent& getTree() noexcept { return *banksTree; }
    PresetsTable& getTable() noexcept { return table; }
    PresetInfoComponent& getInfo() noexcept { return info; }
    const juce::StringArray& getBankFiles() const noexcept { return bankFiles; }
    const juce::File& getCurrentPresetFile() const noexcept { return currentPresetFile; }

    //==============================================================================
    void bankSelected (PresetsBanksTreeComponent*, const juce::File& folder) override;

    void presetSaved (PresetFileManager*, const juce::File&, const juce::String&) override;
    void presetLoaded (PresetFileManager*, const juce::File&, const juce::String&) override;
    void presetNameChanged (PresetFileManager*, const juce::File&, const juce::File&) override;
    void presetDeleted (PresetFileManager*, const juce::File&, const juce::String&) override;
    void bankCreated (PresetFileManager*, const juce::File&) override;

    void presetSelected (PresetsTable*, const juce::File&) override;
    void presetMouseEntered (const juce::MouseEvent&, PresetsTable*, const juce::File&) override;
    void presetMouseExited (const juce::MouseEvent&, PresetsTable*, const juce::File&) override;

    void resized() override;

    /** Below this width the tree takes a larger share, so that its names stay readable. */
    static constexpr int narrowWidth = 480;

private:
    void setTreeShare (bool forNarrowBrowser);
    void showInInfo (const juce::File& file);

    PresetFileManager& manager;
    std::unique_ptr<PresetsBanksTreeComponent> banksTree;
    juce::StringArray bankFiles; // the table's source: declared before it
    PresetsTable table;
    PresetInfoComponent info;
    juce::StretchableLayoutManager layout;
    std::unique_ptr<juce::StretchableLayoutResizerBar> resizerBar;
    std::unique_ptr<PresetsTableInfoStack> holder;
    juce::File currentPresetFile;
    bool narrow = false; // the tree's share widened for a narrow browser

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsBrowserComponent)
};

} // namespace mirvak
