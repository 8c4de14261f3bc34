#pragma once

#include "MirvakSlider.h"
#include "PluginWidget.h"

namespace mirvak
{

/** A slider bound to a parameter, used for every knob and fader. A drag is one undo step and one
    host gesture; a value within a tenth of a step of 0 is written as exactly 0; double-click and
    Alt-click return to the default; Ctrl-drag adjusts finely; the wheel moves it. Its tooltip,
    shown in the hover bubble, is the current value text, built on the message thread.
*/
class Fader : public PluginWidget,
              public juce::Slider::Listener
{
public:
    Fader (PluginProcessor& processor, const juce::String& parameterId,
           juce::Slider::SliderStyle style = juce::Slider::RotaryHorizontalVerticalDrag);
    ~Fader() override;

    MirvakSlider& getSlider() noexcept { return slider; }

    /** Switches JUCE's own value pop-up shown while dragging. */
    void setSliderPopupEnabled (bool shouldShow);

    void setTooltip (const juce::String& text) override;

    void resized() override;
    void refreshFromParam() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

protected:
    void prepareTooltip() override;

private:
    MirvakSlider slider;
    std::atomic<bool> valueTextStale { true };
    bool dragging = false;
    bool updatingSlider = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fader)
};

} // namespace mirvak
