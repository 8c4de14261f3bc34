/*
 * Resolves row numbers to preset files and passes what happens on those rows to the listeners.
 * Changes to the filter or the source only mark the rows stale; getRows() rebuilds them, and
 * getFile(), getRowOf() and getNumRows() go through it, so they answer from the current list. The
 * cell labels cover the cells and carry their own row, from which the mouse and rename handlers
 * find the file before they notify anyone. The table is held weakly, so code that needs it checks
 * for null first.
 */
#include "PresetsTableModel.h"
#include "PresetsTable.h"
#include "../core/MirvakColourIds.h"

namespace mirvak
{

namespace
{
    // The lists hold full paths written by the manager or read back from the settings file;
    // a damaged settings line must not trip JUCE's absolute-path check.
    juce::File fileOf (const juce::String& path)
    {
        return juce::File::createFileWithoutCheckingPath (path);
    }
}

// The source is kept by reference, so the list must outlive the model.
PresetsTableModel::PresetsTableModel (PresetsTable& owner, const juce::StringArray& source)
    : table (&owner), sourceFiles (source)
{
}

PresetsTableModel::~PresetsTableModel() = default;

//==============================================================================
void PresetsTableModel::setFilterText (const juce::String& text)
{
    if (text == filterText)
        return;

    filterText = text;
    rowsAreStale = true;
    // The old index may belong to another file after the rebuild. No label is recoloured here;
    // that happens when its cell is refreshed.
    highlightedRow = -1;
}

// The size check cannot see a change that keeps the count, such as one path replaced by another:
// that needs sourceChanged(). The returned reference shows new contents after the next rebuild.
const juce::StringArray& PresetsTableModel::getRows()
{
    // A changed size also means a changed source, for an owner that forgot to say so.
    if (rowsAreStale || rowsBuiltFromSize != sourceFiles.size())
        rebuildRows();

    return rows;
}

void PresetsTableModel::rebuildRows()
{
    rows.clearQuick();
    rows.ensureStorageAllocated (sourceFiles.size());

    for (const auto& path : sourceFiles)
        if (filterText.isEmpty() || passesFilter (path))
            rows.add (path);

    // The size of the source, not of the rows: with 100 paths and 3 matches, storing 3 would force
    // a rebuild on every access.
    rowsBuiltFromSize = sourceFiles.size();
    rowsAreStale = false;
}

// Only the file name without its extension and the nearest folder count: for Presets/Pads/Warm,
// "pad" and "war" pass, but "presets" does not.
bool PresetsTableModel::passesFilter (const juce::String& path) const
{
    const auto file = fileOf (path);
    return file.getFileNameWithoutExtension().containsIgnoreCase (filterText) ||
           file.getParentDirectory().getFileName().containsIgnoreCase (filterText);
}

// Any row out of range, -1 included, gives an empty File, which the event handlers take as
// "nothing to report".
juce::File PresetsTableModel::getFile (int row)
{
    const auto& current = getRows();
    return juce::isPositiveAndBelow (row, current.size()) ? fileOf (current[row]) : juce::File();
}

juce::File PresetsTableModel::getShownFile (int row) const
{
    return juce::isPositiveAndBelow (row, rows.size()) ? fileOf (rows[row]) : juce::File();
}

// Compares whole paths, case included. A file that the filter hides gives -1, and one listed twice
// gives its first row.
int PresetsTableModel::getRowOf (const juce::File& file)
{
    return file == juce::File() ? -1 : getRows().indexOf (file.getFullPathName());
}

PresetsTable* PresetsTableModel::getTable() const noexcept
{
    return table.getComponent();
}

juce::TableListBox* PresetsTableModel::getListBox() const
{
    auto* owner = table.getComponent();
    return owner != nullptr ? &owner->getListBox() : nullptr;
}

//==============================================================================
int PresetsTableModel::getNumRows()
{
    return getRows().size();
}

void PresetsTableModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool rowIsSelected)
{
    if (auto* owner = table.getComponent())
        owner->getLookAndFeelMethods().drawPresetsTableRowBackground (*this, g, row, width, height, rowIsSelected);
}

juce::Component* PresetsTableModel::refreshComponentForCell (int row, int columnId, bool,
                                                             juce::Component* existingComponentToUpdate)
{
    if ((columnId != bankColumn && columnId != nameColumn) || ! juce::isPositiveAndBelow (row, getRows().size()))
    {
        // The list hands over ownership of the old component, so a cell that gets no label must
        // delete it before returning null.
        delete existingComponentToUpdate;
        return nullptr;
    }

    auto* label = dynamic_cast<PresetsTableLabel*> (existingComponentToUpdate);

    if (label == nullptr)
    {
        delete existingComponentToUpdate;
        label = new PresetsTableLabel();
        // Done once per label, since reused ones stay registered. With false, events of the
        // label's children, such as its open text editor, are not sent here.
        label->addMouseListener (this, false);
        label->addListener (this);
    }

    const auto file = getFile (row);
    // Needed on every refresh: a reused label may have stood for another row, and the handlers
    // rely on the row stored in it.
    label->setCell (row, columnId);

    if (columnId == nameColumn)
    {
        // Only the user's own presets can be renamed; an edit left by clicking elsewhere is dropped.
        auto* owner = table.getComponent();
        const bool editable = owner != nullptr && ! owner->isReadOnlyPreset (file);
        // A notification here would reach labelTextChanged() and be taken for a rename by the
        // user.
        label->setText (file.getFileNameWithoutExtension(), juce::dontSendNotification);
        label->setEditable (false, editable, true);
    }
    else
    {
        label->setText (file.getParentDirectory().getFileName(), juce::dontSendNotification);
        label->setEditable (false, false, false);
    }

    applyCellColours (*label, row);
    return label;
}

void PresetsTableModel::applyCellColours (juce::Label& label, int row) const
{
    auto* owner = table.getComponent();

    if (owner == nullptr)
        return;

    const bool even = row % 2 == 0;
    const bool hovered = row == highlightedRow;
    const int textId = hovered
                           ? (even ? ColourIds::presetsTableHoveredEvenRowText : ColourIds::presetsTableHoveredOddRowText)
                           : (even ? ColourIds::presetsTableEvenRowText : ColourIds::presetsTableOddRowText);

    // Unless hovered, the label stays transparent so that the background drawn by
    // paintRowBackground() shows through.
    label.setColour (juce::Label::backgroundColourId,
                     hovered ? owner->findColour (ColourIds::presetsTableHoveredRow) : juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, owner->findColour (textId));
}

void PresetsTableModel::setHighlightedRow (int row)
{
    if (row == highlightedRow)
        return;

    const int previous = highlightedRow;
    // Set before recolouring, because applyCellColours() compares each row with it. Going from row
    // 4 to row 7 recolours the labels of just these two; -1 and rows without cell components are
    // skipped.
    highlightedRow = row;

    if (auto* list = getListBox())
        for (int r : { previous, row })
            if (r >= 0)
                for (int column : { bankColumn, nameColumn })
                    if (auto* label = dynamic_cast<juce::Label*> (list->getCellComponent (column, r)))
                        applyCellColours (*label, r);
}

//==============================================================================
void PresetsTableModel::cellClicked (int row, int, const juce::MouseEvent& e)
{
    const auto file = getFile (row);

    if (file != juce::File())
        notify ([&] (auto& l) { l.presetClicked (e, table.getComponent(), file); });
}

void PresetsTableModel::cellDoubleClicked (int row, int, const juce::MouseEvent& e)
{
    const auto file = getFile (row);

    if (file != juce::File())
        notify ([&] (auto& l) { l.presetDoubleClicked (e, table.getComponent(), file); });
}

// An emptied selection can arrive as -1; it yields no file, so listeners are not told of a
// deselection.
void PresetsTableModel::selectedRowsChanged (int lastRowSelected)
{
    const auto file = getFile (lastRowSelected);

    if (file != juce::File())
        notify ([&] (auto& l) { l.presetSelected (table.getComponent(), file); });
}

void PresetsTableModel::returnKeyPressed (int lastRowSelected)
{
    const auto file = getFile (lastRowSelected);

    if (file != juce::File())
        notify ([&] (auto& l) { l.presetReturnKeyPressed (table.getComponent(), file); });
}

//==============================================================================
PresetsTableModel::PresetsTableLabel* PresetsTableModel::labelOf (const juce::MouseEvent& e) const
{
    return dynamic_cast<PresetsTableLabel*> (e.eventComponent);
}

void PresetsTableModel::mouseDown (const juce::MouseEvent& e)
{
    auto* label = labelOf (e);
    auto* list = getListBox();

    if (label == nullptr || list == nullptr)
        return;

    // The labels cover the cells, so the list never sees these presses: the row is selected here
    // (the list takes the keyboard focus itself, as the nearest parent that wants it).
    const int row = label->getRow();
    const auto file = getFile (row);

    if (file == juce::File())
        return;

    // Selecting runs selectedRowsChanged(), so listeners get presetSelected before presetClicked.
    // A press on the row already selected reports the click alone.
    if (list->getSelectedRow() != row)
        list->selectRow (row);

    // A selected row does not keep the hover colours; mouseEnter() leaves it out for the same
    // reason.
    setHighlightedRow (-1);
    notify ([&] (auto& l) { l.presetClicked (e, table.getComponent(), file); });
}

void PresetsTableModel::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto* label = labelOf (e);
    auto* list = getListBox();

    if (label == nullptr || list == nullptr)
        return;

    const int row = label->getRow();
    const auto file = getFile (row);

    if (file == juce::File())
        return;

    if (list->getSelectedRow() != row)
        list->selectRow (row);

    notify ([&] (auto& l) { l.presetDoubleClicked (e, table.getComponent(), file); });
}

void PresetsTableModel::mouseEnter (const juce::MouseEvent& e)
{
    auto* label = labelOf (e);
    auto* list = getListBox();

    if (label == nullptr || list == nullptr)
        return;

    const int row = label->getRow();
    const auto file = getFile (row);

    if (file == juce::File())
        return;

    notify ([&] (auto& l) { l.presetMouseEntered (e, table.getComponent(), file); });

    // The list is fetched again because a listener may have deleted the table during the call
    // above.
    if (auto* listNow = getListBox(); listNow != nullptr && listNow->getSelectedRow() != row)
        setHighlightedRow (row);
}

void PresetsTableModel::mouseExit (const juce::MouseEvent& e)
{
    auto* label = labelOf (e);

    if (label == nullptr)
        return;

    const auto file = getFile (label->getRow());

    if (file != juce::File())
        notify ([&] (auto& l) { l.presetMouseExited (e, table.getComponent(), file); });

    // Cleared even when the row no longer has a file. Moving from the bank cell to the name cell
    // of one row also passes through here, and mouseEnter() then sets the highlight again.
    setHighlightedRow (-1);
}

//==============================================================================
void PresetsTableModel::labelTextChanged (juce::Label* changed)
{
    auto* label = dynamic_cast<PresetsTableLabel*> (changed);

    if (label == nullptr || label->getColumnId() != nameColumn)
        return;

    const auto file = getFile (label->getRow());

    if (file == juce::File())
        return;

    // Text and file are copied first: a listener that reloads the list can give this label another
    // row and text, or delete it, hence the safe pointer.
    const auto newName = label->getText();
    juce::Component::SafePointer<juce::Label> cell (label);
    notify ([&] (auto& l) { l.presetRenameRequested (table.getComponent(), file, newName); });

    // Whatever came of it, the cell shows what its row's file is called now: the new name after a
    // rename (the owner has reloaded its list), the real one after a refusal or a failed move.
    if (auto* stillThere = dynamic_cast<PresetsTableLabel*> (cell.getComponent()))
    {
        // The row is read again, as the label may have been moved to another one meanwhile.
        const auto shown = getFile (stillThere->getRow());

        if (shown != juce::File())
            stillThere->setText (shown.getFileNameWithoutExtension(), juce::dontSendNotification);
    }
}

} // namespace mirvak
