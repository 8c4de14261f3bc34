#pragma once

#include "PresetsTableListener.h"
#include "PresetsTableModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace mirvak
{

class PresetFileManager;

/** A table of preset files with a "Bank" and a "Preset Name" column (the names alone in a narrow
    table), over a list of full paths that its owner keeps (a bank's files, or the manager's
    recent list). A click or Return loads
    the preset as one undoable step; the right button opens a menu that renames, deletes, makes
    the default or shows the file in the file manager. Factory and designers presets can be
    neither renamed nor deleted. Deleting always asks first: the owner that can ask installs
    onDeleteRequested, and without one the menu does not offer it.
*/
class PresetsTable : public juce::Component,
                     public PresetsTableListener
{
public:
    /** Drawing of the rows and the columns of the header; every framework look and feel
        inherits the defaults. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual void drawPresetsTableRowBackground (PresetsTableModel&, juce::Graphics&, int row, int width, int height,
                                                    bool rowIsSelected);
        virtual void setUpPresetsTableHeader (PresetsTableModel&, juce::TableHeaderComponent&);
    };

    enum MenuItemIds
    {
        renameItem = 1,
        deleteItem = 2,
        setDefaultItem = 3,
        showInFileManagerItem = 4
    };

    PresetsTable (PresetFileManager& manager, const juce::StringArray& sourceFiles);
    ~PresetsTable() override;

    /** Asks the user whether a preset may go to the trash; the browser installs it. */
    std::function<void (const juce::File&)> onDeleteRequested;

    /** The undo history loads go into; without one, the enclosing plugin editor's processor's. */
    void setUndoManager (juce::UndoManager* undoManagerToUse) noexcept { undoManager = undoManagerToUse; }
    juce::UndoManager* getUndoManager() const;

    /** The source list or the filter changed: the rows and the visible cells follow. */
    void updateContent();
    void setFilterText (const juce::String& text);

    /** Selects the row of a file when it is shown; returns whether it is. */
    bool selectFile (const juce::File& file);

    /** Factory and designers presets: never renamed nor deleted from here. */
    bool isReadOnlyPreset (const juce::File& file) const;

    /** The context menu of a row and what its items do (results are the MenuItemIds, 0 none). */
    juce::PopupMenu createContextMenu (const juce::File& file) const;
    void handleContextMenuResult (int result, const juce::File& file);

    /** Opens the name cell's editor of a user preset's row. */
    void showRenameEditor (const juce::File& file);

    /** Renames through the manager; false when it refuses (the name cell then shows the real name). */
    bool renamePreset (const juce::File& file, const juce::String& newName);

    /** A table narrower than this shows the names alone: two columns would cut both short. */
    static constexpr int minimumWidthForBankColumn = 260;

    /** The header's height and the rows' height. */
    static constexpr int headerHeight = 22, rowHeight = 22;

    /** The height that shows the header and two rows inside the outline. */
    static constexpr int getMinimumHeight() noexcept { return headerHeight + 2 * rowHeight + 2; }

    /** The look and feel's drawing, or the defaults when it is not a framework one. */
    MirvakLookAndFeelMethods& getLookAndFeelMethods();

    juce::TableListBox& getListBox() noexcept { return listBox; }
    PresetsTableModel& getModel() noexcept { return *model; }

    //==============================================================================
    void presetClicked (const juce::MouseEvent&, PresetsTable*, const juce::File&) override;
    void presetReturnKeyPressed (PresetsTable*, const juce::File&) override;
    void presetRenameRequested (PresetsTable*, const juce::File&, const juce::String&) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;

private:
    void setUpHeader();
    void setBankColumnShown (bool shouldBeShown);
    void loadPreset (const juce::File& file);

    PresetFileManager& manager;
    std::unique_ptr<PresetsTableModel> model; // outlives the list and its cell labels, which call it
    juce::TableListBox listBox;
    juce::PopupMenu contextMenu;
    juce::UndoManager* undoManager = nullptr;
    bool bankColumnShown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsTable)
};

} // namespace mirvak
