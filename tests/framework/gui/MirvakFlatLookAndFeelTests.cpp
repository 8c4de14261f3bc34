// The flat look and feel family drawn into images: colours and sizes where the drawing rules fix
// them, on real parameter widgets for the frozen colour, and with mouse input through a real
// window for the knob highlight. JUCE assertions fail the tests.

#include "WidgetFixtures.h"

#include "framework/gui/core/MirvakColourIds.h"
#include "framework/gui/lookandfeel/PluginWindowsLookAndFeel.h"
#include "framework/gui/widgets/Fader.h"
#include "framework/gui/widgets/FilledPathButton.h"
#include "framework/gui/widgets/MirvakSlider.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

using namespace mirvak;
using widgetfixtures::BareWidget;
using widgetfixtures::OneParamProcessor;

namespace
{
    // The flat scheme's colours of the parts under test.
    const juce::Colour trackColour { 0xff1a1a1a };
    const juce::Colour knobRingColour { 0xff333333 };
    const juce::Colour ledOffColour { 0xff121212 };
    // Also the base of the highlighted colours: the cases below derive the lit LED and the knob
    // under the mouse from it with brighter (0.4f).
    const juce::Colour valueColour { 0xff94b3d4 };
    const juce::Colour frozenColour { 0xff0000ff };
    const juce::Colour pathOnColour { 0xffaa8800 };

    // Comparing colours as text makes a failure print their ARGB values. The cast widens the
    // unsigned value, so an opaque colour such as 0xff1a1a1a stays positive. Leading zeros are
    // lost: transparent black reads 0x0.
    juce::String hex (juce::Colour colour)
    {
        return "0x" + juce::String::toHexString ((juce::int64) colour.getARGB());
    }

    /** Channels within a few steps: what a half-transparent colour keeps through a premultiplied image. */
    bool isNear (juce::Colour a, juce::Colour b)
    {
        // The limit is inclusive: 0x94 against 0x97 differs by 3 and passes, 0x94 against 0x98
        // does not.
        const auto close = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= 3; };
        return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed()) &&
               close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue());
    }

    /** What a drawing operation leaves in a transparent image of the given size. */
    template <typename Paint>
    juce::Image render (int width, int height, Paint&& paint)
    {
        // Cleared to transparent at the start; isBlank relies on this when it takes a pixel with
        // some alpha as drawn.
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            // The context has a scope of its own, so it is gone before the image is handed out and
            // its pixels are read.
            juce::Graphics g (image);
            paint (g);
        }
        return image;
    }

    // Counts exact matches, so blended pixels along an antialiased edge are left out. That is why
    // the tick box test compares the result with a threshold and not with an exact area.
    int countPixels (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixelAt (x, y) == colour ? 1 : 0;

        return count;
    }

    // Looks at alpha alone, so a black pixel counts as drawn as long as it is not fully
    // transparent. An image of no size counts as blank.
    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    // At its own size this path would cover just the pixel (0, 0). The probe at (20, 20) of the
    // path button therefore depends on the button enlarging the path to its bounds.
    juce::Path unitSquare()
    {
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
        return p;
    }

    // Returns the first direct child that is a label, or nullptr if the slider has none. The
    // slider owns the label and makes a new one when its look and feel changes, so look it up
    // after setLookAndFeel.
    juce::Label* findTextBox (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    /** A mouse event on a component as JUCE would deliver it, pressed at downPosition. */
    juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position,
                                   juce::Point<float> downPosition, juce::Time time)
    {
        // The event carries no modifiers, one click, and the same time for the event and the
        // press. The last argument is JUCE's "was dragged" flag: it is false for the wheel and the
        // press, which pass equal positions, and true for the drag and release 40 pixels away.
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position,
                 juce::ModifierKeys(),
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &component,
                 &component,
                 time,
                 downPosition,
                 time,
                 1,
                 position != downPosition };
    }

    // The suites, by area.
    using FlatLookAndFeelButtons = CatchesJuceAssertions;
    using FlatLookAndFeelFrozen = CatchesJuceAssertions;
    using FlatLookAndFeelSliders = CatchesJuceAssertions;
    using FlatLookAndFeelWindows = CatchesJuceAssertions;
}

//==============================================================================
TEST_F (FlatLookAndFeelButtons, TextButtonShowsItsOwnColourOnlyUnderTheMouse)
{
    MirvakFlatLookAndFeel lookAndFeel;
    juce::TextButton button ("Go");
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (80, 24);

    // A dark colour, so contrasting() mixes in a little white: the fill under the mouse is
    // lightened by 0.02, and by half that while pressed.
    const juce::Colour face (0xff406080);

    struct Case
    {
        juce::Colour buttonColour;
        bool over, down;
        // The two go together: a case has both or neither, and the loop tests the fill alone to
        // decide whether the image must be blank.
        std::optional<juce::Colour> fill, rim; // none: nothing drawn at all
    };

    const Case cases[] {
        { juce::Colours::transparentBlack, false, false, {}, {} }, // the flat scheme's own colour
        { juce::Colours::transparentBlack, true, false, {}, {} },
        { juce::Colours::transparentBlack, true, true, {}, {} },
        { face, false, false, {}, {} },
        { face, false, true, {}, {} }, // still pressed, but the mouse has left
        { face, true, false, face.contrasting (0.02f), face.contrasting (0.18f) },
        { face, true, true, face.contrasting (0.01f), face.contrasting (0.13f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (hex (c.buttonColour) + (c.over ? " over" : "") + (c.down ? " down" : ""));
        // Set on the button itself, which takes precedence over the look and feel's scheme. The
        // red handed to drawButtonBackground below would show up in the probes if the drawing used
        // its argument instead.
        button.setColour (juce::TextButton::buttonColourId, c.buttonColour);

        // The colour passed in is not the one drawn.
        const auto image = render (80, 24,
                                   [&] (juce::Graphics& g)
                                   { lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, c.over, c.down); });

        if (! c.fill)
        {
            EXPECT_TRUE (isBlank (image));
            continue;
        }

        // The centre of the 80 x 24 image lies in the fill; the middle of its top row lies on the
        // rim, away from the corners.
        EXPECT_EQ (hex (image.getPixelAt (40, 12)), hex (*c.fill));
        EXPECT_EQ (hex (image.getPixelAt (40, 0)), hex (*c.rim));
    }

    // JUCE expects no component to refer to a look and feel when that is destroyed. Detaching here
    // keeps this true whatever the order in which the two are declared.
    button.setLookAndFeel (nullptr);
}

// Draws into a 64 x 64 box passed as an argument, so the button needs no size. The unticked cases
// look for the colour a tick would have had, and so fail if one is drawn by mistake.
TEST_F (FlatLookAndFeelButtons, WindowsTickBoxShowsTheTickOnlyWhenTicked)
{
    PluginWindowsLookAndFeel lookAndFeel;
    juce::ToggleButton button;
    button.setLookAndFeel (&lookAndFeel);

    const juce::Colour black (0xff000000), grey (0xff808080);

    struct Case
    {
        bool ticked, enabled;
        juce::Colour tickColour; // the colour the tick is drawn in, when it is drawn
    };

    const Case cases[] { { false, true, black }, { false, false, grey }, { true, true, black }, { true, false, grey } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ticked ? "ticked" : "not ticked") + (c.enabled ? "" : ", disabled"));

        const auto image =
            render (64, 64,
                    [&] (juce::Graphics& g)
                    { lookAndFeel.drawTickBox (g, button, 0.0f, 0.0f, 64.0f, 64.0f, c.ticked, c.enabled, false, false); });

        // Both sides are booleans: a ticked box needs more than 100 of its 4096 pixels in the
        // exact colour, an unticked one at most 100. A frame or a few stray pixels in that colour
        // do not disturb the result.
        EXPECT_EQ (countPixels (image, c.tickColour) > 100, c.ticked);
    }

    button.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (FlatLookAndFeelFrozen, LedRingTakesTheFrozenColourOfItsWidget)
{
    MirvakFlatLookAndFeel lookAndFeel;
    OneParamProcessor processor;
    BareWidget widget (processor);
    juce::ToggleButton led;
    // The LED is a plain toggle button with no link to a parameter. Its parent widget is what
    // connects it to the processor, and the look and feel set on the widget reaches it by the same
    // route.
    widget.addAndMakeVisible (led);
    widget.setLookAndFeel (&lookAndFeel);

    struct Case
    {
        bool ticked, over, frozen, drawnForTheWidgetItself;
        // Expected colours from the outside in. Freezing changes the ring alone; the light keeps
        // showing ticked and mouse-over state.
        juce::Colour ring, middle, light;
    };

    // An LED of 64 pixels: eighths of 8, the outer ring from 4 to 8, the middle from 8 to 16.
    const Case cases[] {
        { false, false, false, false, trackColour, knobRingColour, ledOffColour },
        { false, true, false, false, trackColour, knobRingColour, trackColour },
        { true, false, false, false, trackColour, knobRingColour, valueColour },
        { true, true, false, false, trackColour, knobRingColour, valueColour.brighter (0.4f) },
        { false, false, true, false, frozenColour, knobRingColour, ledOffColour },
        { true, false, true, false, frozenColour, knobRingColour, valueColour }, // lit as usual
        { true, false, true, true, frozenColour, knobRingColour, valueColour },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ticked ? "ticked" : "off") + (c.over ? ", over" : "") +
                      (c.frozen ? ", frozen" : "") + (c.drawnForTheWidgetItself ? ", on the widget" : ""));
        // Set for each case, frozen or not, so a case does not inherit the state the previous one
        // left in the shared processor.
        processor.gain().setFrozen (c.frozen);
        // The cast gives both branches a common type; a BareWidget and a ToggleButton have no
        // conversion to each other. Drawing for the widget itself covers the case where the search
        // for the parameter's widget starts at its goal.
        juce::Component& component = c.drawnForTheWidgetItself ? static_cast<juce::Component&> (widget) : led;

        const auto image =
            render (64, 64,
                    [&] (juce::Graphics& g)
                    { lookAndFeel.drawTickBox (g, component, 0.0f, 0.0f, 64.0f, 64.0f, c.ticked, true, c.over, false); });

        // The three probes run along the middle row from the left edge: x = 5 falls in the ring (4
        // to 8), x = 12 in the middle band (8 to 16) and x = 32 in the centre of the light.
        EXPECT_EQ (hex (image.getPixelAt (5, 32)), hex (c.ring));
        EXPECT_EQ (hex (image.getPixelAt (12, 32)), hex (c.middle));
        EXPECT_EQ (hex (image.getPixelAt (32, 32)), hex (c.light));
    }

    widget.setLookAndFeel (nullptr);
}

// Three widgets share one processor and its "gain" parameter, so a single setFrozen call switches
// them together. Each part is drawn free and then frozen and probed at one pixel.
TEST_F (FlatLookAndFeelFrozen, SlidersAndPathButtonsOfAFrozenWidgetUseTheFrozenColour)
{
    MirvakFlatLookAndFeel lookAndFeel;
    OneParamProcessor processor;
    Fader linear (processor, "gain", juce::Slider::LinearHorizontal);
    Fader rotary (processor, "gain", juce::Slider::RotaryHorizontalVerticalDrag);
    BareWidget toggle (processor);
    FilledPathButton pathButton ("path", unitSquare());
    toggle.addAndMakeVisible (pathButton);

    for (auto* widget : std::initializer_list<juce::Component*> { &linear, &rotary, &toggle })
        widget->setLookAndFeel (&lookAndFeel);

    linear.setSize (200, 40);
    rotary.setSize (200, 200);
    pathButton.setSize (40, 40);
    // The button has to be on: the colours expected of it are the ones of its toggled state, free
    // and frozen.
    pathButton.setToggleState (true, juce::dontSendNotification);

    // Renders afresh at each call, because the frozen state is read while drawing. The order of
    // the images is what Probe::image indexes: linear, rotary, path button.
    const auto draw = [&]
    {
        return std::array<juce::Image, 3> {
            // A track 2 pixels thick on rows 19 and 20, filled to x = 120 where a knob of radius 8 sits.
            render (200, 40,
                    [&] (juce::Graphics& g)
                    {
                        auto& slider = linear.getSlider();
                        lookAndFeel.drawLinearSliderBackground (g, 0, 0, 200, 40, 120.0f, 0.0f, 0.0f,
                                                                juce::Slider::LinearHorizontal, slider);
                        lookAndFeel.drawLinearSliderThumb (g, 0, 0, 200, 40, 120.0f, 0.0f, 0.0f,
                                                           juce::Slider::LinearHorizontal, slider);
                    }),
            // A ring from radius 84.8 to 90 around (100, 100), a quarter turn from 12 o'clock, so the
            // value arc covers the top right and the knob sits at (187.4, 100).
            render (200, 200,
                    [&] (juce::Graphics& g)
                    {
                        // The angles run from 0 to a full turn and the position is 0.25, so the
                        // value ends at a quarter turn, which is 3 o'clock.
                        lookAndFeel.drawRotarySlider (g, 0, 0, 200, 200, 0.25f, 0.0f, juce::MathConstants<float>::twoPi,
                                                      rotary.getSlider());
                    }),
            render (40, 40, [&] (juce::Graphics& g) { pathButton.paintEntireComponent (g, false); }),
        };
    };

    struct Probe
    {
        const char* part;
        size_t image;
        int x, y;
        // Equal colours mark a part that freezing must leave alone, such as a track or a knob's
        // ring.
        juce::Colour free, frozen;
    };

    // The linear probes lie either side of x = 120, with the ring probe 5 pixels right of the
    // knob's centre. For the rotary arc, pixel (161, 38) has its centre 61.5 right of and 61.5
    // above (100, 100), a distance of about 87, which is between the radii 84.8 and 90 and halfway
    // along the quarter turn.
    const Probe probes[] {
        { "linear value fill", 0, 60, 19, valueColour, frozenColour },
        { "linear track beyond the value", 0, 180, 20, trackColour, trackColour },
        { "linear knob centre", 0, 120, 20, valueColour, frozenColour },
        { "linear knob ring", 0, 125, 20, knobRingColour, knobRingColour },
        { "rotary value arc", 1, 161, 38, valueColour, frozenColour },
        { "rotary track", 1, 100, 187, trackColour, trackColour },
        { "rotary knob centre", 1, 187, 100, valueColour, frozenColour },
        { "rotary knob ring", 1, 176, 100, knobRingColour, knobRingColour },
        { "path button toggled on", 2, 20, 20, pathOnColour, frozenColour },
    };

    for (const bool frozen : { false, true })
    {
        processor.gain().setFrozen (frozen);
        const auto images = draw();

        for (const auto& p : probes)
            EXPECT_EQ (hex (images[p.image].getPixelAt (p.x, p.y)), hex (frozen ? p.frozen : p.free))
                << p.part << (frozen ? ", frozen" : "");
    }

    // The path button needs no reset of its own, since it took the look and feel from its parent.
    for (auto* widget : std::initializer_list<juce::Component*> { &linear, &rotary, &toggle })
        widget->setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (FlatLookAndFeelSliders, OnlyTheKnobUnderTheMouseBrightens)
{
    MirvakFlatLookAndFeel lookAndFeel;
    juce::Component window;
    MirvakSlider range (nullptr, "range");
    MirvakSlider single (nullptr, "single");
    // The control case: a slider of JUCE's own class, drawn by the same look and feel, keeps its
    // normal knob colour even with the mouse on it.
    juce::Slider plain;

    range.setSliderStyle (juce::Slider::TwoValueHorizontal);
    // The range comes before the values, because a slider limits values to the range it has at
    // that moment and a new one spans 0 to 10.
    range.setRange (0.0, 100.0);
    range.setMinAndMaxValues (20.0, 80.0, juce::dontSendNotification);
    range.setMinThumbTooltip ("lowest");
    range.setMaxThumbTooltip ("highest");

    for (auto* slider : std::initializer_list<juce::Slider*> { &single, &plain })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setRange (0.0, 100.0);
        slider->setValue (50.0, juce::dontSendNotification);
    }

    int row = 0;

    for (auto* slider : std::initializer_list<juce::Slider*> { &range, &single, &plain })
    {
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        window.addAndMakeVisible (*slider);
        // Puts the sliders at y = 20, 80 and 140, from x = 20 to 220. The point (300, 100) used as
        // "elsewhere" is to the right of them all.
        slider->setBounds (20, 20 + 60 * row++, 200, 40);
    }

    window.setLookAndFeel (&lookAndFeel);
    window.setBounds (0, 0, 400, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    messagepump::drain();
    // The mouse events go through the window's peer, so nothing after this line makes sense
    // without one.
    ASSERT_NE (window.getPeer(), nullptr);

    // Mouse moves as the window system delivers them: they set what lies under the mouse and
    // reach the slider's own mouseMove, which picks the thumb under the mouse.
    SyntheticMouse pointer;
    const auto moveMouseTo = [&] (juce::Point<float> position) { pointer.send (window, position); };

    // Gives the spot of a value in window coordinates. It depends on the slider's layout, so call
    // it once size and look and feel are set. For the value 20 of the range slider, whose track
    // starts at 8 and is 184 wide, x is 8 + 0.2 * 184 = 44.8, or 64.8 in the window; y is 20 + 10
    // = 30.
    const auto onValue = [&window] (juce::Slider& slider, double value)
    { return window.getLocalPoint (&slider, juce::Point<float> ((float) slider.getPositionOfValue (value), 10.0f)); };

    const juce::Point<float> awayFromTheSliders (300.0f, 100.0f);

    struct Case
    {
        const char* what;
        juce::Slider& slider;
        juce::Point<float> mouse;
        bool enabled;
        bool brighter[3]; // by knob: 0 the single thumb, 1 the minimum, 2 the maximum
        const char* tooltip; // the slider's tooltip afterwards; nullptr: not looked at
    };

    // The order matters, as the mouse keeps its place between cases: the third case shows that the
    // highlight can go back to a thumb it has left. In the first single-value case the mouse is at
    // 10 while the thumb is at 50, so being on the slider is enough there.
    const Case cases[] {
        { "two values, mouse on the minimum", range, onValue (range, 20.0), true, { false, true, false }, "lowest" },
        { "two values, mouse on the maximum", range, onValue (range, 80.0), true, { false, false, true }, "highest" },
        { "two values, back on the minimum", range, onValue (range, 20.0), true, { false, true, false }, "lowest" },
        { "two values, mouse elsewhere", range, awayFromTheSliders, true, { false, false, false }, nullptr },
        { "one value, mouse on the slider", single, onValue (single, 10.0), true, { true, false, false }, "" },
        { "one value, mouse elsewhere", single, awayFromTheSliders, true, { false, false, false }, nullptr },
        { "one value, disabled, mouse on it", single, onValue (single, 50.0), false, { false, false, false }, nullptr },
        { "a plain JUCE slider, mouse on it", plain, onValue (plain, 50.0), true, { false, false, false }, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Comes before the move, so that the slider is already in the state under test when the
        // event arrives.
        c.slider.setEnabled (c.enabled);
        moveMouseTo (c.mouse);

        // An empty string is still compared: it demands that the slider show no tooltip.
        if (c.tooltip != nullptr)
            EXPECT_EQ (c.slider.getTooltip(), juce::String (c.tooltip)); // each thumb its own text

        // Knobs of radius 8 centred on row 20: at 40 and 160 for the two-value slider, at 100 otherwise.
        const auto style = c.slider.getSliderStyle();
        // The knob positions are fixed arguments here and not taken from the slider's values, so
        // the probes stay at 40, 100 and 160 whichever case is drawn.
        const auto image =
            render (200, 40,
                    [&] (juce::Graphics& g)
                    { lookAndFeel.drawLinearSliderThumb (g, 0, 0, 200, 40, 100.0f, 40.0f, 160.0f, style, c.slider); });

        const auto knobAt = [&] (int index) { return image.getPixelAt (index == 0 ? 100 : index == 1 ? 40 : 160, 20); };
        const auto normal = valueColour.withMultipliedAlpha (c.enabled ? 1.0f : 0.5f);

        // A two-value slider draws no single thumb, and the others draw no minimum or maximum, so
        // just the knobs that exist are probed.
        const auto knobs = style == juce::Slider::TwoValueHorizontal ? std::vector<int> { 1, 2 } : std::vector<int> { 0 };

        for (const int index : knobs)
        {
            // The centre lies on the knob's ring, which a disabled knob's centre lets through.
            const auto expected = knobRingColour.overlaidWith (c.brighter[index] ? normal.brighter (0.4f) : normal);
            EXPECT_TRUE (isNear (knobAt (index), expected))
                << "knob " << index << ": " << hex (knobAt (index)) << ", expected " << hex (expected);
        }

        // The same slider can serve a later case, so the disabled state is undone.
        c.slider.setEnabled (true);
    }

    // Leaves none of the sliders under the mouse when they and their window are torn down.
    moveMouseTo (awayFromTheSliders);
    window.setLookAndFeel (nullptr);
}

TEST_F (FlatLookAndFeelSliders, LayoutOfTextBoxAndTrack)
{
    using S = juce::Slider;
    using R = juce::Rectangle<int>;

    struct Case
    {
        S::SliderStyle style;
        S::TextEntryBoxPosition position;
        int width, height;
        // For a vertical slider of 40 x 200 the box takes 0.15 * 200 = 30 and the thumb radius is
        // 8, so the track is 200 - 30 - 2 * 8 = 154 long; it starts at 8, or at 30 + 8 = 38 with
        // the box above. A horizontal one of 200 x 40 has a 70 x 20 box and a track of 200 - 2 * 8
        // = 184.
        R sliderBounds, textBox;
    };

    // Thumb radius: a fifth of the smaller side, 8 for every linear case below.
    const Case cases[] {
        // A rotary knob keeps its whole area; its value sits in the middle, 74 % wide, 25 % high.
        { S::RotaryHorizontalVerticalDrag, S::TextBoxBelow, 100, 80, { 0, 0, 100, 80 }, { 13, 30, 74, 20 } },
        // Vertical: the box is the full width and 15 % high; the track leaves half a thumb at each end.
        { S::LinearVertical, S::TextBoxBelow, 40, 200, { 0, 8, 40, 154 }, { 0, 170, 40, 30 } },
        { S::LinearVertical, S::TextBoxAbove, 40, 200, { 0, 38, 40, 154 }, { 0, 0, 40, 30 } },
        // Horizontal: the box is 35 % wide and half the height, above the track.
        { S::LinearHorizontal, S::TextBoxRight, 200, 40, { 8, 20, 184, 20 }, { 130, 0, 70, 20 } },
        { S::LinearHorizontal, S::TextBoxLeft, 200, 40, { 8, 20, 184, 20 }, { 0, 0, 70, 20 } },
        // A two-value slider keeps that room free below it even without a box.
        { S::TwoValueHorizontal, S::NoTextBox, 200, 40, { 8, 0, 184, 20 }, {} },
        // Bars: the box covers the bar, the bar keeps a 1-pixel frame.
        { S::LinearBarVertical, S::TextBoxBelow, 40, 100, { 1, 1, 38, 98 }, { 0, 0, 40, 100 } },
    };

    MirvakFlatLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, c.position);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSize (c.width, c.height);

        const auto layout = lookAndFeel.getSliderLayout (slider);
        SCOPED_TRACE ("style " + juce::String ((int) c.style) + ", text box " + juce::String ((int) c.position));
        // Compared as text, so that a failure prints position and size. An empty rectangle reads
        // "0 0 0 0", which is what a slider without a box must give.
        EXPECT_EQ (layout.sliderBounds.toString(), c.sliderBounds.toString());
        EXPECT_EQ (layout.textBoxBounds.toString(), c.textBox.toString());

        slider.setLookAndFeel (nullptr);
    }
}

TEST_F (FlatLookAndFeelSliders, TextBoxTurnsARotaryKnobButNotALinearSlider)
{
    struct Case
    {
        juce::Slider::SliderStyle style;
        juce::Justification justification;
        // Whether wheel and drag on the text box raise the slider's value. For the linear styles
        // the value just has to stay at or below 50.
        bool turns;
    };

    const Case cases[] {
        { juce::Slider::RotaryHorizontalVerticalDrag, juce::Justification::centred, true },
        { juce::Slider::LinearHorizontal, juce::Justification::centredRight, false },
        { juce::Slider::LinearVertical, juce::Justification::centred, false },
    };

    MirvakFlatLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("style " + juce::String ((int) c.style));

        juce::Slider slider (c.style, juce::Slider::TextBoxBelow);
        slider.setLookAndFeel (&lookAndFeel);
        // Starting from the middle of the range leaves room for the value to rise.
        slider.setRange (0.0, 100.0);
        slider.setValue (50.0, juce::dontSendNotification);
        slider.setSize (100, 100);

        // The cast also proves that the slider's box came from this look and feel and is not a
        // plain JUCE label.
        auto* box = dynamic_cast<MirvakFlatLookAndFeel::SliderLabelComp*> (findTextBox (slider));
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getJustificationType().getFlags(), c.justification.getFlags());

        const auto centre = box->getLocalBounds().getCentre().toFloat();
        const auto start = juce::Time::getCurrentTime();

        // The wheel, one notch up.
        juce::MouseWheelDetails wheel {};
        // The remaining fields stay zero or false from the braces, so this is a plain, unreversed
        // and non-inertial notch.
        wheel.deltaY = 0.5f;
        box->mouseWheelMove (mouseEventOn (*box, centre, centre, start), wheel);
        EXPECT_EQ (slider.getValue() > 50.0, c.turns) << "wheel: " << slider.getValue();

        // A press and a drag of 40 pixels upwards.
        slider.setValue (50.0, juce::dontSendNotification);
        // A later time stamp keeps the press apart from the wheel event before it. The value was
        // put back to 50 first, so the drag is judged on its own.
        const auto later = start + juce::RelativeTime::milliseconds (100);
        box->mouseDown (mouseEventOn (*box, centre, centre, later));
        // The y axis points down, so -40 is upwards. The press position is passed along unchanged,
        // because a drag is measured from there.
        box->mouseDrag (mouseEventOn (*box, centre.translated (0.0f, -40.0f), centre, later));
        box->mouseUp (mouseEventOn (*box, centre.translated (0.0f, -40.0f), centre, later));
        EXPECT_EQ (slider.getValue() > 50.0, c.turns) << "drag: " << slider.getValue();

        slider.setLookAndFeel (nullptr);
    }
}

//==============================================================================
TEST_F (FlatLookAndFeelWindows, TitleBarOfNoWidthOrHeightDrawsNothing)
{
    PluginWindowsLookAndFeel lookAndFeel;
    // Made with no title bar buttons and not added to the desktop; it serves as the argument the
    // drawing call needs.
    juce::DocumentWindow window ("Title", juce::Colours::lightgrey, 0, false);

    struct Case
    {
        int width, height;
        bool drawn;
    };

    // The title gets 100 pixels whatever the bar's own size, so only the bar's size can stop it.
    const Case cases[] { { 0, 20, false }, { 100, 0, false }, { 0, 0, false }, { 100, 20, true } };

    for (const auto& c : cases)
    {
        // The image is larger than the largest bar, so a title drawn outside a bar of no width or
        // height would be seen as well.
        const auto image =
            render (120, 30,
                    [&] (juce::Graphics& g)
                    { lookAndFeel.drawDocumentWindowTitleBar (window, g, c.width, c.height, 0, 100, nullptr, true); });

        EXPECT_EQ (! isBlank (image), c.drawn) << c.width << " x " << c.height;
    }
}
