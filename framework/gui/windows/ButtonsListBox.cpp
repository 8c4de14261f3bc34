/*
 * Presents a list of strings as a column of buttons whose on/off states mirror the selection of a
 * JUCE list. The list holds the selection: a click on a row's button calls selectRow() or
 * deselectRow() on the box, and the list then refreshes its rows through the model. The model
 * passes selection changes on as change messages, which arrive later on the message thread, and
 * changeListenerCallback() reads the list's state at that time and tells the listeners.
 */
#include "ButtonsListBox.h"

#include "../core/MirvakColourIds.h"
#include "FindColourOr.h"

namespace mirvak
{

namespace
{
    ButtonsListBox::MirvakLookAndFeelMethods& methodsFor (const juce::Component& c)
    {
        if (auto* methods = dynamic_cast<ButtonsListBox::MirvakLookAndFeelMethods*> (&c.getLookAndFeel()))
            return *methods;

        static ButtonsListBox::MirvakLookAndFeelMethods defaults;
        return defaults;
    }
}

//==============================================================================
ButtonsListBoxModel::ButtonsListBoxModel (ButtonsListBox& ownerToUse) : owner (&ownerToUse)
{
}

// The list hands over ownership of the existing component: it must be returned for reuse or
// deleted here. A component is rebuilt when the button kind has changed; otherwise it may have
// served another row before, so update() sets its row, text, radio group and state anew.
juce::Component* ButtonsListBoxModel::refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing)
{
    // Slots below the last item stay empty.
    if (owner == nullptr || ! juce::isPositiveAndBelow (row, items.size()))
    {
        delete existing;
        return nullptr;
    }

    auto* rowComponent = dynamic_cast<ButtonListBoxComponent*> (existing);

    if (rowComponent == nullptr || rowComponent->getButtonKind() != buttonKind)
    {
        delete existing;
        rowComponent = new ButtonListBoxComponent (*owner, buttonKind);
    }

    // Radio group 1 keeps a single-selection row from being clicked off; in multiple selection
    // every row switches on its own.
    rowComponent->update (row, items[row], isRowSelected, owner->isMultipleSelection() ? 0 : 1);
    return rowComponent;
}

// Change messages are asynchronous and merge, so several quick selection changes can reach the
// listeners as one.
void ButtonsListBoxModel::selectedRowsChanged (int)
{
    sendChangeMessage();
}

//==============================================================================
ButtonListBoxComponent::ButtonListBoxComponent (ButtonsListBox& ownerToUse, int kind)
    : owner (&ownerToUse), buttonKind (kind)
{
    if (kind == ButtonsListBoxModel::textButtons)
    {
        button = std::make_unique<juce::TextButton>();
        // A TextButton does not toggle by default, as a ToggleButton does, and buttonClicked()
        // relies on the toggle state.
        button->setClickingTogglesState (true);
    }
    else
    {
        button = std::make_unique<juce::ToggleButton>();
    }

    addAndMakeVisible (*button);
    button->addListener (this);
}

ButtonListBoxComponent::~ButtonListBoxComponent()
{
    button->removeListener (this);
}

void ButtonListBoxComponent::update (int newRow, const juce::String& text, bool isSelected, int radioGroup)
{
    row = newRow;
    button->setButtonText (text);
    button->setRadioGroupId (radioGroup, juce::dontSendNotification);
    // Set silently, or refreshing a row would count as a click and change the selection again.
    // Each button is alone in its row component, so the radio group cannot switch off other rows'
    // buttons; this refresh does.
    button->setToggleState (isSelected, juce::dontSendNotification);
}

void ButtonListBoxComponent::resized()
{
    button->setBounds (getLocalBounds());
}

void ButtonListBoxComponent::buttonClicked (juce::Button*)
{
    if (owner == nullptr || row < 0)
        return;

    // The button has already toggled when this is called, so its state is the one the user wants
    // for the row.
    if (button->getToggleState())
        owner->selectRow (row);
    else
        owner->deselectRow (row);
}

//==============================================================================
ButtonsListBox::ButtonsListBox (Listener* listener) : model (*this)
{
    if (listener != nullptr)
        listeners.add (listener);

    list.setModel (&model);
    addAndMakeVisible (list);
    model.addChangeListener (this);
    colourChanged();
}

ButtonsListBox::~ButtonsListBox()
{
    model.removeChangeListener (this);
}

void ButtonsListBox::setItems (const juce::StringArray& items)
{
    // The model goes first, as updateContent() asks it for the row count. The list selects by row
    // number, not by text: with row 1 of A, B, C selected, new items X, Y leave row 1 selected,
    // now meaning Y.
    model.setItems (items);
    list.updateContent();
    resized(); // the row height depends on the number of rows
    list.repaint();
}

void ButtonsListBox::setButtonKind (int kind)
{
    model.setButtonKind (kind);
    list.updateContent();
}

void ButtonsListBox::setMultipleSelection (bool shouldAllowMultiple)
{
    multipleSelection = shouldAllowMultiple;
    list.setMultipleSelectionEnabled (shouldAllowMultiple);
    list.updateContent(); // the rows' radio groups change
}

void ButtonsListBox::selectRow (int row)
{
    // The list is told not to scroll to the row. With row 0 selected, selecting row 2 leaves only
    // 2 in single selection, but 0 and 2 in multiple selection.
    list.selectRow (row, true, ! multipleSelection);
}

void ButtonsListBox::deselectRow (int row)
{
    list.deselectRow (row);
}

ButtonListBoxComponent* ButtonsListBox::getRowComponent (int row) const
{
    // Null for a row that has no component at present, such as one scrolled out of view.
    return dynamic_cast<ButtonListBoxComponent*> (list.getComponentForRowNumber (row));
}

//==============================================================================
void ButtonsListBox::paint (juce::Graphics& g)
{
    g.fillAll (findColourOr (*this, ColourIds::buttonsListBoxBackground, juce::Colours::transparentBlack));
}

int ButtonsListBox::getMinimumRowHeight()
{
    return juce::jmax (1, methodsFor (*this).getButtonsListBoxRowHeight (*this));
}

void ButtonsListBox::resized()
{
    list.setBounds (getLocalBounds());

    // Few rows share the height; many keep the look and feel's height and scroll.
    const int rows = model.getItems().size();
    // At a height of 200, 4 rows get 50 pixels each; 20 rows would get 10, so a minimum of 24 wins
    // and the list scrolls. An empty list avoids the division and takes the minimum.
    const int sharedHeight = rows > 0 ? juce::roundToInt ((double) getHeight() / rows) : 0;
    list.setRowHeight (juce::jmax (getMinimumRowHeight(), sharedHeight));

    // The list sets its step to the row height; a wheel notch moves 20 pixels whatever the rows.
    if (auto* viewport = list.getViewport())
        viewport->setSingleStepSizes (scrollStep, scrollStep);
}

void ButtonsListBox::colourChanged()
{
    setOpaque (findColourOr (*this, ColourIds::buttonsListBoxBackground, juce::Colours::transparentBlack).isOpaque());
    repaint();
}

void ButtonsListBox::lookAndFeelChanged()
{
    colourChanged();
    resized();
}

void ButtonsListBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto& items = model.getItems();
    selectedFlags.clearQuick();

    for (int i = 0; i < items.size(); ++i)
        selectedFlags.add (list.isRowSelected (i));

    // This is the row selected last, not the lowest one on screen. With nothing selected it is -1,
    // and the item is then an empty string.
    const int lastRow = list.getLastRowSelected();
    const auto lastItem = items[lastRow];

    // A listener may close the panel that holds this box.
    juce::Component::SafePointer<ButtonsListBox> self (this);
    listeners.call ([&] (Listener* l) { l->buttonsListItemSelected (this, lastItem, lastRow); });

    if (self == nullptr)
        return;

    // Copies: a listener may change the items or the selection while the others wait.
    const auto itemsNow = items;
    const auto flagsNow = selectedFlags;
    listeners.call ([&] (Listener* l) { l->buttonsListSelectionChanged (this, itemsNow, flagsNow); });
}

} // namespace mirvak
