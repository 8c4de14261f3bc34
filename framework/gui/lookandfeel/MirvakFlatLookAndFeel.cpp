/*
 * Draws scroll bars, buttons, labels, sliders and tabs in a flat style and lays out the sliders.
 * JUCE calls the overrides while it paints or resizes a component; they look up colours at that
 * moment, so a changed colour or frozen state shows at the next repaint. Value colours go through
 * findValueColour, which asks the widget around the component whether its parameter is frozen.
 * Slider layout, track and thumbs share getSliderThumbRadius and must agree on it. The slider's
 * text box is a label subclass that hands mouse gestures on to a rotary slider underneath.
 */
#include "MirvakFlatLookAndFeel.h"

#include "../core/MirvakColourIds.h"
#include "../tooltips/TooltipDisplayComponent.h"
#include "../widgets/MirvakSlider.h"
#include "MirvakColourScheme.h"

#include <utility>

namespace mirvak
{

namespace
{
    using Slider = juce::Slider;

    // LinearBar counts as horizontal and LinearBarVertical does not. The answer sets the direction
    // of the track, the share of the slider that the text box takes and the alignment of its text.
    bool isHorizontalStyle (Slider::SliderStyle style)
    {
        return style == Slider::LinearHorizontal || style == Slider::LinearBar || style == Slider::TwoValueHorizontal ||
               style == Slider::ThreeValueHorizontal;
    }

    // These styles are filled between their outer thumbs instead of from the minimum.
    bool isMultiValueStyle (Slider::SliderStyle style)
    {
        return style == Slider::TwoValueHorizontal || style == Slider::TwoValueVertical ||
               style == Slider::ThreeValueHorizontal || style == Slider::ThreeValueVertical;
    }

    /** Sliders of a two-value fader widget get thumbs twice as large. The framework has no such
        widget yet; when one is added, look for it here with findParentComponentOfClass. */
    bool liesInsideTwoValueFader (const juce::Component&)
    {
        return false;
    }

    /** How many lines of the font fit in the area (0 for an empty font). */
    int linesThatFit (juce::Rectangle<int> area, const juce::Font& font)
    {
        // The cast drops a part line: an area 50 high and a font of 14 give 3.57, so 3 lines. The
        // test also keeps a zero height out of the division.
        return font.getHeight() > 0.0f ? (int) ((float) area.getHeight() / font.getHeight()) : 0;
    }
}

MirvakFlatLookAndFeel::MirvakFlatLookAndFeel()
{
    // The base class constructor has run by now, so the flat column overwrites inherited colours
    // and leaves the others in place.
    MirvakColourScheme::apply (*this, MirvakColourScheme::Style::flat);
}

//==============================================================================
const PluginWidget* MirvakFlatLookAndFeel::findWidget (const juce::Component& component)
{
    // The component may be the widget itself, and findParentComponentOfClass starts at the parent,
    // so it would miss that case. The result is the nearest widget, or null outside of any.
    if (const auto* widget = dynamic_cast<const PluginWidget*> (&component))
        return widget;

    return component.findParentComponentOfClass<PluginWidget>();
}

bool MirvakFlatLookAndFeel::isFrozen (const juce::Component& component)
{
    const auto* widget = findWidget (component);
    // A component outside a widget, or in a widget without a parameter, counts as not frozen, so
    // callers need no null checks.
    const auto* param = widget != nullptr ? widget->getParam() : nullptr;
    return param != nullptr && param->isFrozen();
}

juce::Colour MirvakFlatLookAndFeel::findValueColour (const juce::Component& component)
{
    // Looked up through the component, so a colour set on a single slider wins over the one in the
    // scheme.
    return component.findColour (isFrozen (component) ? ColourIds::valueFillFrozen : ColourIds::valueFill);
}

float MirvakFlatLookAndFeel::alphaFactor (const juce::Component& component)
{
    // Meant for withMultipliedAlpha, which scales a colour's own alpha: a colour at 0.6 drops to
    // 0.3 when disabled.
    return component.isEnabled() ? 1.0f : 0.5f;
}

void MirvakFlatLookAndFeel::drawKnob (juce::Graphics& g, juce::Rectangle<float> square, juce::Colour ringColour,
                                      juce::Colour centreColour)
{
    const auto radius = 0.5f * square.getWidth();
    // Insets are shares of the radius and are taken off each side. A square of 20 has a radius of
    // 10, so the ring is drawn with radius 8.3 and the centre with 5.5, which leaves 2.8 of ring
    // visible.
    const auto ring = square.reduced (0.17f * radius);

    // Filled twice so that its antialiased rim covers the track below as solidly as its middle.
    g.setColour (ringColour);
    g.fillEllipse (ring);
    g.fillEllipse (ring);

    g.setColour (centreColour);
    g.fillEllipse (square.reduced (0.45f * radius));
}

// The index follows drawLinearSliderThumb: 0 for the value, 1 for the lower bound, 2 for the upper
// one, and it has to match what getThumbUnderMouse returns. Only that knob brightens. A plain
// juce::Slider fails the cast and keeps its normal colour.
juce::Colour MirvakFlatLookAndFeel::getKnobCentreColour (const juce::Slider& slider, int knobIndex)
{
    auto colour = findValueColour (slider).withMultipliedAlpha (alphaFactor (slider));
    const auto* mirvakSlider = dynamic_cast<const MirvakSlider*> (&slider);

    // The text box is a child: the mouse over it is over the slider too.
    if (mirvakSlider != nullptr && slider.isEnabled() && slider.isMouseOverOrDragging (true) &&
        mirvakSlider->getThumbUnderMouse() == knobIndex)
        colour = colour.brighter (0.4f);

    return colour;
}

//==============================================================================
void MirvakFlatLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                           bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                           bool isMouseOver, bool isMouseDown)
{
    if (thumbSize <= 0)
        return;

    juce::Rectangle<float> thumb;

    if (isScrollbarVertical)
    {
        // A quarter of the bar's thickness is left free around the thumb. In a bar 12 wide the
        // inset is 3, so a thumb of 40 is drawn 6 wide and 34 long.
        const int inset = juce::roundToInt (0.25f * (float) width);
        thumb = { (float) (x + inset), (float) (thumbStartPosition + inset), (float) (width - 2 * inset),
                  (float) (thumbSize - 2 * inset) };
    }
    else
    {
        const int inset = juce::roundToInt (0.25f * (float) height);
        thumb = { (float) (thumbStartPosition + inset), (float) (y + inset), (float) (thumbSize - 2 * inset),
                  (float) (height - 2 * inset) };
    }

    // The insets can use up a short thumb: a size of 5 with an inset of 3 leaves -1, and nothing
    // is drawn.
    if (thumb.isEmpty())
        return;

    auto colour = bar.findColour (juce::ScrollBar::thumbColourId, true);

    // The alpha is tripled and capped at opaque: 0.2 becomes 0.6 under the mouse, while a colour
    // that is already opaque shows no hover change.
    if (isMouseOver || isMouseDown)
        colour = colour.withMultipliedAlpha (3.0f);

    g.setColour (colour);
    // Half the thickness as corner size gives the thumb fully round ends.
    g.fillRoundedRectangle (thumb, 0.5f * (isScrollbarVertical ? thumb.getWidth() : thumb.getHeight()));
}

//==============================================================================
void MirvakFlatLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool isMouseOverButton, bool isButtonDown)
{
    // At rest a button has no face at all, only its text.
    if (! isMouseOverButton)
        return;

    const auto colour = button.findColour (juce::TextButton::buttonColourId);

    // The flat scheme makes this colour transparent, so a face appears only where another colour
    // has been set on the button, a parent or the look and feel. Without this exit, contrasting
    // would be applied to an invisible colour.
    if (colour.isTransparent())
        return;

    const auto bounds = button.getLocalBounds().toFloat();
    // A button 8 high gets corners of 2; from a height of 12 on the corners stay at 3.
    const auto corner = juce::jmin (0.25f * bounds.getHeight(), 3.0f);

    // The contrast is smaller while the button is held, for the face and for the rim below, so a
    // press looks flatter than hover.
    g.setColour (colour.contrasting (isButtonDown ? 0.01f : 0.02f));
    g.fillRoundedRectangle (bounds, corner);

    g.setColour (colour.contrasting (isButtonDown ? 0.13f : 0.18f));
    drawHiResRoundedRectangle (corner, g, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

juce::Font MirvakFlatLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto fitted = fitFontHeight ((float) button.getWidth(), (float) buttonHeight, button.getButtonText());
    // Four fifths of the fitted height, but at least 8: a fitted 15 becomes 12, and a fitted 9
    // would be 7.2 and is raised to 8.
    return juce::Font (juce::jmax (8.0f, 0.8f * fitted));
}

void MirvakFlatLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton,
                                            bool isButtonDown)
{
    const bool on = button.getToggleState() || isButtonDown;
    auto colour = button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    // The on colour also serves as the feedback for a press, so hover brightens only the off
    // colour.
    if (! on && isMouseOverButton)
        colour = colour.brighter (0.4f);

    // Measured with the same function that JUCE asks for the button's font, so text drawn here and
    // widths worked out from that font agree.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour.withMultipliedAlpha (alphaFactor (button)));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

void MirvakFlatLookAndFeel::drawToggleText (juce::Graphics& g, juce::ToggleButton& button, float fontSize, int textX)
{
    if (button.getButtonText().isEmpty())
        return;

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (fontSize);

    // Has to come after setColour, which would set the opacity anew.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The width leaves 2 pixels free at the right edge, and a long text may wrap onto as many as
    // 10 lines before it is cut.
    g.drawFittedText (button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                      juce::Justification::centredLeft, 10);
}

void MirvakFlatLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                              bool isButtonDown)
{
    // For a button 24 high the font is 12 and the box 13.2, placed 5.4 from the top. The box
    // starts at 4 and ends at 17.2, and the text starts at 13 + 9 = 22, so the gap between them is
    // 4.8.
    const auto height = (float) button.getHeight();
    const auto fontSize = (float) juce::roundToInt (0.5f * height);
    const auto tick = 1.1f * fontSize;

    drawTickBox (g, button, 4.0f, 0.5f * (height - tick), tick, tick, button.getToggleState(), button.isEnabled(),
                 isMouseOverButton, isButtonDown);
    drawToggleText (g, button, fontSize, (int) tick + 9);
}

void MirvakFlatLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                         float h, bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown)
{
    if (w <= 0.0f || h <= 0.0f)
        return;

    // The insets and the corners are multiples of an eighth of the width. A box 16 wide has a unit
    // of 2: the rim is inset by 1, the ring by 2 and the light by 4. In a square box the light is
    // then 8 wide with corners of 4, which makes it a circle.
    const auto u = w / 8.0f;
    const auto corner = 2.0f * u;
    const auto alpha = isEnabled ? 1.0f : 0.5f;
    const juce::Rectangle<float> box (x, y, w, h);

    const auto ring = component.findColour (ColourIds::track).withMultipliedAlpha (alpha);
    // A frozen parameter colours only the outer rim, so the light in the middle can still tell
    // ticked from unticked.
    const auto outer =
        isFrozen (component) ? component.findColour (ColourIds::valueFillFrozen).withMultipliedAlpha (alpha) : ring;

    juce::Colour light;

    // A held box lights up at once, before the click has changed its state.
    if (ticked || isButtonDown)
    {
        light = component.findColour (ColourIds::valueFill).withMultipliedAlpha (alpha);

        if (isMouseOverButton && isEnabled)
            light = light.brighter (0.4f);
    }
    else
    {
        // Under the mouse an unticked light takes the ring's colour, a hint that stays clearly
        // apart from the value colour of a ticked one.
        light = isMouseOverButton ? ring : component.findColour (ColourIds::ledOff).withMultipliedAlpha (alpha);
    }

    // Painted from the outside in: each smaller rectangle covers the middle of the one before, and
    // what is left of that one shows as a border. Another order would hide the inner layers.
    g.setColour (outer);
    g.fillRoundedRectangle (box.reduced (0.5f * u), corner);
    g.setColour (component.findColour (ColourIds::knobRing));
    g.fillRoundedRectangle (box.reduced (u), corner);
    g.setColour (light);
    g.fillRoundedRectangle (box.reduced (2.0f * u), corner);
}

void MirvakFlatLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isMouseOverButton,
                                                bool isButtonDown)
{
    drawButtonBackground (g, button, button.findColour (juce::DrawableButton::backgroundColourId), isMouseOverButton,
                          isButtonDown);
}

//==============================================================================
void MirvakFlatLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
}

//==============================================================================
void MirvakFlatLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // During editing the label's text editor shows the text, so only the background and the
    // outline are painted here; drawing the text too would show it twice.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
            g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    else
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.4f;

        // Text follows the label's height; the footer's tooltip line is a narrower band.
        const bool inTooltipLine = label.findParentComponentOfClass<TooltipDisplayComponent>() != nullptr;
        // A label 20 high gets a font of 14, or of 10 in the tooltip line. Any height set on the
        // label's own font is replaced, and its typeface and style stay.
        const auto font = getLabelFont (label).withHeight ((inTooltipLine ? 0.5f : 0.7f) * (float) label.getHeight());
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // At least two lines are allowed even where only one fits: with a font of 14 in an area 20
        // high linesThatFit gives 1, and the text may still be broken in two and squeezed to fit.
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (2, linesThatFit (textArea, font)), label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }

    g.drawRect (label.getLocalBounds());
}

juce::Font MirvakFlatLookAndFeel::getLabelFont (juce::Label& label)
{
    // drawLabel sets the height itself, so this matters to other callers, such as the editor that
    // juce::Label opens: inside a slider the typed text gets the same 0.7 of the height as the
    // drawn value.
    if (label.findParentComponentOfClass<juce::Slider>() != nullptr)
        return label.getFont().withHeight (0.7f * (float) label.getHeight());

    return label.getFont();
}

//==============================================================================
int MirvakFlatLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const auto factor = liesInsideTwoValueFader (slider) ? 0.4f : 0.2f;
    // Taken from the shorter side of the whole slider, text box included, and cut to whole pixels:
    // 100 by 24 gives 4.8, so 4. The layout, the track and the thumbs all call this, and a
    // different radius in one of them would move the thumbs off the ends of the track.
    return (int) ((float) juce::jmin (slider.getWidth(), slider.getHeight()) * factor);
}

void MirvakFlatLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                        float sliderPos, float minSliderPos, float maxSliderPos,
                                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The track is a quarter of the thumb radius thick: a radius of 8 gives 2 pixels.
    const auto t = 0.25f * (float) getSliderThumbRadius (slider);
    const auto alpha = alphaFactor (slider);
    const auto trackColour = slider.findColour (ColourIds::track).withMultipliedAlpha (alpha);
    const auto fillColour = findValueColour (slider).withMultipliedAlpha (alpha);

    // Two- and three-value sliders fill between their outer thumbs, whichever way round they lie.
    const bool between = isMultiValueStyle (style);
    // On a vertical slider the minimum lies lower on the screen and so has the larger y; sorting
    // the two keeps the fill's length positive.
    const int lowPos = juce::roundToInt (juce::jmin (minSliderPos, maxSliderPos));
    const int highPos = juce::roundToInt (juce::jmax (minSliderPos, maxSliderPos));

    if (isHorizontalStyle (style))
    {
        // The track reaches half its thickness past both ends. With x = 10, a width of 100 and a
        // thickness of 2 it runs from 9 to 111.
        const juce::Rectangle<int> track (juce::roundToInt ((float) x - 0.5f * t),
                                          juce::roundToInt ((float) y + 0.5f * (float) height - 0.5f * t),
                                          juce::roundToInt ((float) width + t), juce::roundToInt (t));
        g.setColour (trackColour);
        g.fillRect (track);

        const int from = between ? lowPos : track.getX();
        const int to = between ? highPos : juce::roundToInt (sliderPos);

        if (to > from)
        {
            g.setColour (fillColour);
            // The intersection keeps the fill inside the track should a position lie beyond its
            // ends.
            g.fillRect (track.getIntersection ({ from, track.getY(), to - from, track.getHeight() }));
        }
    }
    else
    {
        const juce::Rectangle<int> track (juce::roundToInt ((float) x + 0.5f * (float) width - 0.5f * t),
                                          juce::roundToInt ((float) y - 0.5f * t), juce::roundToInt (t),
                                          juce::roundToInt ((float) height + t));
        g.setColour (trackColour);
        g.fillRect (track);

        // A single value fills from its thumb down to the bottom (the minimum).
        const int from = between ? lowPos : juce::roundToInt (sliderPos);
        const int to = between ? highPos : track.getBottom();

        if (to > from)
        {
            g.setColour (fillColour);
            g.fillRect (track.getIntersection ({ track.getX(), from, track.getWidth(), to - from }));
        }
    }
}

void MirvakFlatLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float minSliderPos, float maxSliderPos,
                                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto radius = (float) getSliderThumbRadius (slider);

    // The radius is cut to whole pixels, so a slider whose shorter side is under 5 comes out at 0
    // and shows no thumb.
    if (radius <= 0.0f)
        return;

    const auto ring = slider.findColour (ColourIds::knobRing);
    const auto midX = (float) x + 0.5f * (float) width;
    const auto midY = (float) y + 0.5f * (float) height;

    // Draws one knob around the given point. The index lets getKnobCentreColour brighten just the
    // knob under the mouse.
    const auto knob = [&] (float centreX, float centreY, int index)
    {
        drawKnob (g, juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre ({ centreX, centreY }), ring,
                  getKnobCentreColour (slider, index));
    };

    switch (style)
    {
        case Slider::LinearHorizontal: knob (sliderPos, midY, 0); break;
        case Slider::LinearVertical: knob (midX, sliderPos, 0); break;

        // The bounds come first, so the value's knob, where there is one, lies on top when they
        // meet.
        case Slider::TwoValueHorizontal:
        case Slider::ThreeValueHorizontal:
            knob (minSliderPos, midY, 1);
            knob (maxSliderPos, midY, 2);

            if (style == Slider::ThreeValueHorizontal) // the value between the two bounds
                knob (sliderPos, midY, 0);
            break;

        case Slider::TwoValueVertical:
        case Slider::ThreeValueVertical:
            knob (midX, minSliderPos, 1);
            knob (midX, maxSliderPos, 2);

            if (style == Slider::ThreeValueVertical)
                knob (midX, sliderPos, 0);
            break;

        // Bars show no thumb; rotary and inc-dec sliders never draw a linear one.
        case Slider::LinearBar:
        case Slider::LinearBarVertical:
        case Slider::Rotary:
        case Slider::RotaryHorizontalDrag:
        case Slider::RotaryVerticalDrag:
        case Slider::RotaryHorizontalVerticalDrag:
        case Slider::IncDecButtons:
        default: break;
    }
}

void MirvakFlatLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                              juce::Slider& slider)
{
    // The sizes are shares of the shorter side, so the knob stays round in any area. A side of 100
    // gives a radius of 45 and a ring 2.6 thick, whose inner edge lies at 42.4 or 0.942 of the
    // radius.
    const auto side = (float) juce::jmin (width, height);
    const auto radius = 0.45f * side;
    const auto thickness = 0.026f * side;

    // Also keeps the division for innerProportion away from a zero radius.
    if (radius <= 0.0f)
        return;

    // Maps 0 to the start angle and 1 to the end angle; from 1 to 5 radians, a position of 0.5
    // gives 3.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto centre = juce::Rectangle<int> (x, y, width, height).toFloat().getCentre();
    const auto square = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    const auto innerProportion = (radius - thickness) / radius;
    const auto alpha = alphaFactor (slider);

    juce::Path track;
    track.addPieSegment (square, rotaryStartAngle, rotaryEndAngle, innerProportion);
    g.setColour (slider.findColour (ColourIds::track).withMultipliedAlpha (alpha));
    g.fillPath (track);

    // At the minimum the arc has no length, so the track alone is shown.
    if (angle != rotaryStartAngle)
    {
        juce::Path value;
        value.addPieSegment (square, rotaryStartAngle, angle, innerProportion);
        g.setColour (findValueColour (slider).withMultipliedAlpha (alpha));
        g.fillPath (value);
    }

    // The knob rides on the ring, turned with it.
    const juce::Graphics::ScopedSaveState state (g);
    // The knob is drawn around the origin, turned there and then moved to the middle of the ring's
    // thickness, 43.7 from the centre for a side of 100. Moving first would make the rotation
    // swing it around the wrong point. The saved state takes the transform off again at the end of
    // the method.
    g.addTransform (juce::AffineTransform::rotation (angle).translated (
        centre.getPointOnCircumference (radius - 0.5f * thickness, angle)));
    drawKnob (g, { -3.0f * thickness, -3.0f * thickness, 6.0f * thickness, 6.0f * thickness },
              slider.findColour (ColourIds::knobRing), getKnobCentreColour (slider, 0));
}

// The slider takes ownership of the returned label. The colours are copied from the slider now, so
// a colour changed later reaches the box only when it is made again or set directly.
juce::Label* MirvakFlatLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    const bool bar = style == Slider::LinearBar || style == Slider::LinearBarVertical;
    const auto background = slider.findColour (Slider::textBoxBackgroundColourId);

    auto* box = new SliderLabelComp();
    box->setJustificationType (isHorizontalStyle (style) ? juce::Justification::centredRight : juce::Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    box->setColour (juce::Label::textColourId, slider.findColour (Slider::textBoxTextColourId));
    // On a bar slider the box covers the whole bar, and a background would hide the fill behind
    // it.
    box->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : background);
    box->setColour (juce::Label::outlineColourId, slider.findColour (Slider::textBoxOutlineColourId));
    box->setColour (juce::TextEditor::textColourId, slider.findColour (Slider::textBoxTextColourId));
    // withAlpha replaces the alpha instead of scaling it: the scheme's transparent 0x00000000
    // becomes solid black behind the text being typed, or 0.7 black on a bar.
    box->setColour (juce::TextEditor::backgroundColourId, background.withAlpha (bar ? 0.7f : 1.0f));
    box->setColour (juce::TextEditor::outlineColourId, slider.findColour (Slider::textBoxOutlineColourId));
    box->setColour (juce::TextEditor::highlightColourId, slider.findColour (Slider::textBoxHighlightColourId));

    return box;
}

juce::Slider::SliderLayout MirvakFlatLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto bounds = slider.getLocalBounds();
    const int width = bounds.getWidth();
    const int height = bounds.getHeight();
    Slider::SliderLayout layout;

    // A rotary slider shows its value in the middle of the knob.
    if (slider.isRotary())
    {
        layout.sliderBounds = bounds;
        // A knob of 100 by 100 gets a box of 74 by 25 around its centre, whatever text box
        // position is set. The box overlaps the slider, which is why SliderLabelComp passes the
        // mouse on.
        layout.textBoxBounds = bounds.withSizeKeepingCentre (juce::roundToInt (0.74f * (float) width),
                                                             juce::roundToInt (0.25f * (float) height));
        return layout;
    }

    const auto style = slider.getSliderStyle();
    const auto position = slider.getTextBoxPosition();
    const bool horizontal = isHorizontalStyle (style);
    // A horizontal slider of 200 by 40 gets a box of 70 by 20; a vertical one of 40 by 200 gets
    // the full width and a height of 30.
    const int boxWidth = juce::roundToInt ((float) width * (horizontal ? 0.35f : 1.0f));
    const int boxHeight = juce::roundToInt ((float) height * (horizontal ? 0.5f : 0.15f));

    // A bar carries its value on itself, so box and bar share the area; the bar gives up 1 pixel
    // on each side.
    if (slider.isBar())
    {
        if (position != Slider::NoTextBox)
            layout.textBoxBounds = bounds;

        layout.sliderBounds = bounds.reduced (1);
        return layout;
    }

    if (position != Slider::NoTextBox)
    {
        // With a width of 200 and a box of 70, left gives 0, right gives 130 and the other
        // positions give 65. On a vertical slider the box is as wide as the slider, and all three
        // come to 0.
        const int boxX = position == Slider::TextBoxLeft    ? 0
                         : position == Slider::TextBoxRight ? width - boxWidth
                                                            : (width - boxWidth) / 2;
        const int boxY = position == Slider::TextBoxBelow ? height - boxHeight : 0;
        layout.textBoxBounds = { boxX, boxY, boxWidth, boxHeight };
    }

    // The box sits above the slider in every position but below; a multi-value horizontal
    // slider keeps that room free below it even without a box.
    auto sliderBounds = bounds;

    // Cuts off the strip that the box occupies, so the slider and its box never overlap: a height
    // of 40 with a box of 20 leaves 20 for the slider.
    if (position == Slider::TextBoxBelow)
        sliderBounds.removeFromBottom (boxHeight);
    else if (position != Slider::NoTextBox)
        sliderBounds.removeFromTop (boxHeight);
    else if (style == Slider::TwoValueHorizontal || style == Slider::ThreeValueHorizontal)
        sliderBounds.removeFromBottom (boxHeight);

    // Room for half a thumb at each end of the track.
    const int thumbRadius = getSliderThumbRadius (slider);

    // A slider of 200 by 40 has a thumb radius of 8, so its track area runs from 8 to 192 and a
    // knob at either end still lies within the component. Without this margin the end knobs would
    // be clipped.
    if (horizontal)
        sliderBounds = sliderBounds.reduced (thumbRadius, 0);
    else if (style == Slider::LinearVertical || style == Slider::TwoValueVertical || style == Slider::ThreeValueVertical)
        sliderBounds = sliderBounds.reduced (0, thumbRadius);

    layout.sliderBounds = sliderBounds;
    return layout;
}

//==============================================================================
MirvakFlatLookAndFeel::SliderLabelComp::SliderLabelComp() : juce::Label ({}, {})
{
}

// The box of a rotary slider lies over its knob and would otherwise swallow the gestures meant for
// it. For other sliders this returns null, and the forwarding below does nothing.
juce::Slider* MirvakFlatLookAndFeel::SliderLabelComp::findRotarySlider() const
{
    auto* slider = findParentComponentOfClass<juce::Slider>();
    return slider != nullptr && slider->isRotary() ? slider : nullptr;
}

void MirvakFlatLookAndFeel::SliderLabelComp::mouseDown (const juce::MouseEvent& e)
{
    // The position is converted to the slider's coordinates; the label's own would be off by the
    // box's offset.
    if (auto* slider = findRotarySlider())
        slider->mouseDown (e.getEventRelativeTo (slider));
}

void MirvakFlatLookAndFeel::SliderLabelComp::mouseDrag (const juce::MouseEvent& e)
{
    // A drag is handed on only while the slider is enabled.
    if (auto* slider = findRotarySlider(); slider != nullptr && slider->isEnabled())
        slider->mouseDrag (e.getEventRelativeTo (slider));
}

void MirvakFlatLookAndFeel::SliderLabelComp::mouseUp (const juce::MouseEvent& e)
{
    // The label goes first, because a juce::Label that is edited on a single click opens its
    // editor on release. The slider needs the release as well, to end the drag that mouseDown
    // began.
    juce::Label::mouseUp (e);

    if (auto* slider = findRotarySlider())
        slider->mouseUp (e.getEventRelativeTo (slider));
}

void MirvakFlatLookAndFeel::SliderLabelComp::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Over the box of a slider that is not rotary the wheel stops here; it is not passed to the
    // parent as the default handler would do.
    if (auto* slider = findRotarySlider())
        slider->mouseWheelMove (e.getEventRelativeTo (slider), wheel);
}

std::unique_ptr<juce::AccessibilityHandler> MirvakFlatLookAndFeel::SliderLabelComp::createAccessibilityHandler()
{
    // Keeps the box out of the accessibility tree, where the slider already reports the value
    // itself.
    return createIgnoredAccessibilityHandler (*this);
}

//==============================================================================
int MirvakFlatLookAndFeel::getTabButtonOverlap (int)
{
    // Each tab here may draw a line on both sides, so neighbours overlap by a pixel to bring these
    // lines together.
    return 1;
}

void MirvakFlatLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    drawFlatTabButton (button, g, isMouseOver, isMouseDown, true);
}

void MirvakFlatLookAndFeel::drawFlatTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                               bool isMouseDown, bool withLeftEdge)
{
    using Bar = juce::TabbedButtonBar;

    auto& bar = button.getTabbedButtonBar();
    const auto orientation = bar.getOrientation();
    const auto area = button.getActiveArea().toFloat();
    const auto background = button.getTabBackgroundColour();

    auto fill = background;

    // Tabs at the back are darker than the front one, and hover lifts them part of the way; the
    // front tab does not react to the mouse.
    if (! button.isFrontTab())
    {
        fill = background.darker (0.1f);

        if (isMouseOver)
            fill = fill.brighter (0.2f);
    }

    g.setColour (fill);
    g.fillRect (area);

    // Hairlines on every edge but the one that opens onto the tab's content.
    const auto t = hairline();
    g.setColour (button.findColour (Bar::tabOutlineColourId));

    // Each test leaves out the edge facing the content: tabs at the top get lines above, left and
    // right but none below. The left line is also skipped if the caller lets neighbours share one.
    if (orientation != Bar::TabsAtBottom)
        g.fillRect (area.withHeight (t));

    if (orientation != Bar::TabsAtTop)
        g.fillRect (area.withTop (area.getBottom() - t));

    if (orientation != Bar::TabsAtRight && withLeftEdge)
        g.fillRect (area.withWidth (t));

    if (orientation != Bar::TabsAtLeft)
        g.fillRect (area.withLeft (area.getRight() - t));

    // The text as JUCE lays it out, turned for side tabs.
    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto textColour = background.contrasting (1.0f).withMultipliedAlpha (alpha);
    const auto textColourId = button.isFrontTab() ? Bar::frontTextColourId : Bar::tabTextColourId;

    // A colour set on the bar comes first, then one set in this look and feel. Either replaces the
    // contrasting fallback completely, including the alpha worked out for the button's state.
    if (bar.isColourSpecified (textColourId))
        textColour = bar.findColour (textColourId);
    else if (isColourSpecified (textColourId))
        textColour = findColour (textColourId);

    const auto textArea = button.getTextArea().toFloat();
    auto length = textArea.getWidth();
    auto depth = textArea.getHeight();

    if (bar.isVertical())
        std::swap (length, depth);

    juce::TextLayout layout;
    juce::LookAndFeel_V3::createTabTextLayout (button, length, depth, textColour, layout);

    juce::AffineTransform transform;

    // The rotation turns the text around the origin, and the translation then puts that origin at
    // the corner where reading starts: bottom left for tabs at the left, whose text runs upwards,
    // and top right for tabs at the right, whose text runs downwards.
    if (orientation == Bar::TabsAtLeft)
        transform =
            transform.rotated (-juce::MathConstants<float>::halfPi).translated (textArea.getX(), textArea.getBottom());
    else if (orientation == Bar::TabsAtRight)
        transform =
            transform.rotated (juce::MathConstants<float>::halfPi).translated (textArea.getRight(), textArea.getY());
    else
        transform = transform.translated (textArea.getX(), textArea.getY());

    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (transform);
    layout.draw (g, { length, depth });
}

void MirvakFlatLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    using Bar = juce::TabbedButtonBar;

    const auto t = hairline();
    const auto width = (float) w;
    const auto height = (float) h;
    juce::Rectangle<float> line;

    // The line lies along the edge that drawFlatTabButton leaves open. JUCE paints the front tab
    // after it, which covers its own stretch and so seems to open onto the content.
    switch (bar.getOrientation())
    {
        case Bar::TabsAtTop: line = { 0.0f, height - t, width, t }; break;
        case Bar::TabsAtBottom: line = { 0.0f, 0.0f, width, t }; break;
        case Bar::TabsAtLeft: line = { width - t, 0.0f, t, height }; break;
        case Bar::TabsAtRight: line = { 0.0f, 0.0f, t, height }; break;
        default: break;
    }

    g.setColour (bar.findColour (Bar::tabOutlineColourId));
    g.fillRect (line);
}

//==============================================================================
void MirvakFlatLookAndFeel::drawFilledPathButton (juce::Graphics& g, FilledPathButton& button, bool isMouseOver,
                                                  bool isButtonDown, int leftInset, int topInset, int rightInset,
                                                  int bottomInset)
{
    // A disabled button keeps its normal path and colour under the mouse.
    const bool over = isMouseOver && button.isEnabled();
    const bool pressedLook = button.getToggleState() || isButtonDown;

    // A tenth of the length, at most 3: a side of 20 gives 2, a side of 60 gives 3.
    const auto margin = [] (int length) { return (float) juce::jmin (3, juce::roundToInt (0.1f * (float) length)); };

    // The caller's insets are taken off after the margin and add to it.
    const auto area = button.getLocalBounds()
                          .toFloat()
                          .reduced (margin (button.getWidth()), margin (button.getHeight()))
                          .withTrimmedLeft ((float) leftInset)
                          .withTrimmedTop ((float) topInset)
                          .withTrimmedRight ((float) rightInset)
                          .withTrimmedBottom ((float) bottomInset);

    // The pressed look wins over hover, both here and for the colour below, so the shape and its
    // colour stay in step.
    const auto& path = pressedLook ? button.getDownPath() : over ? button.getOverPath() : button.getNormalPath();

    if (path.isEmpty() || area.isEmpty())
        return;

    juce::Colour colour;

    // Freezing shows only in the pressed look; a button that is off keeps its usual colours even
    // when its parameter is frozen.
    if (pressedLook)
        colour = button.findColour (isFrozen (button) ? ColourIds::valueFillFrozen : (int) FilledPathButton::pathOnColourId);
    else
        colour = button.findColour (over ? FilledPathButton::pathOverColourId : FilledPathButton::pathNormalColourId);

    g.setColour (colour.withMultipliedAlpha (alphaFactor (button)));
    // The path is scaled with its proportions kept, so a wide button does not stretch its icon.
    g.fillPath (path, path.getTransformToScaleToFit (area, true));
}

} // namespace mirvak
