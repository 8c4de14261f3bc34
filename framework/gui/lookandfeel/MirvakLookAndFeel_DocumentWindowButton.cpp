/*
 * Paints a title-bar button in two layers: a centred square, then a shape scaled to fit inside it.
 * Hover, press, enabled and toggle state are read afresh at each paint, so the button keeps no
 * drawing state beyond its two paths. The square blends with the parent window until the mouse is
 * over it.
 */
#include "MirvakLookAndFeel_DocumentWindowButton.h"

namespace mirvak
{

MirvakLookAndFeel_DocumentWindowButton::MirvakLookAndFeel_DocumentWindowButton (const juce::String& name,
                                                                                const juce::Path& normal,
                                                                                const juce::Path& toggled)
    : juce::Button (name), normalShape (normal), toggledShape (toggled)
{
}

void MirvakLookAndFeel_DocumentWindowButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    // The parent is looked up while painting, so a changed window colour shows at the next
    // repaint. Outside a ResizableWindow the square is based on mid grey.
    const auto* window = findParentComponentOfClass<juce::ResizableWindow>();
    const auto background = window != nullptr ? window->getBackgroundColour() : juce::Colour (0xff808080);

    const auto centreX = (float) getWidth() * 0.5f;
    const auto centreY = (float) getHeight() * 0.5f;
    // Half the square's side, in whole pixels: a 24 × 24 button gives 0.65 × 12 = 7.8, so 8, and a
    // 16-pixel square.
    const auto half = (float) juce::roundToInt (0.65f * juce::jmin (centreX, centreY));

    if (isMouseOverButton)
    {
        const juce::Colour indianRed (0xffcd5c5c);
        g.setColour (isButtonDown ? indianRed.darker (0.2f) : indianRed);
    }
    else
    {
        g.setColour (background.brighter (0.2f));
    }

    g.fillRect (juce::Rectangle<float> (centreX - half, centreY - half, 2.0f * half, 2.0f * half));

    auto shapeColour = isMouseOverButton ? juce::Colours::white : juce::Colour (0xff555555).darker (0.4f);

    if (! isEnabled())
        shapeColour = shapeColour.withAlpha (0.6f);

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    const juce::Rectangle<float> shapeArea (centreX - 0.55f * half, centreY - 0.55f * half, 1.1f * half, 1.1f * half);

    if (shapeArea.isEmpty() || shape.isEmpty())
        return;

    g.setColour (shapeColour);
    g.fillPath (shape, shape.getTransformToScaleToFit (shapeArea, true));
}

} // namespace mirvak
