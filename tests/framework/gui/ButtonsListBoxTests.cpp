/*
 * Checks a list whose rows are buttons: how row height and scroll bar follow from the number of
 * items, and how a click becomes a selection that listeners, flags and button states agree on. The
 * clicks travel as messages, so the second test has to pump the queue before it looks at any
 * result.
 */
#include "framework/gui/windows/ButtonsListBox.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

TEST (ButtonsListBox, FewRowsShareTheHeightManyKeepTheirsAndScroll)
{
    JuceAssertionCatcher assertions;

    struct Case
    {
        int items, rowHeight;
        bool scrollBar;
    };

    // In a box 90 high, 3 items get 30 each and a single one all 90. Ten would get 9 each, so they
    // stay at 20, and their 200 in total needs the scroll bar.
    for (const auto& c : { Case { 3, 30, false }, Case { 10, 20, true }, Case { 1, 90, false } })
    {
        mirvak::ButtonsListBox box;
        box.setSize (200, 90);
        box.setVisible (true);

        juce::StringArray items;

        for (int i = 0; i < c.items; ++i)
            items.add ("item " + juce::String (i));

        box.setItems (items);
        EXPECT_EQ (box.getListBox().getRowHeight(), c.rowHeight) << c.items;
        EXPECT_EQ (box.getListBox().getVerticalScrollBar().isVisible(), c.scrollBar) << c.items;
        EXPECT_EQ (box.getListBox().getVerticalScrollBar().getSingleStepSize(), (double) mirvak::ButtonsListBox::scrollStep)
            << c.items;
    }
}

TEST (ButtonsListBox, RowButtonsSelectRowsAndTheListenersHearTheSelection)
{
    JuceAssertionCatcher assertions;

    struct Recorder : mirvak::ButtonsListBox::Listener
    {
        void buttonsListItemSelected (mirvak::ButtonsListBox*, const juce::String& item, int row) override
        {
            lastItem = item;
            lastRow = row;
        }

        void buttonsListSelectionChanged (mirvak::ButtonsListBox*, const juce::StringArray&,
                                          const juce::Array<bool>& flags) override
        {
            selections.add (flags);
        }

        juce::String lastItem;
        // Starts at a value that is no row index, so a callback that never came cannot pass for a
        // selected row.
        int lastRow = -2;
        juce::Array<juce::Array<bool>> selections;
    };

    for (const bool multiple : { false, true })
    {
        // Declared before the box, which holds its address, so that it is destroyed after it.
        Recorder recorder;
        mirvak::ButtonsListBox box (&recorder);
        box.setMultipleSelection (multiple);
        box.setSize (200, 90);
        box.setVisible (true);
        box.setItems ({ "a", "b", "c" });

        // Clicks a row's button. The click and the list's change message that tells the listeners
        // are both posted messages, so once none is left waiting both have been delivered.
        auto click = [&] (int row)
        {
            auto* rowComponent = box.getRowComponent (row);
            // A failed ASSERT returns from this lambda only; the test itself goes on with the
            // checks after the click.
            ASSERT_NE (rowComponent, nullptr) << row;
            rowComponent->getButton().triggerClick();
            messagepump::drain();
        };

        click (1);
        EXPECT_EQ (recorder.lastItem, "b");
        EXPECT_EQ (recorder.lastRow, 1);
        EXPECT_EQ (recorder.selections.getLast(), juce::Array<bool> ({ false, true, false }));

        click (2);
        // Row 1 is still selected from the first click: multiple selection adds row 2 to it,
        // single selection replaces it.
        const auto expected =
            multiple ? juce::Array<bool> ({ false, true, true }) : juce::Array<bool> ({ false, false, true });
        EXPECT_EQ (recorder.selections.getLast(), expected) << (multiple ? "multiple" : "single");
        EXPECT_EQ (box.getSelectedFlags(), expected);

        // The row buttons show the selection.
        for (int row = 0; row < 3; ++row)
            if (auto* rowComponent = box.getRowComponent (row); rowComponent != nullptr)
                EXPECT_EQ (rowComponent->getButton().getToggleState(), (bool) expected[row]) << row;
            else
                ADD_FAILURE() << "row " << row << " has no component";

        // A second click takes a row off in multiple selection; a single selection keeps its row.
        click (2);
        // In multiple mode the click toggles row 2 off, so the expected value is false; in single
        // mode it is true.
        EXPECT_EQ (box.isRowSelected (2), ! multiple);
    }
}
