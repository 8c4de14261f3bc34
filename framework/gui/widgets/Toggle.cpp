/*
 * Keeps one button and one parameter in step. Both constructors pass their button to takeButton();
 * after that buttonClicked() writes 0 or 1 and refreshFromParam() shows the value without
 * notification, each applying the same inversion.
 */
#include "Toggle.h"

namespace mirvak
{

Toggle::Toggle (PluginProcessor& processorToUse, const juce::String& parameterId, const juce::Path& path)
    : PluginWidget (processorToUse, parameterId)
{
    takeButton (std::make_unique<FilledPathButton> ("Button" + parameterId, path));
}

Toggle::Toggle (PluginProcessor& processorToUse, const juce::String& parameterId, std::unique_ptr<juce::Button> buttonToUse)
    : PluginWidget (processorToUse, parameterId), inverted (true)
{
    takeButton (std::move (buttonToUse));
}

Toggle::~Toggle()
{
    if (button != nullptr)
    {
        button->removeListener (this);
        button->removeMouseListener (this);
    }
}

void Toggle::takeButton (std::unique_ptr<juce::Button> newButton)
{
    button = std::move (newButton);
    button->setClickingTogglesState (true);
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (*button);
    // Comes after the button is stored, as the current value is delivered at once.
    listenToParam();
    button->addMouseListener (this, false);
    button->addListener (this);
}

// The button fills the widget and is what the mouse meets, so it needs the text too.
void Toggle::setTooltip (const juce::String& text)
{
    PluginWidget::setTooltip (text);

    if (button != nullptr)
        button->setTooltip (text);
}

void Toggle::refreshFromParam()
{
    if (auto* param = getParam(); param != nullptr && button != nullptr)
    {
        const double v = param->getValue();
        // A value of 0.2 shows off normally and on when inverted; exactly 0.5 shows on in both
        // cases.
        button->setToggleState (inverted ? v <= 0.5 : v >= 0.5, juce::dontSendNotification);
    }

    repaint();
}

void Toggle::resized()
{
    if (button != nullptr)
        button->setBounds (getLocalBounds());
}

void Toggle::colourChanged()
{
    // Without a colour set on the widget itself, the button keeps its own.
    if (button != nullptr && isColourSpecified (buttonColourId))
        button->setColour (buttonColourId, findColour (buttonColourId));
}

void Toggle::buttonClicked (juce::Button* clicked)
{
    if (clicked != button.get())
        return;

    beginUserGesture();
    const bool on = button->getToggleState();
    // The button has already toggled: on writes 1, or 0 when inverted; off writes the opposite.
    setParamFromUser (on != inverted ? 1.0 : 0.0);

    if (const auto& text = on ? onTooltip : offTooltip; text.isNotEmpty())
        setTooltip (text);

    endUserGesture();
}

} // namespace mirvak
