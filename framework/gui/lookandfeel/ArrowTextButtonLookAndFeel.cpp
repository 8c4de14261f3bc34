/*
 * Paints a text button as a rounded face with its text and a small arrow centred as one group. The
 * background pass ignores the hover flag and the text pass turns it into a colour, while a press
 * changes both. The font and the arrow take their sizes from the button's height.
 */
#include "ArrowTextButtonLookAndFeel.h"

#include "../core/MirvakColourIds.h"
#include "../icons/FrameworkIcons.h"

namespace mirvak
{

void ArrowTextButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool, bool isButtonDown)
{
    constexpr float corner = 4.0f;
    const auto colour = button.findColour (juce::TextButton::buttonColourId);
    const auto bounds = button.getLocalBounds().toFloat();

    g.setColour (colour);
    g.fillRoundedRectangle (bounds, corner);

    // The rim goes while the button is pressed, so the face looks pushed in.
    if (button.isEnabled() && ! isButtonDown)
    {
        g.setColour (colour.brighter (0.4f));
        drawHiResRoundedRectangle (corner, g, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    }
}

void ArrowTextButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                                                 bool isButtonDown)
{
    // A toggled or held button takes the on colour even under the mouse, so hover shows only in
    // the off state.
    const bool on = button.getToggleState() || isButtonDown;
    const int colourId = on                  ? (int) juce::TextButton::textColourOnId
                         : isMouseOverButton ? ColourIds::arrowTextButtonTextOver
                                             : (int) juce::TextButton::textColourOffId;

    const auto bounds = button.getLocalBounds().toFloat();
    const juce::Font font (0.88f * bounds.getHeight());
    const auto text = button.getButtonText();

    // The text and the arrow after it are centred together; a long text gives way to the arrow.
    const auto arrowSize = 0.45f * font.getHeight();
    const auto gap = text.isEmpty() ? 0.0f : 0.2f * font.getHeight();
    // A button 100 by 25 has a font height of 22, an arrow of 9.9 and a gap of 4.4, so the text
    // gets at most 85.7; a text 50 wide starts at 17.85.
    const auto textWidth =
        juce::jmin (font.getStringWidthFloat (text), juce::jmax (0.0f, bounds.getWidth() - gap - arrowSize));
    const auto left = bounds.getX() + 0.5f * juce::jmax (0.0f, bounds.getWidth() - (textWidth + gap + arrowSize));

    g.setColour (button.findColour (colourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (left, bounds.getY(), textWidth, bounds.getHeight()),
                juce::Justification::centredLeft, true);

    const auto arrow = FrameworkIcons::arrowIcon();
    const juce::Rectangle<float> arrowArea (left + textWidth + gap, bounds.getCentreY() - 0.5f * arrowSize, arrowSize,
                                            arrowSize);
    // Scaled with its proportions kept, in the colour already set for the text.
    g.fillPath (arrow, arrow.getTransformToScaleToFit (arrowArea, true));
}

} // namespace mirvak
