/*
 * Paints the editor's buttons, round LEDs and rotary knobs, lays out its vertical faders and picks
 * its font sizes. The constructor stores one colour scheme; the LED and knob drawing then look
 * colours up through the component being drawn, so a colour set on a single component wins over
 * the scheme. A toggle button works out its proportions from its height and hands the LED to the
 * tick box routine. A rotary knob asks an enclosing ControlledKnob for its modulation depth and
 * draws a plain value arc when there is none. Slider sizes follow the slider's own bounds, while
 * the popup menu font follows the stored editor height.
 */
#include "GroltLookAndFeel.h"

#include "ControlledKnob.h"

#include "framework/gui/core/EditorContext.h"
#include "framework/gui/core/MirvakColourIds.h"

#include <utility>

namespace
{
    namespace ids = mirvak::ColourIds;
    using FilledPathButton = mirvak::FilledPathButton;

    /** Disabled knobs and LEDs fade to 0.4 (alpha 102), whatever alpha their colours have. */
    float alphaFor (bool enabled)
    {
        return enabled ? 1.0f : 0.4f;
    }

    // Both the thumb radius and the layout below branch on this, so a style added here changes the
    // two together.
    bool isVerticalStyle (juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical ||
               style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical;
    }
}

//==============================================================================
GroltLookAndFeel::GroltLookAndFeel()
{
    // clang-format off
    const std::pair<int, juce::uint32> scheme[] {
        { ids::knobRing,                                    0xff111111 }, // outer disc of the knob pointer
        { ids::track,                                       0xff444444 },
        { ids::ledOff,                                      0xff303030 },
        { ids::valueFill,                                   0xffc69858 },
        { ids::valueFillFrozen,                             0xff0088ee },
        { juce::PopupMenu::backgroundColourId,              0xff191919 },
        { juce::PopupMenu::highlightedBackgroundColourId,   0xff191919 },
        { juce::PopupMenu::headerTextColourId,              0xff191919 },
        { juce::PopupMenu::textColourId,                    0xffaeaeae },
        { juce::PopupMenu::highlightedTextColourId,         0xffc69858 },
        { juce::Label::textColourId,                        0xffa8a8a8 },
        { juce::Label::backgroundColourId,                  0x00000000 },
        { juce::Label::backgroundWhenEditingColourId,       0xff000000 },
        { juce::Slider::textBoxTextColourId,                0xff808080 },
        { juce::Slider::textBoxHighlightColourId,           0xff808080 },
        { juce::TextButton::textColourOnId,                 0xffc69858 },
        { juce::TextButton::textColourOffId,                0xff444444 },
        { juce::TextButton::buttonColourId,                 0x00000000 },
        { juce::TextButton::buttonOnColourId,               0x00000000 },
        { juce::ToggleButton::textColourId,                 0xffa8a8a8 },
        { ids::dropDownListText,                            0xff808080 },
        { ids::arrowTextButtonTextOver,                     0xff808080 },
        { panelBackgroundColourId,                          0xff111111 },
        { panelRuleColourId,                                0xff292929 },
        { ids::tooltipDisplayBackground,                    0xff0c0c0c },
        { FilledPathButton::pathOnColourId,                 0xffc69858 },
        { FilledPathButton::pathNormalColourId,             0xff444444 },
        { FilledPathButton::pathOverColourId,               0xff808080 }, // also the LED ring and hover fill
        { ids::barMain,                                     0xffb91b18 },
    };
    // clang-format on

    for (const auto& [id, argb] : scheme)
        setColour (id, juce::Colour (argb));
}

//==============================================================================
void GroltLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                             bool isMouseOverButton, bool isButtonDown)
{
    // Multiplying keeps a transparent background transparent: the highlight and rim below scale
    // with this alpha too, so such a button draws no visible body at all.
    auto base = backgroundColour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // A button that is on keeps its colour under the mouse, so its state stays readable.
    if (isMouseOverButton && ! button.getToggleState() && ! base.isTransparent())
        base = base.contrasting (isButtonDown ? 0.2f : 0.1f);

    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    // The highlight's scale factor divides by the height, so an empty button has to leave before
    // that.
    if (width <= 0.0f || height <= 0.0f)
        return;

    // Corners that touch a neighbouring button stay square, so that a row of buttons reads as one.
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    juce::Path outline;
    // A corner is rounded only if neither of the two sides that meet there is connected. A button
    // connected only on its right keeps two round corners on the left and gets two square ones on
    // the right.
    outline.addRoundedRectangle (0.0f, 0.0f, width, height, 4.0f, 4.0f, ! (left || top), ! (right || top),
                                 ! (left || bottom), ! (right || bottom));

    g.setColour (base);
    g.fillPath (outline);

    // A light edge just inside the top, strongest on bright opaque colours, then a dark rim.
    const float a = base.getFloatAlpha();
    const float b = base.getBrightness();
    // Squaring the brightness makes the edge fade quickly on darker colours: opaque white gets
    // alpha 0.4, an opaque colour of brightness 0.5 only 0.1.
    g.setColour (juce::Colours::white.withAlpha (0.4f * a * b * b));
    // The outline is squeezed by 1.6 pixels and moved down by 1. At a height of 20 it runs from 1
    // to 19.4, so the light line shows below the top rim and stays inside the bottom one.
    g.strokePath (outline, juce::PathStrokeType (1.0f),
                  juce::AffineTransform::scale (1.0f, (height - 1.6f) / height).translated (0.0f, 1.0f));

    // Drawn last, so that the dark rim lies over the light edge where the two strokes meet.
    g.setColour (juce::Colours::black.withAlpha (0.4f * a));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void GroltLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                         bool isButtonDown)
{
    const int height = button.getHeight();
    const auto fontSize = (float) juce::roundToInt (0.5f * (float) height);

    // The dry and wet switches share a narrow row above their faders: their LEDs are smaller.
    const bool isDryOrWet = button.getName() == "DRY" || button.getName() == "WET";
    // The test above goes by component name, which a juce::ToggleButton takes from its constructor
    // text, so giving those buttons another name also changes their LED size. At a height of 30
    // the font size is 15 and the LED 13.5 wide, or 12 for the two named buttons.
    const float tickWidth = fontSize * (isDryOrWet ? 0.8f : 0.9f);

    drawTickBox (g, button, 4.0f, 0.5f * ((float) height - tickWidth), tickWidth, tickWidth, button.getToggleState(),
                 button.isEnabled(), isMouseOverButton, isButtonDown);

    // The last value grows with the LED to keep the text clear of it: a 13.5 wide LED starting at
    // 4 ends at 17.5, and 18 + 4 gives 22.
    drawToggleText (g, button, fontSize, juce::roundToInt (1.3f * tickWidth) + 4);
}

// Draws a thin ring with a filled disc inside it. All measures derive from the width, so callers
// should pass a square box to get circles.
void GroltLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                    bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown)
{
    if (w <= 0.0f || h <= 0.0f)
        return;

    // A button held down already looks lit, before its toggle state has changed.
    const bool lit = ticked || isButtonDown;
    const bool frozen = isFrozen (component);
    const float alpha = alphaFor (isEnabled);
    const auto colour = [&component, alpha] (int id) { return component.findColour (id).withAlpha (alpha); };

    const auto hoverColour = colour (FilledPathButton::pathOverColourId);
    const auto onColour = colour (frozen ? ids::valueFillFrozen : ids::valueFill);
    // A frozen parameter tints the ring as well, so that it can be recognised even while the LED
    // is off.
    const auto ringColour = frozen ? onColour : hoverColour;

    const juce::Rectangle<float> box (x, y, w, h);
    // One eighth of the width is the unit for both circles. With a width of 16 it is 2: the ring
    // is inset by 1 and the disc by 4, which leaves a dark gap between them.
    const float t = 0.125f * w;

    g.setColour (ringColour);
    g.drawEllipse (box.reduced (0.5f * t), 1.0f);

    juce::Colour fill;

    if (lit)
        fill = isMouseOverButton && isEnabled ? onColour.brighter (0.4f) : onColour;
    else
        fill = isMouseOverButton ? hoverColour : colour (ids::ledOff);

    g.setColour (fill);
    g.fillEllipse (box.reduced (2.0f * t));
}

//==============================================================================
juce::Font GroltLookAndFeel::getPopupMenuFont()
{
    // One thirtieth of the editor height: 600 gives 20, and below 330 the floor of 11 keeps the
    // text legible.
    return juce::Font (juce::jmax (11.0f, (float) editorHeight / 30.0f));
}

juce::Font GroltLookAndFeel::getBubbleFont (mirvak::PopupBubbleComponent&, juce::Component& owner)
{
    // The height is read from the editor that holds the owner rather than from the stored one. One
    // sixtieth of 1200 gives 20, and the floor of 11 applies below 660.
    if (auto* editor = mirvak::EditorContext::findFor (owner))
        return juce::Font (juce::jmax (11.0f, (float) editor->getEditorComponent().getHeight() / 60.0f));

    // An owner outside any editor offers no height to scale with, hence a fixed size.
    return juce::Font (20.0f);
}

//==============================================================================
int GroltLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const float factor = isVerticalStyle (slider.getSliderStyle()) ? 0.1f : 0.2f;
    // The smaller side decides and the fraction is cut off: a vertical fader 35 wide and 200 tall
    // gets a radius of 3, since 3.5 is truncated.
    return (int) ((float) juce::jmin (slider.getWidth(), slider.getHeight()) * factor);
}

// Splits a vertical slider into text box and travel area. For a fader of 40 by 200 with its box
// below, the box is 24 high at y 176, the thumb radius is 4, and the travel area becomes 32 by 168
// starting at (4, 4).
juce::Slider::SliderLayout GroltLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();

    if (! isVerticalStyle (style))
        return mirvak::MirvakFlatLookAndFeel::getSliderLayout (slider);

    const auto bounds = slider.getLocalBounds();
    const auto position = slider.getTextBoxPosition();
    const bool isBar = style == juce::Slider::LinearBarVertical;

    // The text box scales with the fader; the size the slider was given for it is not used.
    const int boxHeight = juce::roundToInt (0.12f * (float) bounds.getHeight());

    juce::Slider::SliderLayout layout;

    if (position != juce::Slider::NoTextBox)
    {
        const int boxY = position == juce::Slider::TextBoxBelow ? bounds.getHeight() - boxHeight : 0;
        // A bar shows its value on top of itself, so its text box covers the whole slider instead
        // of taking a strip away.
        layout.textBoxBounds = isBar ? bounds : juce::Rectangle<int> (0, boxY, bounds.getWidth(), boxHeight);
    }

    if (isBar)
    {
        // A bar has no thumb that could stick out at the ends, so a one pixel border is enough and
        // no strip is removed for the text.
        layout.sliderBounds = bounds.reduced (1);
        return layout;
    }

    auto area = bounds;

    if (position == juce::Slider::TextBoxBelow)
        area.removeFromBottom (boxHeight);
    else if (position != juce::Slider::NoTextBox)
        area.removeFromTop (boxHeight); // left and right boxes sit above a fader this narrow

    // The margin of one thumb radius keeps the thumb inside the component at both ends of its
    // travel.
    layout.sliderBounds = area.reduced (getSliderThumbRadius (slider));
    return layout;
}

void GroltLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                         float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const bool enabled = slider.isEnabled();
    const bool frozen = isFrozen (slider);
    const float alpha = alphaFor (enabled);
    const auto colour = [&slider, alpha] (int id) { return slider.findColour (id).withAlpha (alpha); };

    const auto trackColour = colour (ids::track);
    const auto arcColour = colour (frozen ? ids::valueFillFrozen : ids::valueFill);
    // Linear between the two end angles: a proportion of 0 gives the start angle, 1 the end angle.
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    const auto size = (float) juce::jmin (width, height);
    // Everything scales with the smaller side. For a knob of 100 the radius is 45, the ring 2.6
    // thick and the pointer disc 15.6 wide, its centre 43.7 from the middle.
    const float thickness = 0.026f * size;
    const float radius = 0.45f * size;
    const juce::Point<float> centre ((float) x + 0.5f * (float) width, (float) y + 0.5f * (float) height);

    // The ring's inner proportion divides by the radius, so nothing may be drawn for an empty
    // area.
    if (radius <= 0.0f)
        return;

    // Every arc is a ring `thickness` wide on the inside of the circle of `radius`.
    const auto fillRing = [&] (float fromAngle, float toAngle, juce::Colour ringColour)
    {
        // An empty arc occurs in normal use: at the minimum value, and for the unmodulated part
        // when the depth is 1.
        if (fromAngle == toAngle)
            return;

        juce::Path ring;
        ring.addPieSegment (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, fromAngle, toAngle,
                            (radius - thickness) / radius);
        g.setColour (ringColour);
        g.fillPath (ring);
    };

    // The full track goes first; the value arcs then cover it up to the current angle.
    fillRing (rotaryStartAngle, rotaryEndAngle, trackColour);

    // The LFO pulls the value down by the depth: the top part of the value arc shows how far.
    const auto* knob = slider.findParentComponentOfClass<ControlledKnob>();
    // The slider is expected somewhere inside a ControlledKnob. Any other slider gets depth 0 and
    // a single value arc.
    const float depth = knob != nullptr ? knob->getModulationDepth() : 0.0f;
    const bool modulated = depth > 0.0f;
    const auto modulationColour =
        modulated ? knob->findColour (ControlledKnob::modulationColourId).withAlpha (alpha) : arcColour;

    if (modulated)
    {
        // The depth is a share of the value arc, not of the whole track. With a start angle of 0,
        // a value angle of 2 and a depth of 0.25, the split falls at 1.5: the value colour runs
        // from 0 to 1.5 and the modulation colour from 1.5 to 2.
        const float split = rotaryStartAngle + (angle - rotaryStartAngle) * (1.0f - depth);
        fillRing (split, angle, modulationColour);
        fillRing (rotaryStartAngle, split, arcColour);
    }
    else
    {
        fillRing (rotaryStartAngle, angle, arcColour);
    }

    // The pointer: a dark disc centred on the ring (at its own alpha) with a coloured dot inside.
    auto dotColour = frozen ? arcColour : modulationColour;

    // Passing true counts the slider's children as well, so the dot stays bright while the mouse
    // is over the text box.
    if (enabled && slider.isMouseOverOrDragging (true))
        dotColour = dotColour.brighter (0.4f);

    const auto pointer = centre.getPointOnCircumference (radius - 0.5f * thickness, angle);
    drawKnob (g, juce::Rectangle<float> (6.0f * thickness, 6.0f * thickness).withCentre (pointer),
              slider.findColour (ids::knobRing), dotColour);
}
