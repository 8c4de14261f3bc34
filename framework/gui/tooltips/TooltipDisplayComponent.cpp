/*
 * Polls the component under the mouse on a timer and puts its tooltip, or the default text, into a
 * label. update() remembers the last component and text, so a poll that finds neither changed
 * leaves the label alone. An empty remembered text means the default is on display, which
 * setDefaultText() relies on.
 */
#include "TooltipDisplayComponent.h"
#include "../core/PluginMoveDetector.h"

namespace mirvak
{

TooltipDisplayComponent::TooltipDisplayComponent (const juce::String& defaultTextToUse)
    : defaultText (defaultTextToUse)
{
    label.setMinimumHorizontalScale (1.0f); // never squeezed
    label.setInterceptsMouseClicks (false, false);
    label.setText (defaultText, juce::dontSendNotification);
    addAndMakeVisible (label);
    applyColours();
    startTimer (intervalMs);
}

TooltipDisplayComponent::~TooltipDisplayComponent()
{
    stopTimer();
}

void TooltipDisplayComponent::setDefaultText (const juce::String& text)
{
    defaultText = text;

    if (lastText.isEmpty())
        label.setText (defaultText, juce::dontSendNotification);
}

juce::String TooltipDisplayComponent::tooltipFor (juce::Component* component)
{
    if (component == nullptr || ! PluginMoveDetector::isHostInForeground() || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        return client->getTooltip();

    return {};
}

void TooltipDisplayComponent::update()
{
    auto& desktop = juce::Desktop::getInstance();
    auto* under = desktop.getMainMouseSource().getComponentUnderMouse();
    const auto text = tooltipFor (under);

    // Nothing under the mouse on the first pass would match the initial members, so shownOnce
    // forces one real update.
    if (shownOnce && text == lastText && under == lastComponent.getComponent())
        return;

    shownOnce = true;
    lastComponent = under;
    lastText = text;
    label.setText (text.isNotEmpty() ? text : defaultText, juce::dontSendNotification);
}

void TooltipDisplayComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
}

void TooltipDisplayComponent::resized()
{
    // A tenth of the height goes at top and bottom: 20 high leaves the label 16.
    label.setBounds (getLocalBounds().reduced (6, juce::roundToInt (0.1 * getHeight())));
}

void TooltipDisplayComponent::colourChanged()
{
    applyColours();
}

void TooltipDisplayComponent::lookAndFeelChanged()
{
    applyColours();
}

void TooltipDisplayComponent::applyColours()
{
    // An opaque component must cover its whole area, so a translucent background needs the parent
    // painted behind it.
    setOpaque (findColour (backgroundColourId).getAlpha() == 255);
    label.setColour (juce::Label::textColourId, findColour (textColourId));
    repaint();
}

} // namespace mirvak
