#include "PresetsBrowserComponent.h"
#include "../../state/PresetFileManager.h"

#include <algorithm>
#include <set>

namespace mirvak
{

//==============================================================================
PresetsBrowserComponent::PresetsBrowserComponent (PresetFileManager& m, int kind)
    : manager (m), banksTree (std::make_unique<PresetsBanksTreeComponent> (juce::File(), kind)), table (m, bankFiles)
{
    banksTree->addListener (this);
    addAndMakeVisible (*banksTree);

    resizerBar = std::make_unique<juce::StretchableLayoutResizerBar> (&layout, 1, true);
    addAndMakeVisible (*resizerBar);

    holder = std::make_unique<PresetsTableInfoStack> (table, info);
    addAndMakeVisible (*holder);

    layout.setItemLayout (1, 8, 8, 8);
    setTreeShare (false);

    manager.addListener (this);
    table.getModel().addListener (this);
}

PresetsBrowserComponent::~PresetsBrowserComponent()
{
    manager.removeListener (this);
    table.getModel().removeListener (this);
    banksTree->removeListener (this);
}

//==============================================================================
void PresetsBrowserComponent::setBankFolder (const juce::File& folder)
{
    // Selecting the root reloads the list through bankSelected.
    banksTree->setRoot (folder);
}

void PresetsBrowserComponent::refreshTree()
{
    banksTree->refresh();
}

void PresetsBrowserComponent::reloadFileList()
{
    bankFiles.clearQuick();
    const auto folder = banksTree->getSelectedFolder();

    if (folder.isDirectory())
    {
        // The manager has already opened and checked every file of its banks; only a file it does
        // not know (another extension, or added since its scan) is opened here. A bank of
        // thousands of presets then lists in a walk, without reading them all again.
        std::set<juce::String> known;

        for (const auto* list : { &manager.getFactoryPresets(), &manager.getDesignersPresets(), &manager.getUserPresets() })
            known.insert (list->begin(), list->end());

        // Hidden folders are a file manager's or version control's; the walk keeps the bank
        // scan's bounds (no link out of the bank or back up it, a cap on depth and entries).
        PresetBankScan::walk (folder, "*", false,
                              [&] (const juce::File& file)
                              {
                                  const auto path = file.getFullPathName();

                                  if (known.count (path) > 0 || manager.isValidPresetFile (file))
                                      bankFiles.add (path);

                                  return true;
                              });
    }

    table.updateContent();

    if (currentPresetFile != juce::File())
        table.selectFile (currentPresetFile);
}

void PresetsBrowserComponent::setFilterText (const juce::String& text)
{
    table.setFilterText (text);

    if (currentPresetFile != juce::File())
        table.selectFile (currentPresetFile);

    repaint();
}

void PresetsBrowserComponent::showInInfo (const juce::File& file)
{
    info.showPreset (file, manager.getAuthor (file), manager.getDescription (file));
}

//==============================================================================
void PresetsBrowserComponent::bankSelected (PresetsBanksTreeComponent*, const juce::File& folder)
{
    if (folder.isDirectory())
        reloadFileList();
}

void PresetsBrowserComponent::presetSaved (PresetFileManager*, const juce::File&, const juce::String&)
{
    reloadFileList();
}

void PresetsBrowserComponent::presetLoaded (PresetFileManager*, const juce::File& file, const juce::String&)
{
    currentPresetFile = file;
    showInInfo (file);
}

void PresetsBrowserComponent::presetNameChanged (PresetFileManager*, const juce::File&, const juce::File&)
{
    reloadFileList();
}

void PresetsBrowserComponent::presetDeleted (PresetFileManager*, const juce::File&, const juce::String&)
{
    reloadFileList();
}

void PresetsBrowserComponent::bankCreated (PresetFileManager*, const juce::File&)
{
    // The tree calls bankSelected only when its selected folder changes. A rescan that keeps the
    // selection would leave the list as it was, hence the explicit reload.
    banksTree->refresh();
    reloadFileList();
}

//==============================================================================
void PresetsBrowserComponent::presetSelected (PresetsTable*, const juce::File& file)
{
    showInInfo (file);
}

void PresetsBrowserComponent::presetMouseEntered (const juce::MouseEvent&, PresetsTable*, const juce::File& file)
{
    showInInfo (file);
}

void PresetsBrowserComponent::presetMouseExited (const juce::MouseEvent&, PresetsTable*, const juce::File&)
{
    // With no preset loaded the path is empty and not in the list, so the panel is cleared. The
    // same happens when the current preset lies outside the folder listed here.
    if (bankFiles.contains (currentPresetFile.getFullPathName()))
        showInInfo (currentPresetFile);
    else
        info.clear();
}

//==============================================================================
void PresetsBrowserComponent::setTreeShare (bool forNarrowBrowser)
{
    // Setting the limits again forgets where the bar was dragged: only when the share changes.
    narrow = forNarrowBrowser;

    if (narrow)
    {
        layout.setItemLayout (0, -0.3, -0.6, -0.4);
        layout.setItemLayout (2, -0.4, -0.7, -0.6);
    }
    else
    {
        layout.setItemLayout (0, -0.2, -0.5, -0.25);
        layout.setItemLayout (2, -0.5, -0.8, -0.75);
    }
}

void PresetsBrowserComponent::resized()
{
    if ((getWidth() < narrowWidth) != narrow)
        setTreeShare (! narrow);

    const auto area = getLocalBounds().withTrimmedTop (5);
    juce::Component* row[] = { banksTree.get(), resizerBar.get(), holder.get() };
    layout.layOutComponents (row, 3, area.getX(), area.getY(), area.getWidth(), area.getHeight(), false, true);

    // The limits may leave a few pixels over on the right: the presets take them.
    holder->setBounds (holder->getBounds().withRight (std::max (holder->getRight(), area.getRight())));
}

} // namespace mirvak
