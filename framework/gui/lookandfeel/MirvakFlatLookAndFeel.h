#pragma once

#include "MirvakLookAndFeel.h"

namespace mirvak
{

/** The flat dark style of the plugin editor: buttons that show a background only under the
    mouse, LED tick boxes, disc-shaped slider knobs on thin tracks, arc rotary sliders, hairline
    tab outlines. Its colour entries replace those of MirvakLookAndFeel where the flat style
    differs. Value fills, knob centres and LED rings switch to the frozen colour while the control
    belongs to a widget whose parameter is frozen; the protected helpers below let the plugin's own
    look and feel apply the same rules.
*/
class MirvakFlatLookAndFeel : public MirvakLookAndFeel
{
public:
    MirvakFlatLookAndFeel();

    //==============================================================================
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    /** Only under the mouse, in the button's own buttonColourId (not the colour passed). */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;

    /** An LED: three nested rounded squares, the outer ring in the frozen colour when frozen. */
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isMouseOverButton, bool isButtonDown) override;

    /** Text editors of the flat style have no outline. */
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                     float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    int getTabButtonOverlap (int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

    void drawFilledPathButton (juce::Graphics&, FilledPathButton&, bool isMouseOver, bool isButtonDown, int leftInset,
                               int topInset, int rightInset, int bottomInset) override;

    //==============================================================================
    /** The text box of sliders under the flat style. On a rotary slider the box covers the
        middle of the knob, so presses, drags and the wheel on it turn the knob as if they had
        reached the slider; on other sliders it keeps them to itself, like JUCE's own box.
    */
    class SliderLabelComp : public juce::Label
    {
    public:
        SliderLabelComp();

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

        /** Screen readers see the slider, not its box. */
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    private:
        /** The slider this box belongs to, when that slider is rotary. */
        juce::Slider* findRotarySlider() const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabelComp)
    };

protected:
    //==============================================================================
    /** The parameter widget the component is, or lies inside; nullptr when there is none. */
    static const PluginWidget* findWidget (const juce::Component& component);

    /** True when the component is, or lies inside, a widget whose (first) parameter is frozen. */
    static bool isFrozen (const juce::Component& component);

    /** The component's value colour (ColourIds::valueFill), or the frozen colour
        (ColourIds::valueFillFrozen) when isFrozen. Alpha unchanged. */
    static juce::Colour findValueColour (const juce::Component& component);

    /** Disabled controls are drawn at half strength: 1 when enabled, 0.5 otherwise. */
    static float alphaFactor (const juce::Component& component);

    /** A slider knob in the given square: a disc of ringColour inset by 17 % of the radius, and a
        centre disc of centreColour inset by 45 %. */
    static void drawKnob (juce::Graphics& g, juce::Rectangle<float> square, juce::Colour ringColour,
                          juce::Colour centreColour);

    /** The centre colour of a slider's knob: the value colour (frozen colour when frozen) at the
        slider's alpha factor, brightened while the mouse is over or dragging a MirvakSlider whose
        thumb under the mouse is this knob. knobIndex: 0 the single (value) thumb, 1 the minimum,
        2 the maximum thumb, as MirvakSlider::getThumbUnderMouse counts them. */
    static juce::Colour getKnobCentreColour (const juce::Slider& slider, int knobIndex);

    /** The flat tab: front tab in its background colour, others darker (lighter under the mouse),
        hairlines on every edge but the one facing the content, and the left one only when asked. */
    void drawFlatTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown, bool withLeftEdge);

    /** The hairline thickness: half a pixel in hi-res. */
    float hairline() const noexcept { return hiRes ? 0.5f : 1.0f; }

    /** A toggle button's text right of its tick box, from textX to 2 pixels before the right edge. */
    static void drawToggleText (juce::Graphics& g, juce::ToggleButton& button, float fontSize, int textX);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirvakFlatLookAndFeel)
};

} // namespace mirvak
