/*
 * Gives tabbed windows a two-tone background and tabs without gaps or doubled lines. The window is
 * filled as two halves, the tabs go through the inherited drawFlatTabButton without their left
 * hairline, and the bar frames the row with hairlines of its own, so the three tab methods have to
 * be changed together.
 */
#include "AboutAndPrefsLookAndFeel.h"

#include "../core/MirvakColourIds.h"

namespace mirvak
{

AboutAndPrefsLookAndFeel::AboutAndPrefsLookAndFeel()
{
    // Copied now, like the windows style's own copies of the value colour.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, findColour (ColourIds::valueFill));
}

void AboutAndPrefsLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int w, int h,
                                                              const juce::BorderSize<int>&, juce::ResizableWindow& window)
{
    constexpr float corner = 4.0f;
    const auto background = window.getBackgroundColour();
    const auto width = (float) w;
    // Halved as a float: a height of 301 gives two bands of 150.5, and the lower one still ends at
    // the bottom edge.
    const auto half = 0.5f * (float) h;

    g.setColour (background.darker (0.15f));
    g.fillRoundedRectangle (0.0f, 0.0f, width, half, corner);
    g.setColour (background);
    g.fillRoundedRectangle (0.0f, half, width, half, corner);
}

int AboutAndPrefsLookAndFeel::getTabButtonOverlap (int)
{
    return 0;
}

void AboutAndPrefsLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    drawFlatTabButton (button, g, isMouseOver, isMouseDown, false);
}

void AboutAndPrefsLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    const auto t = hairline();
    const auto width = (float) w;
    const auto height = (float) h;

    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));

    // Side tabs are stacked, so their frame runs down both sides instead.
    if (bar.isVertical())
    {
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, t, height));
        g.fillRect (juce::Rectangle<float> (width - t, 0.0f, t, height));
    }
    else
    {
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, width, t));
        g.fillRect (juce::Rectangle<float> (0.0f, height - t, width, t));
    }
}

} // namespace mirvak
