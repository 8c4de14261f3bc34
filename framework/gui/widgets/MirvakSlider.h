#pragma once

#include "../../params/Param.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A JUCE slider that shows its parameter's own text for a value (labels such as "1/4" or
    "-inf" included), and for two- and three-value styles a tooltip for the thumb under the mouse.
*/
class MirvakSlider : public juce::Slider
{
public:
    MirvakSlider (Param* param, const juce::String& name);

    juce::String getTextFromValue (double value) override;
    void mouseMove (const juce::MouseEvent&) override;

    void setMinThumbTooltip (const juce::String& text) { minThumbTooltip = text; }
    void setMaxThumbTooltip (const juce::String& text) { maxThumbTooltip = text; }

    /** 0: none, 1: the minimum thumb, 2: the maximum thumb. */
    int getThumbUnderMouse() const noexcept { return thumbUnderMouse; }

    Param* getParam() const noexcept { return param; }

private:
    Param* param;
    int thumbUnderMouse = 0;
    juce::String minThumbTooltip, maxThumbTooltip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirvakSlider)
};

} // namespace mirvak
