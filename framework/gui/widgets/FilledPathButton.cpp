/*
 * Stores three paths and four insets, and paints them by one of two routes. A look and feel that
 * implements MirvakLookAndFeelMethods draws the background and then the path, using the insets;
 * with another one the button fills the path itself, without background or insets. Setters
 * repaint, so changes show at once.
 */
#include "FilledPathButton.h"

namespace mirvak
{

FilledPathButton::FilledPathButton (const juce::String& name, const juce::Path& path)
    : FilledPathButton (name, path, path, path)
{
}

FilledPathButton::FilledPathButton (const juce::String& name, const juce::Path& normalPath, const juce::Path& overPath,
                                    const juce::Path& downPath)
    : juce::Button (name), normal (normalPath), over (overPath), down (downPath)
{
}

void FilledPathButton::setPaths (const juce::Path& normalPath, const juce::Path& overPath, const juce::Path& downPath)
{
    normal = normalPath;
    over = overPath;
    down = downPath;
    repaint();
}

void FilledPathButton::setInsets (int left, int top, int right, int bottom) noexcept
{
    insetLeft = left;
    insetTop = top;
    insetRight = right;
    insetBottom = bottom;
    repaint();
}

void FilledPathButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const bool overAndEnabled = isMouseOver && isEnabled();
    auto& lf = getLookAndFeel();

    // The look and feel is asked through a cast because the interface is separate from JUCE's
    // LookAndFeel class. The background goes first so that the path lies on top of it.
    if (auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&lf))
    {
        const auto background = findColour (isButtonDown ? backgroundDownColourId
                                                         : (overAndEnabled ? backgroundOverColourId : backgroundNormalColourId));
        lf.drawButtonBackground (g, *this, background, overAndEnabled, isButtonDown);
        methods->drawFilledPathButton (g, *this, overAndEnabled, isButtonDown, insetLeft, insetTop, insetRight, insetBottom);
        return;
    }

    // Any other look and feel: the path alone, fitted.
    const bool on = getToggleState() || isButtonDown;
    const auto& path = on ? down : (overAndEnabled ? over : normal);
    g.setColour (findColour (on ? pathOnColourId : (overAndEnabled ? pathOverColourId : pathNormalColourId)));
    // A 24 by 24 button leaves a 20 by 20 area, into which the path is scaled with its proportions
    // kept.
    const auto area = getLocalBounds().toFloat().reduced (2.0f);
    g.fillPath (path, path.getTransformToScaleToFit (area, true));
}

} // namespace mirvak
