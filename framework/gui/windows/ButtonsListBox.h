#pragma once

#include "../../base/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mirvak
{

class ButtonsListBox;

/** The rows of a ButtonsListBox: their texts and the kind of button each row shows. Selection
    changes reach the box as one asynchronous change message, however many rows changed at once. */
class ButtonsListBoxModel : public juce::ListBoxModel,
                            public juce::ChangeBroadcaster
{
public:
    enum ButtonKind
    {
        toggleButtons = 0, // check boxes
        textButtons = 1    // text buttons that stay down while their row is selected
    };

    explicit ButtonsListBoxModel (ButtonsListBox& owner);

    void setItems (const juce::StringArray& newItems) { items = newItems; }
    const juce::StringArray& getItems() const noexcept { return items; }

    void setButtonKind (int kind) noexcept { buttonKind = kind; }
    int getButtonKind() const noexcept { return buttonKind; }

    int getNumRows() override { return items.size(); }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

private:
    juce::StringArray items;
    int buttonKind = toggleButtons;
    juce::Component::SafePointer<ButtonsListBox> owner;

    JUCE_DECLARE_NON_COPYABLE (ButtonsListBoxModel)
};

/** One row of a ButtonsListBox: a button filling the row. Switching the button on selects the
    row in the list, switching it off deselects it; the list's selection then sets the button. */
class ButtonListBoxComponent : public juce::Component,
                               public juce::Button::Listener
{
public:
    ButtonListBoxComponent (ButtonsListBox& owner, int buttonKind);
    ~ButtonListBoxComponent() override;

    /** Shows a row: its text, its selection (without notification) and its radio group. */
    void update (int row, const juce::String& text, bool isSelected, int radioGroup);

    int getRow() const noexcept { return row; }
    int getButtonKind() const noexcept { return buttonKind; }
    juce::Button& getButton() noexcept { return *button; }

    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    juce::Component::SafePointer<ButtonsListBox> owner;
    const int buttonKind;
    std::unique_ptr<juce::Button> button;
    int row = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonListBoxComponent)
};

/** A list whose rows are buttons (check boxes by default): the list's selection is the set of
    buttons that are on, with one row at a time unless multiple selection is on. Rows are at
    least as high as the look and feel asks and share the box's height when there are few of them;
    a scroll bar appears when they do not fit. Listeners hear each selection change once, on the
    message thread.
*/
class ButtonsListBox : public juce::Component,
                       public juce::ChangeListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The row selected last (-1 and an empty text when none is). */
        virtual void buttonsListItemSelected (ButtonsListBox*, const juce::String& /*item*/, int /*row*/) {}

        /** The whole selection: one flag per item. */
        virtual void buttonsListSelectionChanged (ButtonsListBox*, const juce::StringArray& /*items*/,
                                                  const juce::Array<bool>& /*selectedFlags*/)
        {
        }
    };

    /** What the box asks of its look and feel; every framework look and feel inherits the default. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;

        /** The smallest row height; rows grow to share the box's height when there are few. */
        virtual int getButtonsListBoxRowHeight (ButtonsListBox&) { return 20; }
    };

    static constexpr int scrollStep = 20;

    explicit ButtonsListBox (Listener* listener = nullptr);
    ~ButtonsListBox() override;

    void setItems (const juce::StringArray& items);
    const juce::StringArray& getItems() const noexcept { return model.getItems(); }

    /** ButtonsListBoxModel::toggleButtons or ButtonsListBoxModel::textButtons. */
    void setButtonKind (int kind);
    int getButtonKind() const noexcept { return model.getButtonKind(); }

    void setMultipleSelection (bool shouldAllowMultiple);
    bool isMultipleSelection() const noexcept { return multipleSelection; }

    /** Without scrolling; the other rows stay selected only with multiple selection. */
    void selectRow (int row);
    void deselectRow (int row);
    bool isRowSelected (int row) const { return list.isRowSelected (row); }

    /** The selection as the listeners last heard it, one flag per item. */
    const juce::Array<bool>& getSelectedFlags() const noexcept { return selectedFlags; }

    juce::ListBox& getListBox() noexcept { return list; }

    /** The look and feel's smallest row height. */
    int getMinimumRowHeight();

    /** The component showing a row, while the row is on screen. */
    ButtonListBoxComponent* getRowComponent (int row) const;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    ListenerArray<Listener> listeners;
    ButtonsListBoxModel model; // before the list, which points to it
    juce::ListBox list { "buttonsList", nullptr };
    bool multipleSelection = false;
    juce::Array<bool> selectedFlags;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonsListBox)
};

} // namespace mirvak
