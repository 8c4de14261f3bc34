/*
 * Paints a value bubble as a filled rounded box with a thin outline, in the bubble's own colours
 * and without using the tip point.
 */
#include "TooltipBubbleLookAndFeel.h"

namespace mirvak
{

void TooltipBubbleLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>&,
                                           const juce::Rectangle<float>& body)
{
    constexpr float cornerSize = 3.0f;

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRoundedRectangle (body, cornerSize);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    // Inset by half the 1 px stroke, so the outline stays inside the body.
    g.drawRoundedRectangle (body.reduced (0.5f), cornerSize, 1.0f);
}

} // namespace mirvak
