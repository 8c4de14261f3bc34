#pragma once

#include "../../base/ListenerArray.h"
#include "PresetsTableListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PresetsTable;

/** The rows of a presets table: the files of a source list (a bank's files or the recent list)
    that pass the filter, in source order, shown as a "Bank" and a "Preset Name" label per row.
    It turns the list's and the labels' mouse and key events into PresetsTableListener calls,
    highlights the row under the mouse, and makes the name of a user preset editable by
    double-click (a committed edit asks the listeners to rename the file).

    The rows are rebuilt when the table asks for their number after the source or the filter
    changed; the filter only looks at the names in the paths, never at the disk, so it stays cheap
    on banks of thousands of presets.
*/
class PresetsTableModel : public juce::TableListBoxModel,
                          public juce::MouseListener,
                          public juce::Label::Listener
{
public:
    /** A cell: a label that knows its row and column. */
    class PresetsTableLabel : public juce::Label
    {
    public:
        PresetsTableLabel() = default;

        int getRow() const noexcept { return row; }
        int getColumnId() const noexcept { return columnId; }
        void setCell (int newRow, int newColumnId) noexcept
        {
            row = newRow;
            columnId = newColumnId;
        }

    private:
        int row = -1, columnId = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsTableLabel)
    };

    enum ColumnIds
    {
        bankColumn = 1,
        nameColumn = 2
    };

    PresetsTableModel (PresetsTable& owner, const juce::StringArray& sourceFiles);
    ~PresetsTableModel() override;

    void addListener (PresetsTableListener* l) { listeners.add (l); }
    void removeListener (PresetsTableListener* l) { listeners.remove (l); }

    /** Keeps the rows whose preset name or bank folder name contains the text, ignoring case. */
    void setFilterText (const juce::String& text);

    /** The source list changed: the rows are rebuilt when next asked for. */
    void sourceChanged() noexcept
    {
        rowsAreStale = true;
        highlightedRow = -1;
    }

    /** The rows as they are now (rebuilt first when stale). */
    const juce::StringArray& getRows();
    juce::File getFile (int row);
    int getRowOf (const juce::File& file);

    /** The file a row showed when the rows were last built, even if they are stale now. */
    juce::File getShownFile (int row) const;

    int getHighlightedRow() const noexcept { return highlightedRow; }
    PresetsTable* getTable() const noexcept;

    //==============================================================================
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int row, int columnId, bool isRowSelected,
                                              juce::Component* existingComponentToUpdate) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void returnKeyPressed (int lastRowSelected) override;

    // Mouse events of the cell labels.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    void labelTextChanged (juce::Label*) override;

private:
    void rebuildRows();
    bool passesFilter (const juce::String& path) const;
    void setHighlightedRow (int row);
    void applyCellColours (juce::Label& label, int row) const;
    juce::TableListBox* getListBox() const;
    PresetsTableLabel* labelOf (const juce::MouseEvent&) const;

    template <typename Fn>
    void notify (Fn&& fn)
    {
        listeners.call ([&] (PresetsTableListener* l) { fn (*l); });
    }

    juce::Component::SafePointer<PresetsTable> table;
    ListenerArray<PresetsTableListener> listeners;
    const juce::StringArray& sourceFiles;
    juce::StringArray rows;
    juce::String filterText;
    int rowsBuiltFromSize = -1;
    bool rowsAreStale = true;
    int highlightedRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsTableModel)
};

} // namespace mirvak
