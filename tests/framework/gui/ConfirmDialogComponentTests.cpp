/*
 * Clicks both buttons of a confirm dialog and checks that two listeners hear the same answers in
 * the same order, then that the buttons stand side by side.
 */
#include "framework/gui/windows/ConfirmDialogComponent.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

TEST (ConfirmDialog, TheAnswerReachesEveryListenerWithTheButtonClicked)
{
    JuceAssertionCatcher assertions;

    struct Recorder : mirvak::ConfirmDialogComponent::Listener
    {
        void confirmDialogAnswered (mirvak::ConfirmDialogComponent* d, bool first) override
        {
            dialogs.add (d);
            answers.add (first);
        }

        juce::Array<mirvak::ConfirmDialogComponent*> dialogs;
        juce::Array<bool> answers;
    };

    mirvak::ConfirmDialogComponent dialog ("Replace the preset?", "cancel", "ok");
    dialog.setSize (300, 120);
    Recorder one, two;
    dialog.addListener (&one);
    dialog.addListener (&two);

    // triggerClick posts the click as a message, so the queue is drained after it; with both
    // clicks pending together, neither answer could be tied to its button.
    dialog.getFirstButton().triggerClick();
    messagepump::drain();
    dialog.getSecondButton().triggerClick();
    messagepump::drain();

    for (auto* r : { &one, &two })
    {
        EXPECT_EQ (r->answers, juce::Array<bool> ({ true, false }));
        EXPECT_EQ (r->dialogs, juce::Array<mirvak::ConfirmDialogComponent*> ({ &dialog, &dialog }));
    }

    // The default layout: both buttons on one row below the question, "cancel" on the left.
    EXPECT_EQ (dialog.getFirstButton().getY(), dialog.getSecondButton().getY());
    EXPECT_EQ (dialog.getSecondButton().getX(), dialog.getFirstButton().getRight() + 20);
    // The recorders are declared after the dialog and are destroyed before it, so they have to
    // leave its listener list first.
    dialog.removeListener (&one);
    dialog.removeListener (&two);
}
