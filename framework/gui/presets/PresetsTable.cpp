/*
 * Shows preset files as table rows and turns mouse, keyboard and menu actions on them into calls
 * on the preset manager. The table model holds the rows and reports clicks, Return and new names
 * back through the listener callbacks, which lead to loading, renaming or the context menu.
 * Actions carry the file rather than a row index, because filtering or a changed source moves the
 * rows; the row is looked up again when it is needed. Colours, header and width are tied together:
 * a colour change decides opacity, opacity decides the list's inset, and the width decides whether
 * the bank column shows.
 */
#include "PresetsTable.h"
#include "../../processor/PluginProcessor.h"
#include "../../base/PlatformFolders.h"
#include "../../state/PresetFileManager.h"
#include "../core/EditorContext.h"
#include "../core/FrameworkLookAndFeelMethods.h"
#include "../core/MirvakColourIds.h"
#include "../widgets/ShownMenus.h"

namespace mirvak
{

//==============================================================================
void PresetsTable::MirvakLookAndFeelMethods::drawPresetsTableRowBackground (PresetsTableModel& tableModel,
                                                                            juce::Graphics& g, int row, int width, int height, bool rowIsSelected)
{
    auto* table = tableModel.getTable();

    if (table == nullptr)
        return;

    // Selection wins over the stripes; otherwise rows 0, 2, 4 take the even colour and rows 1, 3,
    // 5 the odd one.
    const int id = rowIsSelected ? ColourIds::presetsTableSelectedRow
                                 : (row % 2 == 0 ? ColourIds::presetsTableEvenRow : ColourIds::presetsTableOddRow);
    g.setColour (table->findColour (id));
    g.fillRect (0, 0, width, height);
}

void PresetsTable::MirvakLookAndFeelMethods::setUpPresetsTableHeader (PresetsTableModel&, juce::TableHeaderComponent& header)
{
    // Neither sortable (the rows keep the bank's order) nor listed in the header's column menu.
    constexpr int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable |
                          juce::TableHeaderComponent::draggable;
    header.addColumn (TRANS ("Bank"), PresetsTableModel::bankColumn, 20, 20, 400, flags);
    header.addColumn (TRANS ("Preset Name"), PresetsTableModel::nameColumn, 20, 20, 400, flags);
    // PresetsTable::setUpHeader reads this height back to size the list's header, so an override
    // has to set one too.
    header.setSize (header.getWidth(), PresetsTable::headerHeight);

    // Both start equally narrow, so stretching shares the width equally until the user drags.
    header.setStretchToFitActive (true);
}

//==============================================================================
PresetsTable::PresetsTable (PresetFileManager& m, const juce::StringArray& sourceFiles)
    : manager (m), model (std::make_unique<PresetsTableModel> (*this, sourceFiles)), listBox ({}, model.get())
{
    addAndMakeVisible (listBox);
    listBox.setRowHeight (rowHeight);
    model->addListener (this);
    setUpHeader();
    // Ends in resized() while the width is still 0, so the bank column starts hidden and appears
    // with the first width of at least 260.
    colourChanged();
}

PresetsTable::~PresetsTable()
{
    // The model is still alive here: it is declared before the list, so it is destroyed after it.
    model->removeListener (this);

    // The cell labels call the model from their mouse and text events: they go first.
    listBox.setModel (nullptr);
}

PresetsTable::MirvakLookAndFeelMethods& PresetsTable::getLookAndFeelMethods()
{
    if (auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
        return *methods;

    // One instance shared by every table whose look and feel lacks these methods; it holds no
    // state.
    static MirvakLookAndFeelMethods defaults;
    return defaults;
}

void PresetsTable::setUpHeader()
{
    auto& header = listBox.getHeader();
    header.removeAllColumns();
    getLookAndFeelMethods().setUpPresetsTableHeader (*model, header);
    listBox.setHeaderHeight (header.getHeight());
    // The rebuilt column comes back with its visible flag set, and setBankColumnShown() would
    // return early because the remembered state has not changed. Without this line a narrow table
    // would show both columns after a change of look and feel.
    header.setColumnVisible (PresetsTableModel::bankColumn, bankColumnShown);
}

void PresetsTable::setBankColumnShown (bool shouldBeShown)
{
    if (bankColumnShown == shouldBeShown)
        return;

    bankColumnShown = shouldBeShown;
    listBox.getHeader().setColumnVisible (PresetsTableModel::bankColumn, shouldBeShown);
}

juce::UndoManager* PresetsTable::getUndoManager() const
{
    if (undoManager != nullptr)
        return undoManager;

    // Looked up at each call, so the answer follows the table into or out of an editor. Outside
    // one, and with no manager set, the result is null.
    if (auto* editor = EditorContext::findFor (*this))
        return &editor->getPluginProcessor().getUndoManager();

    return nullptr;
}

//==============================================================================
void PresetsTable::updateContent()
{
    // The row indices change with the source: the selection follows its file, not its index.
    const auto selected = model->getShownFile (listBox.getSelectedRow());
    // The selected file has to be read before this, while the list's index still matches the
    // model's rows. If two files are then added above row 3, the selection moves to row 5.
    model->sourceChanged();
    listBox.updateContent();

    const int row = model->getRowOf (selected);

    if (row >= 0)
        listBox.selectRow (row);
    else
        listBox.deselectAllRows();

    repaint();
}

void PresetsTable::setFilterText (const juce::String& text)
{
    // Same order as in updateContent(). A selected file that the new filter hides loses its
    // selection, and clearing the filter later does not bring it back, since nothing remembers it.
    const auto selected = model->getShownFile (listBox.getSelectedRow());
    model->setFilterText (text);
    listBox.updateContent();

    const int row = model->getRowOf (selected);

    if (row >= 0)
        listBox.selectRow (row);
    else
        listBox.deselectAllRows();

    repaint();
}

bool PresetsTable::selectFile (const juce::File& file)
{
    // A file that is filtered out or not in the source has no row; the present selection then
    // stays as it is.
    const int row = model->getRowOf (file);

    if (row < 0)
        return false;

    listBox.selectRow (row);
    return true;
}

bool PresetsTable::isReadOnlyPreset (const juce::File& file) const
{
    const auto& factory = manager.getFactoryFolder();
    const auto& designers = manager.getDesignersFolder();
    // Goes by path alone, so files in nested subfolders count as well. A folder that is not set
    // protects nothing.
    return (factory != juce::File() && file.isAChildOf (factory)) ||
           (designers != juce::File() && file.isAChildOf (designers));
}

//==============================================================================
juce::PopupMenu PresetsTable::createContextMenu (const juce::File& file) const
{
    const bool usersOwn = ! isReadOnlyPreset (file);

    juce::PopupMenu menu;
    menu.addItem (renameItem, TRANS ("Rename"), usersOwn);
    // Without a delete callback, or for a read-only preset, the item stays in the menu but is
    // greyed out.
    menu.addItem (deleteItem, TRANS ("Delete Preset"), usersOwn && onDeleteRequested != nullptr);
    menu.addSeparator();
    menu.addItem (setDefaultItem, TRANS ("Set as default Preset"));
    menu.addSeparator();
#if JUCE_LINUX || JUCE_BSD
    menu.addItem (showInFileManagerItem, TRANS ("Show in file manager"));
#else
    menu.addItem (showInFileManagerItem, TRANS ("Reveal in the explorer"));
#endif
    return menu;
}

void PresetsTable::handleContextMenuResult (int result, const juce::File& file)
{
    switch (result)
    {
        case renameItem: showRenameEditor (file); break;

        case deleteItem:
            // Never straight to the trash: the owner asks first.
            if (! isReadOnlyPreset (file) && onDeleteRequested != nullptr)
                onDeleteRequested (file);
            break;

        case setDefaultItem: manager.setDefaultPreset (file.getFullPathName()); break;

        case showInFileManagerItem: PlatformFolders::showInFileManager (file); break;

        // A menu dismissed without a choice gives 0 and ends here.
        default: break;
    }
}

void PresetsTable::showRenameEditor (const juce::File& file)
{
    const int row = model->getRowOf (file);

    if (row < 0 || isReadOnlyPreset (file))
        return;

    listBox.selectRow (row); // also scrolls it into view, so its cells exist

    // The cast gives null when the cell has no label, and then no editor opens. The name typed
    // comes back through presetRenameRequested().
    if (auto* label = dynamic_cast<juce::Label*> (listBox.getCellComponent (PresetsTableModel::nameColumn, row)))
        label->showEditor();
}

bool PresetsTable::renamePreset (const juce::File& file, const juce::String& newName)
{
    // Spaces around the name do not make it a new one: " Warm Pad " for a file called "Warm Pad"
    // returns false before the manager is asked.
    if (isReadOnlyPreset (file) || newName.trim() == file.getFileNameWithoutExtension())
        return false;

    return manager.renamePreset (file, newName);
}

void PresetsTable::loadPreset (const juce::File& file)
{
    manager.loadPresetFile (file, getUndoManager());
}

//==============================================================================
void PresetsTable::presetClicked (const juce::MouseEvent& e, PresetsTable*, const juce::File& file)
{
    if (! e.mods.isPopupMenu())
    {
        loadPreset (file);
        return;
    }

    contextMenu = createContextMenu (file);
    const int itemHeight = juce::roundToInt (0.75 * listBox.getRowHeight());
    // The menu returns at once and answers later, when this table may be gone. The callback
    // therefore goes through a safe pointer and holds its own copy of the file, which stays right
    // even if the rows have moved meanwhile.
    juce::Component::SafePointer<PresetsTable> self (this);

    const ShownMenus::Opening opening (*this);
    contextMenu.showMenuAsync (juce::PopupMenu::Options().withStandardItemHeight (itemHeight).withDeletionCheck (*this),
                               [self, file] (int result)
                               {
                                   if (auto* table = self.getComponent())
                                       table->handleContextMenuResult (result, file);
                               });
}

void PresetsTable::presetReturnKeyPressed (PresetsTable*, const juce::File& file)
{
    loadPreset (file);
}

void PresetsTable::presetRenameRequested (PresetsTable*, const juce::File& file, const juce::String& newName)
{
    renamePreset (file, newName);
}

//==============================================================================
void PresetsTable::paint (juce::Graphics& g)
{
    const auto outline = findColour (juce::ListBox::outlineColourId);
    g.setColour (outline);
    g.drawRect (getLocalBounds(), 1);

    if (FrameworkLookAndFeelMethods::isHiResFor (*this))
    {
        g.setColour (outline.brighter());
        // The half-unit line runs from 0.25 to 0.75, centred in the one-unit outline, so the
        // outline colour remains on both sides of it.
        g.drawRect (getLocalBounds().toFloat().reduced (0.25f), 0.5f);
    }
}

void PresetsTable::resized()
{
    // At 259 wide the names stand alone, at 260 the bank column joins them.
    setBankColumnShown (getWidth() >= minimumWidthForBankColumn);
    // An opaque table keeps one pixel free on each side, so the list does not cover the outline
    // drawn by paint().
    listBox.setBounds (isOpaque() ? getLocalBounds().reduced (1) : getLocalBounds());
}

void PresetsTable::colourChanged()
{
    const auto background = findColour (ColourIds::presetsTableBackground);
    listBox.setColour (juce::ListBox::backgroundColourId, background);
    // Opaque only if both colours are, since the outline fills the edge that the list leaves free.
    // It must be set before resized(), which reads it to choose the inset.
    setOpaque (background.isOpaque() && findColour (juce::ListBox::outlineColourId).isOpaque());
    listBox.updateContent(); // the cells take their colours again
    resized();
    repaint();
}

void PresetsTable::lookAndFeelChanged()
{
    // The new look and feel may bring other columns or another header height, so the header is
    // rebuilt before the colours and the layout are refreshed.
    setUpHeader();
    colourChanged();
}

} // namespace mirvak
