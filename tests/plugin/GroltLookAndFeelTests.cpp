// Grolt's look and feel drawn into images and checked pixel by pixel where its colours are fixed:
// knobs with their modulation arc, frozen and disabled; LEDs; button backgrounds. Also the layout
// of vertical faders, and the fonts that follow the editor's height.
// With GROLT_PICTURES_DIR=folder, one test writes PNGs of knobs, LEDs and artwork to look at.

#include "plugin/GroltProcessor.h"
#include "plugin/editor/ControlledKnob.h"
#include "plugin/editor/GroltArtwork.h"
#include "plugin/editor/GroltLookAndFeel.h"
#include "plugin/editor/GroltTransparentButtonLookAndFeel.h"

#include "framework/gui/bars/PluginHeaderComponent.h"
#include "framework/gui/editor/PluginEditor.h"
#include "framework/gui/core/MirvakColourIds.h"
#include "framework/gui/tooltips/PopupBubbleComponent.h"
#include "framework/gui/widgets/Toggle.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/PathImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using pathimage::fillPath;

namespace
{
    /** The colours the look and feel gives these parts, and a knob's own modulation colour. */
    namespace palette
    {
        const juce::Colour value { 0xffc69858 };
        const juce::Colour frozen { 0xff0088ee };
        const juce::Colour track { 0xff444444 };
        const juce::Colour pointerDisc { 0xff111111 };
        const juce::Colour modulation { 0xffbd5b06 };
        const juce::Colour ledOff { 0xff303030 };
        const juce::Colour ledRing { 0xff808080 };
        const juce::Colour panel { 0xff111111 };
    }

    /** A disabled control's colours: alpha 0.4, whatever alpha they had. */
    juce::Colour faded (juce::Colour c)
    {
        return c.withAlpha (0.4f);
    }

    /** Equal within a small tolerance per channel: images store colours premultiplied in 8 bits. */
    ::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected, int tolerance = 3)
    {
        const auto within = [tolerance] (juce::uint8 a, juce::uint8 b)
        { return std::abs ((int) a - (int) b) <= tolerance; };

        if (within (actual.getAlpha(), expected.getAlpha()) && within (actual.getRed(), expected.getRed()) &&
            within (actual.getGreen(), expected.getGreen()) && within (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure()
               << "got " << actual.toDisplayString (true) << ", expected " << expected.toDisplayString (true);
    }

    juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p)
    {
        return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
    }

    /** Opaque pixels of (nearly) this colour: any of them means the colour was drawn. */
    int countOpaque (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getAlpha() == 255 && sameColour (p, colour, 8))
                    ++count;

        return count;
    }

    /** The smallest rectangle holding every pixel that is not fully transparent. */
    juce::Rectangle<int> inkBounds (const juce::Image& image)
    {
        juce::Rectangle<int> ink;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        return ink;
    }

    /** The rotary range every knob of the editor uses. */
    const float knobStart = juce::degreesToRadians (226.0f);
    const float knobEnd = juce::degreesToRadians (494.0f);

    /** A knob drawn with its value at three quarters, and where its parts fall in the image. */
    struct KnobDrawing
    {
        juce::Image image;
        juce::Point<float> centre;
        float radius = 0, thickness = 0, angle = 0;

        /** The middle of the ring at an angle. */
        juce::Colour ringAt (float ringAngle) const
        {
            return pixelAt (image, centre.getPointOnCircumference (radius - 0.5f * thickness, ringAngle));
        }

        /** The ring at a fraction of the value arc (0 its start, 1 the pointer). */
        juce::Colour valueArcAt (float fraction) const { return ringAt (knobStart + fraction * (angle - knobStart)); }
        juce::Colour trackBeyondValue() const { return ringAt (0.5f * (angle + knobEnd)); }
        juce::Colour dot() const { return ringAt (angle); }

        /** The pointer's outer disc, just outside the ring, between the dot and the disc's rim. */
        juce::Colour pointerDisc() const
        {
            return pixelAt (image, centre.getPointOnCircumference (radius + 1.5f * thickness, angle));
        }
    };

    /** A look and feel and a JUCE-assertion catcher for each test; the look and feel outlives
        the components a test makes. */
    class LookAndFeelTest : public ::testing::Test
    {
    protected:
        JuceAssertionCatcher assertions;
        GroltLookAndFeel lookAndFeel;
    };

    /** For parameter widgets: a real processor, in folders of its own. */
    class WidgetTest : public ::testing::Test
    {
    protected:
        WidgetTest() { processor.initialise(); }

        /** A drive knob set up as the panels set theirs up. */
        std::unique_ptr<ControlledKnob> makeKnob (int size, float depth)
        {
            auto knob = std::make_unique<ControlledKnob> (processor, "drive");
            knob->setLookAndFeel (&lookAndFeel);
            auto& slider = knob->getSlider();
            slider.setRotaryParameters (knobStart, knobEnd, true);
            slider.setValue (slider.proportionOfLengthToValue (0.75), juce::dontSendNotification);
            knob->setModulationDepth (depth);
            knob->setBounds (0, 0, size, size);
            return knob;
        }

        KnobDrawing drawKnob (float depth, bool enabled, int size = 300)
        {
            auto knob = makeKnob (size, depth);
            knob->setEnabled (enabled);

            auto& slider = knob->getSlider();
            const auto position = (float) slider.valueToProportionOfLength (slider.getValue());

            KnobDrawing drawing;
            drawing.image = knob->createComponentSnapshot (knob->getLocalBounds());
            drawing.centre = knob->getLocalBounds().toFloat().getCentre();
            drawing.radius = 0.45f * (float) size;
            drawing.thickness = 0.026f * (float) size;
            drawing.angle = knobStart + position * (knobEnd - knobStart);
            return drawing;
        }

        mirvak::Param& drive() { return *processor.getParamById ("drive"); }

        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        GroltProcessor processor;
        GroltLookAndFeel lookAndFeel;
    };

    /** The smallest editor on the framework frame, to hold components where Grolt's editor would. */
    struct BareEditor : mirvak::PluginEditor
    {
        explicit BareEditor (mirvak::PluginProcessor& p) : mirvak::PluginEditor (p) {}
        ~BareEditor() override { shutdown(); }

        juce::String getReleaseNotesUrl() const override { return "https://updates.example.invalid/grolt/"; }
        juce::String getProductUrl() const override { return "https://example.invalid/grolt"; }
        SizeLimits getSizeLimits() const override { return { 100, 100, 4000, 4000 }; }
        double getFixedAspectRatio() const override { return 0.0; }
        void resized() override { getHeader().setBounds (getLocalBounds().removeFromTop (40)); }
    };

    // The suites, by area.
    using GroltKnobDrawing = WidgetTest;
    using GroltLedDrawing = WidgetTest;
    using GroltLookAndFeelFonts = WidgetTest;
    using GroltLookAndFeelPictures = WidgetTest;
    using GroltButtonDrawing = LookAndFeelTest;
    using GroltFaderLayout = LookAndFeelTest;
}

//==============================================================================
TEST_F (GroltKnobDrawing, ValueArcModulationArcAndDotFollowDepthFreezeAndEnablement)
{
    struct Case
    {
        const char* name;
        float depth;
        bool frozen, enabled;
        juce::Colour lowerArc, upperArc, dot; // at 0.25 and 0.85 of the value arc; the pointer's dot
        std::optional<juce::Colour> absent;   // a colour no opaque pixel may show
    };

    using namespace palette;
    const auto over = [] (juce::Colour below, juce::Colour above) { return below.overlaidWith (above); };

    const Case cases[] {
        { "no depth: no modulation colour", 0.0f, false, true, value, value, value, modulation },
        { "full depth: the whole value arc and the dot modulated", 1.0f, false, true, modulation, modulation,
          modulation, value },
        { "frozen: below the modulated part and the dot frozen", 0.5f, true, true, frozen, modulation, frozen, value },
        { "disabled: track, arcs and dot at alpha 102", 0.5f, false, false, over (faded (track), faded (value)),
          over (faded (track), faded (modulation)), over (pointerDisc, faded (modulation)), std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        drive().setFrozen (c.frozen);
        const auto knob = drawKnob (c.depth, c.enabled);
        drive().setFrozen (false);

        EXPECT_TRUE (sameColour (knob.valueArcAt (0.25f), c.lowerArc));
        EXPECT_TRUE (sameColour (knob.valueArcAt (0.85f), c.upperArc));
        EXPECT_TRUE (sameColour (knob.dot(), c.dot));
        EXPECT_TRUE (sameColour (knob.trackBeyondValue(), c.enabled ? track : faded (track)));
        EXPECT_TRUE (sameColour (knob.pointerDisc(), pointerDisc)) << "the outer disc keeps its own colour";

        if (c.absent)
        {
            EXPECT_EQ (countOpaque (knob.image, *c.absent), 0);
        }
    }
}

TEST_F (GroltKnobDrawing, AKnobOutsideAControlledKnobShowsNoModulation)
{
    // A fader's slider has no modulation depth: its whole value arc is the value colour.
    mirvak::Fader fader (processor, "crush", juce::Slider::RotaryHorizontalVerticalDrag);
    fader.setLookAndFeel (&lookAndFeel);
    fader.getSlider().setRotaryParameters (knobStart, knobEnd, true);
    fader.getSlider().setValue (fader.getSlider().proportionOfLengthToValue (1.0), juce::dontSendNotification);
    fader.setBounds (0, 0, 200, 200);

    const auto image = fader.createComponentSnapshot (fader.getLocalBounds());
    EXPECT_GT (countOpaque (image, palette::value), 0);
    EXPECT_EQ (countOpaque (image, palette::modulation), 0);
}

//==============================================================================
TEST_F (GroltLedDrawing, FillAndRingShowStateHoverEnablementAndFreeze)
{
    struct Case
    {
        const char* name;
        bool ticked, over, down, enabled, frozen;
        juce::Colour fill, ring;
    };

    using namespace palette;

    const Case cases[] {
        { "on", true, false, false, true, false, value, ledRing },
        { "off", false, false, false, true, false, ledOff, ledRing },
        { "off under the mouse", false, true, false, true, false, ledRing, ledRing },
        { "on under the mouse", true, true, false, true, false, value.brighter (0.4f), ledRing },
        { "off while pressed", false, false, true, true, false, value, ledRing },
        { "disabled: faded, never brighter", true, true, false, false, false, faded (value), faded (ledRing) },
        { "on and frozen", true, false, false, true, true, frozen, frozen },
        { "off and frozen: only the ring", false, false, false, true, true, ledOff, frozen },
    };

    mirvak::Toggle toggle (processor, "bypassDrySignal", std::make_unique<juce::ToggleButton> ("DRY"));
    toggle.setLookAndFeel (&lookAndFeel);
    auto& led = toggle.getButton();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.getParamById ("bypassDrySignal")->setFrozen (c.frozen);
        toggle.setEnabled (c.enabled);

        // A 40-pixel LED: ring of radius 17.5 around (20, 20), fill of radius 10.
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g (image);
            lookAndFeel.drawTickBox (g, led, 0.0f, 0.0f, 40.0f, 40.0f, c.ticked, c.enabled, c.over, c.down);
        }

        EXPECT_TRUE (sameColour (image.getPixelAt (20, 20), c.fill));
        // A one-pixel line on a curve is nearly, not fully, covered: the colour is checked, the
        // coverage only roughly.
        const auto ring = image.getPixelAt (20, 2);
        EXPECT_TRUE (sameColour (ring.withAlpha (c.ring.getAlpha()), c.ring, 6));
        EXPECT_GE (ring.getAlpha(), (int) c.ring.getAlpha() * 8 / 10);
        EXPECT_EQ (image.getPixelAt (20, 8).getAlpha(), 0) << "nothing between ring and fill";
    }

    processor.getParamById ("bypassDrySignal")->setFrozen (false);
}

TEST_F (GroltLedDrawing, DryAndWetTogglesHaveSmallerLeds)
{
    struct Case
    {
        const char* name;
        float ledToFont; // the LED's size as a proportion of the font size
    };

    const Case cases[] { { "DRY", 0.8f }, { "WET", 0.8f }, { "dry", 0.9f }, { "DRY WET", 0.9f }, { "F I L T E R", 0.9f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::ToggleButton button; // no text: the LED alone
        button.setName (c.name);
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (300, 200); // font size 100

        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        {
            juce::Graphics g (image);
            lookAndFeel.drawToggleButton (g, button, false, false);
        }

        // The widest part is the ring: its circle lies an eighth of the LED inside, 1 pixel thick.
        const float led = 100.0f * c.ledToFont;
        EXPECT_NEAR (inkBounds (image).getWidth(), 0.875f * led + 1.0f, 2.0f);
    }
}

//==============================================================================
TEST_F (GroltButtonDrawing, AButtonThatIsOnKeepsItsColourUnderTheMouse)
{
    struct Case
    {
        const char* name;
        juce::Colour colour;
        bool on, over, down, enabled;
        juce::Colour expected; // in the middle of the button
    };

    const juce::Colour blue (0xff4a6fa5);

    const Case cases[] {
        { "on, under the mouse", blue, true, true, false, true, blue },
        { "off, under the mouse", blue, false, true, false, true, blue.contrasting (0.1f) },
        { "off, pressed", blue, false, true, true, true, blue.contrasting (0.2f) },
        { "off, mouse elsewhere", blue, false, false, false, true, blue },
        { "disabled, off, under the mouse", blue, false, true, false, false,
          blue.withMultipliedAlpha (0.5f).contrasting (0.1f) },
        { "transparent stays transparent", juce::Colours::transparentBlack, false, true, false, true,
          juce::Colours::transparentBlack },
    };

    GroltTransparentButtonLookAndFeel transparent;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TextButton button ("button");
        button.setSize (60, 30);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        const auto draw = [&] (juce::LookAndFeel& look)
        {
            juce::Image image (juce::Image::ARGB, 60, 30, true);
            juce::Graphics g (image);
            look.drawButtonBackground (g, button, c.colour, c.over, c.down);
            return image;
        };

        EXPECT_TRUE (sameColour (draw (lookAndFeel).getPixelAt (30, 15), c.expected));
        EXPECT_TRUE (inkBounds (draw (transparent)).isEmpty()) << "the transparent look draws no background";
    }
}

//==============================================================================
TEST_F (GroltFaderLayout, VerticalFadersScaleTheirTextBoxAndIndentByTheThumb)
{
    struct Case
    {
        const char* name;
        juce::Slider::SliderStyle style;
        juce::Slider::TextEntryBoxPosition position;
        int width, height;
        juce::Rectangle<int> textBox, slider;
    };

    using S = juce::Slider;

    // Text box: full width, 12 % of the height; slider: the rest, less a thumb radius of 10 % of
    // the width on every side. A bar fills the slider and shows its text over it.
    const Case cases[] {
        { "box below", S::LinearVertical, S::TextBoxBelow, 40, 200, { 0, 176, 40, 24 }, { 4, 4, 32, 168 } },
        { "box above", S::LinearVertical, S::TextBoxAbove, 40, 200, { 0, 0, 40, 24 }, { 4, 28, 32, 168 } },
        { "box right: on top", S::TwoValueVertical, S::TextBoxRight, 40, 200, { 0, 0, 40, 24 }, { 4, 28, 32, 168 } },
        { "no box", S::ThreeValueVertical, S::NoTextBox, 40, 200, {}, { 4, 4, 32, 192 } },
        { "bar", S::LinearBarVertical, S::TextBoxBelow, 40, 200, { 0, 0, 40, 200 }, { 1, 1, 38, 198 } },
        { "rounded sizes", S::LinearVertical, S::TextBoxBelow, 35, 101, { 0, 89, 35, 12 }, { 3, 3, 29, 83 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Slider slider (c.style, c.position);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setTextBoxStyle (c.position, false, 80, 50); // a size the layout must not use
        slider.setBounds (0, 0, c.width, c.height);

        const auto layout = lookAndFeel.getSliderLayout (slider);
        EXPECT_EQ (layout.textBoxBounds.toString(), c.textBox.toString());
        EXPECT_EQ (layout.sliderBounds.toString(), c.slider.toString());
    }
}

TEST_F (GroltFaderLayout, OtherStylesKeepTheFlatLayout)
{
    mirvak::MirvakFlatLookAndFeel flat;

    for (const auto style : { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::LinearHorizontal })
    {
        juce::Slider slider (style, juce::Slider::TextBoxLeft);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setBounds (0, 0, 120, 60);

        const auto ours = lookAndFeel.getSliderLayout (slider);
        const auto theirs = flat.getSliderLayout (slider);
        EXPECT_EQ (ours.textBoxBounds.toString(), theirs.textBoxBounds.toString());
        EXPECT_EQ (ours.sliderBounds.toString(), theirs.sliderBounds.toString());
    }
}

//==============================================================================
TEST_F (GroltLookAndFeelFonts, MenuAndBubbleTextFollowTheEditorHeight)
{
    struct Case
    {
        int editorHeight;
        float menu, bubble;
    };

    // Menus: height / 30, bubbles: height / 60, neither below 11.
    const Case cases[] { { 100, 11.0f, 11.0f }, { 300, 11.0f, 11.0f }, { 600, 20.0f, 11.0f }, { 900, 30.0f, 15.0f } };

    BareEditor editor (processor);
    juce::Component owner;
    owner.setLookAndFeel (&lookAndFeel);
    editor.addAndMakeVisible (owner);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.editorHeight);
        lookAndFeel.setEditorHeight (c.editorHeight);
        editor.setSize (2 * c.editorHeight, c.editorHeight);
        EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), c.menu);

        mirvak::PopupBubbleComponent bubble (owner); // asks its owner's look and feel
        EXPECT_FLOAT_EQ (bubble.getBubbleFont().getHeight(), c.bubble);
    }

    // Outside any editor the bubble text is 20 pixels high.
    editor.removeChildComponent (&owner);
    mirvak::PopupBubbleComponent bubble (owner);
    EXPECT_FLOAT_EQ (bubble.getBubbleFont().getHeight(), 20.0f);
}

TEST_F (GroltLookAndFeelFonts, TransparentButtonsUseLargerTextInTheHeader)
{
    BareEditor editor (processor);
    editor.setSize (800, 400);
    GroltTransparentButtonLookAndFeel buttons;
    juce::TextButton inHeader ("A"), onPanel ("1/4");
    editor.getHeader().addAndMakeVisible (inHeader);
    editor.addAndMakeVisible (onPanel);

    EXPECT_FLOAT_EQ (buttons.getTextButtonFont (inHeader, 20).getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (buttons.getTextButtonFont (onPanel, 20).getHeight(), 11.0f);
}

//==============================================================================
TEST_F (GroltLookAndFeelPictures, WritesPicturesToLookAt)
{
    const auto folderName = juce::SystemStats::getEnvironmentVariable ("GROLT_PICTURES_DIR", {});

    if (folderName.isEmpty())
        GTEST_SKIP() << "set GROLT_PICTURES_DIR to write the pictures";

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (folderName);
    ASSERT_TRUE (folder.createDirectory());

    const auto save = [&] (const juce::String& name, const juce::Image& image)
    {
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    };

    // Pictures side by side on the panel colour, with a gap around each.
    const auto row = [] (const std::vector<juce::Image>& images)
    {
        constexpr int gap = 8;
        int width = gap, height = 0;

        for (const auto& image : images)
        {
            width += image.getWidth() + gap;
            height = std::max (height, image.getHeight());
        }

        juce::Image sheet (juce::Image::ARGB, width, height + 2 * gap, true);
        juce::Graphics g (sheet);
        g.fillAll (palette::panel);
        int x = gap;

        for (const auto& image : images)
        {
            g.drawImageAt (image, x, gap);
            x += image.getWidth() + gap;
        }

        return sheet;
    };

    // Knobs, left to right: depth 0, 0.5, 1, frozen (depth 0.5), disabled (depth 0.5); first with
    // the look and feel's own colours, then with those the main panel gives its knobs.
    for (const int size : { 64, 200 })
    {
        for (const bool mainPanelColours : { false, true })
        {
            std::vector<juce::Image> knobs;

            for (int state = 0; state < 5; ++state)
            {
                const float depths[] { 0.0f, 0.5f, 1.0f, 0.5f, 0.5f };
                auto knob = makeKnob (size, depths[state]);
                knob->setEnabled (state != 4);
                drive().setFrozen (state == 3);

                if (mainPanelColours)
                    for (auto* c : std::initializer_list<juce::Component*> { knob.get(), &knob->getSlider() })
                    {
                        c->setColour (mirvak::ColourIds::valueFill, juce::Colour (0xffb91b18));
                        c->setColour (ControlledKnob::modulationColourId, juce::Colour (0xffc69858));
                        c->setColour (mirvak::ColourIds::valueFillFrozen, juce::Colour (0xff006d91));
                    }

                knobs.push_back (knob->createComponentSnapshot (knob->getLocalBounds()));
                drive().setFrozen (false);
            }

            save (juce::String ("knobs-") + (mainPanelColours ? "main-panel-" : "") + juce::String (size), row (knobs));
        }
    }

    // LED toggles: on, off, on under the mouse, disabled; a labelled one and a "DRY" one, at the
    // editor's default and largest sizes.
    for (const int height : { 24, 48 })
    {
        std::vector<juce::Image> leds;

        for (const auto* name : { "F I L T E R", "DRY" })
            for (int state = 0; state < 4; ++state)
            {
                juce::ToggleButton button (name);
                button.setLookAndFeel (&lookAndFeel);
                button.setSize (juce::String (name) == "DRY" ? 3 * height : 6 * height, height);
                button.setToggleState (state != 1, juce::dontSendNotification);
                button.setEnabled (state != 3);

                juce::Image image (juce::Image::ARGB, button.getWidth(), height, true);
                {
                    juce::Graphics g (image);
                    lookAndFeel.drawToggleButton (g, button, state == 2, false);
                }

                leds.push_back (image);
            }

        save ("leds-" + juce::String (height), row (leds));
    }

    // Every artwork shape filled at 16 and 128 pixels high, in the filled-path buttons' colour.
    const std::pair<const char*, juce::Path> artwork[] {
        { "maker-logo", GroltArtwork::makerLogo() },
        { "product-logo", GroltArtwork::productLogo() },
        { "link", GroltArtwork::linkIcon() },
        { "low-pass", GroltArtwork::lowPassIcon() },
        { "high-pass", GroltArtwork::highPassIcon() },
        { "sine", GroltArtwork::waveformIcon (GroltArtwork::sine) },
        { "square", GroltArtwork::waveformIcon (GroltArtwork::square) },
        { "triangle", GroltArtwork::waveformIcon (GroltArtwork::triangle) },
        { "random-steps", GroltArtwork::waveformIcon (GroltArtwork::randomSteps) },
    };

    for (const int height : { 16, 128 })
        for (const auto& [name, path] : artwork)
        {
            const auto box = path.getBounds();
            const int width = juce::roundToInt ((float) height * box.getWidth() / box.getHeight());
            save ("artwork-" + juce::String (name) + "-" + juce::String (height),
                  fillPath (path, width, height, palette::value, palette::panel));
        }
}
