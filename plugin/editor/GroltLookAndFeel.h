#pragma once

#include "framework/gui/lookandfeel/MirvakFlatLookAndFeel.h"

/** The look of Grolt's editor, set on the whole editor so that every panel, widget and framework
    bar inside draws with it. On top of the flat framework style it brings the plugin's colours
    (dark panels, a warm accent, a blue for frozen parameters), rotary knobs drawn as a thin ring
    with a value arc, the LFO's modulation arc and a pointer dot, toggle buttons drawn as round
    LEDs with a label, and vertical faders and fonts whose sizes follow the editor's height, which
    the editor stores with setEditorHeight() on every resize (setHiRes() for 2x displays).
*/
class GroltLookAndFeel : public mirvak::MirvakFlatLookAndFeel
{
public:
    /** Colour ids of the plugin's panels (the framework's ids are in MirvakColourIds.h). */
    enum ColourIds
    {
        panelBackgroundColourId = 0x0c3298da,
        panelRuleColourId = 0x0c329824 // the main panel's horizontal rule
    };

    GroltLookAndFeel();

    //==============================================================================
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    juce::Font getPopupMenuFont() override;

    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    juce::Font getBubbleFont (mirvak::PopupBubbleComponent&, juce::Component& owner) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltLookAndFeel)
};
