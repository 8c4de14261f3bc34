/*
 * Builds a question label and two buttons, places them and passes a click on to the listeners as
 * one flag: true for the first button, false for the second. The positions come from
 * layoutConfirmDialog, which the current look and feel can override, and resized applies them. The
 * label holds its own copy of the text colour, so the constructor and each colour or look and feel
 * change write it again. Nothing here hides the dialog after an answer.
 */
#include "ConfirmDialogComponent.h"

#include "../core/MirvakColourIds.h"
#include "FindColourOr.h"

namespace mirvak
{

namespace
{
    // Uses the component's look and feel when it implements the layout interface; any other falls
    // back to one shared default object, so resized has a layout to call either way.
    ConfirmDialogComponent::MirvakLookAndFeelMethods& methodsFor (const juce::Component& c)
    {
        if (auto* methods = dynamic_cast<ConfirmDialogComponent::MirvakLookAndFeelMethods*> (&c.getLookAndFeel()))
            return *methods;

        static ConfirmDialogComponent::MirvakLookAndFeelMethods defaults;
        return defaults;
    }
}

ConfirmDialogComponent::Layout ConfirmDialogComponent::MirvakLookAndFeelMethods::layoutConfirmDialog (ConfirmDialogComponent& dialog)
{
    const int width = dialog.getWidth(), height = dialog.getHeight();
    // At height 100 this is 33: the label is 54 high and the buttons start at 55, just below it.
    const int third = juce::roundToInt (height * 0.33);
    Layout layout;
    layout.questionLabel = { 5, 0, width - 10, 2 * third - 12 };

    // The two buttons side by side, 20 pixels apart, centred as a pair.
    const int w1 = dialog.firstButton.getBestWidthForHeight (24), w2 = dialog.secondButton.getBestWidthForHeight (24);
    // With width 300 and buttons 60 and 80 wide, x is 150 - 80 = 70; the second button runs from
    // 150 to 230, which leaves 70 on both sides.
    const int x = juce::roundToInt (width * 0.5) - juce::roundToInt ((w1 + w2 + 20) * 0.5);
    const int y = height - third - 12;
    layout.firstButton = { x, y, w1, 24 };
    layout.secondButton = { x + w1 + 20, y, w2, 24 };
    return layout;
}

//==============================================================================
ConfirmDialogComponent::ConfirmDialogComponent (const juce::String& question, const juce::String& firstButtonText,
                                                const juce::String& secondButtonText)
{
    // The question keeps JUCE's plain label drawing whatever the window's look and feel.
    questionLabel.setLookAndFeel (&questionLookAndFeel);
    questionLabel.setJustificationType (juce::Justification::centred);
    questionLabel.setText (question, juce::dontSendNotification);
    addAndMakeVisible (questionLabel);

    firstButton.setButtonText (firstButtonText);
    secondButton.setButtonText (secondButtonText);

    for (auto* b : { &firstButton, &secondButton })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }

    colourChanged();
}

ConfirmDialogComponent::~ConfirmDialogComponent()
{
    firstButton.removeListener (this);
    secondButton.removeListener (this);
    questionLabel.setLookAndFeel (nullptr);
}

void ConfirmDialogComponent::setQuestion (const juce::String& question)
{
    questionLabel.setText (question, juce::dontSendNotification);
}

void ConfirmDialogComponent::buttonClicked (juce::Button* button)
{
    if (button != &firstButton && button != &secondButton)
        return;

    const bool firstClicked = button == &firstButton;
    listeners.call ([this, firstClicked] (Listener* l) { l->confirmDialogAnswered (this, firstClicked); });
}

void ConfirmDialogComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColourOr (*this, ColourIds::confirmDialogBackground, juce::Colour (0xffd3d3d3)));
}

void ConfirmDialogComponent::resized()
{
    const auto layout = methodsFor (*this).layoutConfirmDialog (*this);
    questionLabel.setBounds (layout.questionLabel);
    firstButton.setBounds (layout.firstButton);
    secondButton.setBounds (layout.secondButton);
}

void ConfirmDialogComponent::colourChanged()
{
    questionLabel.setColour (juce::Label::textColourId,
                             findColourOr (*this, ColourIds::confirmDialogText, juce::Colours::black));
}

void ConfirmDialogComponent::lookAndFeelChanged()
{
    colourChanged();
    // A new look and feel can bring another layout and other best button widths.
    resized();
}

} // namespace mirvak
