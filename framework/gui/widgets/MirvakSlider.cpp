/*
 * Replaces the slider's value text with the parameter's and follows which end thumb the mouse is
 * closer to. Without a parameter, or when it returns empty text, the slider formats the number
 * itself.
 */
#include "MirvakSlider.h"

namespace mirvak
{

MirvakSlider::MirvakSlider (Param* paramToUse, const juce::String& name)
    : juce::Slider (name), param (paramToUse)
{
}

juce::String MirvakSlider::getTextFromValue (double value)
{
    if (param != nullptr)
    {
        const auto text = param->getText ((float) value, 0);

        if (text.isNotEmpty())
            return text;
    }

    // With two decimals and the suffix "Hz", 3.14159 becomes "3.14 Hz"; with none, 2.6 is rounded
    // to 3.
    const int decimals = getNumDecimalPlacesToDisplay();
    const auto number = decimals <= 0 ? juce::String (juce::roundToInt (value)) : juce::String (value, decimals);
    return number + " " + getTextValueSuffix();
}

void MirvakSlider::mouseMove (const juce::MouseEvent& e)
{
    juce::Slider::mouseMove (e);
    const auto style = getSliderStyle();
    const bool twoOrThreeValues = style == TwoValueHorizontal || style == TwoValueVertical
                               || style == ThreeValueHorizontal || style == ThreeValueVertical;

    if (! twoOrThreeValues)
        return;

    // The nearer thumb, by screen distance, with a slight bias towards the minimum one.
    const bool horizontal = isHorizontal();
    const auto mouse = horizontal ? e.position.x : e.position.y;
    const auto minPos = (float) getPositionOfValue (getMinValue());
    const auto maxPos = (float) getPositionOfValue (getMaxValue());
    // With thumbs at 40 and 100, a mouse at 70 is 30 from both and picks 1, while 71 gives 31
    // against 29 and picks 2. The middle thumb of a three-value slider is not considered.
    const int nearer = std::abs (mouse - minPos) <= std::abs (mouse - maxPos) + 0.1f ? 1 : 2;

    // Tooltip and repaint are limited to a change of thumb, as this runs on every mouse move.
    if (nearer != thumbUnderMouse)
    {
        thumbUnderMouse = nearer;
        setTooltip (nearer == 1 ? minThumbTooltip : maxThumbTooltip);
        repaint();
    }
}

} // namespace mirvak
