/*
 * Paints a light-grey style for the controls and frames of windows. The constructor fills the
 * colour table, and the paint methods mostly look colours up through the component being drawn, so
 * a colour set on one component wins over the table. Faces and outlines come from the constants
 * and faceColour below instead, which keeps buttons, tick boxes and combo boxes alike. Controls
 * are painted from the inside out: fill, then outline, then focus ring, tick, arrow or text, each
 * covering the edges of the one before.
 */
#include "PluginWindowsLookAndFeel.h"

#include "../core/MirvakColourIds.h"
#include "../icons/FrameworkIcons.h"

#include <utility>

namespace mirvak
{

namespace
{
    const juce::Colour lightGrey { 0xffd3d3d3 };
    const juce::Colour grey { 0xff808080 };

    constexpr float buttonCorner = 3.0f;
    // The body of a combo box and its arrow button share this radius, so the coloured end follows
    // the curve of the body exactly.
    constexpr float comboBoxCorner = 4.2f;
    constexpr float windowCorner = 4.0f;

    /** The raised light-grey face of buttons and tick boxes, lighter under the mouse. */
    juce::Colour faceColour (bool isMouseOver, float alpha)
    {
        // withAlpha replaces the alpha rather than scaling it, so the result is exactly as opaque
        // as the caller asks. Brightening moves each channel towards 255: 211 becomes about 223 at
        // rest and about 230 under the mouse.
        return lightGrey.brighter (isMouseOver ? 0.8f : 0.4f).withAlpha (alpha);
    }
}

// Base constructors have already run, so an entry here replaces whatever they set under the same
// id. drawTickBox and drawComboBox look valueFill up on each paint, so changing it later recolours
// them while the accent entries in this table keep the old value.
PluginWindowsLookAndFeel::PluginWindowsLookAndFeel()
{
    using namespace ColourIds;

    // Selections and focus follow the value colour as it stands now; later changes to it do not.
    const auto accent = findColour (valueFill).getARGB();

    // clang-format off
    const std::pair<int, juce::uint32> scheme[] {
        { juce::TextButton::textColourOffId,                          0xff383838 },
        { juce::TextButton::textColourOnId,                           0xff2a2a2a },
        { juce::TextEditor::focusedOutlineColourId,                   accent },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, accent },
        { presetsTableBackground,                                     0xffd3d3d3 },
        { presetsTableSelectedRow,                                    accent },
        { presetsTableHoveredRow,                                     0xffacc4dd },
        { presetInfoBackground,                                       0xffd3d3d3 },
        { juce::PopupMenu::highlightedTextColourId,                   0xff000000 },
        { FilledPathButton::pathOnColourId,                           0xff697f97 },
        { juce::Label::textColourId,                                  0xff000000 },
        { juce::CaretComponent::caretColourId,                        0xff808080 },
        { juce::PopupMenu::backgroundColourId,                        0xffe1e1e1 },
        { juce::TextEditor::outlineColourId,                          0xffb7b7b7 },
        { juce::ListBox::outlineColourId,                             0xffb7b7b7 },
        { juce::TextEditor::backgroundColourId,                       0xffe1e1e1 },
        { juce::ListBox::backgroundColourId,                          0x00ffffff },
        { juce::TreeView::backgroundColourId,                         0xffe1e1e1 },
        { juce::TextEditor::highlightColourId,                        accent },
        { juce::TreeView::selectedItemBackgroundColourId,             accent },
        { juce::PopupMenu::textColourId,                              0xff2a2a2a },
        { juce::PopupMenu::highlightedBackgroundColourId,             accent },
        { juce::ComboBox::arrowColourId,                              0xff000000 },
        { juce::HyperlinkButton::textColourId,                        0xff0000ff },
    };
    // clang-format on

    for (const auto& [id, argb] : scheme)
        setColour (id, juce::Colour (argb));
}

//==============================================================================
void PluginWindowsLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                     bool isMouseOverButton, bool isButtonDown)
{
    // A FilledPathButton gets no face, outline or focus ring from this method.
    if (dynamic_cast<FilledPathButton*> (&button) != nullptr)
        return;

    // One factor goes into both the face and the outline, so the two fade together.
    const auto alpha = alphaFactor (button);
    const auto bounds = button.getLocalBounds().toFloat();
    const auto face = faceColour (isMouseOverButton, alpha);

    // Raised: a light top row over a slightly darker face; pressed: flat and darker.
    if (isButtonDown)
        g.setColour (face.darker (0.15f));
    else
        g.setGradientFill (juce::ColourGradient::vertical (face, bounds.getY(), face.darker (0.2f), bounds.getY() + 1.0f));

    // The raised gradient is one pixel long and holds its end colour beyond that, so everything
    // below the top row takes the darker tone.
    g.fillRoundedRectangle (bounds, buttonCorner);

    g.setColour (grey.darker (0.15f).withAlpha (alpha));
    drawHiResRoundedRectangle (buttonCorner, g, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());

    // Passing true also counts focus held by a child of the button. The ring is left out while the
    // button is pressed.
    if (! isButtonDown && button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId).withAlpha (0.8f));
        // A one-pixel stroke is centred on its path, so the half-pixel inset keeps it inside the
        // button, where it covers the grey outline instead of being clipped.
        g.drawRoundedRectangle (bounds.reduced (0.5f), buttonCorner, 1.0f);
    }
}

juce::Font PluginWindowsLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The text grows with the button only up to 15: a button 12 high gets a 12 point font, one 30
    // high gets 15.
    return juce::Font (juce::jmin (15.0f, (float) buttonHeight));
}

void PluginWindowsLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isButtonDown)
{
    // A button held down takes the same text colour as one toggled on, so the text changes at once
    // on a press, before any toggle happens.
    const bool on = button.getToggleState() || isButtonDown;

    g.setFont (getTextButtonFont (button, button.getHeight()));
    // The alpha is multiplied here, unlike in the face, so a text colour set partly transparent
    // stays so and only gets fainter.
    g.setColour (button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (alphaFactor (button)));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

void PluginWindowsLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                                 bool isButtonDown)
{
    const auto height = (float) button.getHeight();
    // The box is sized from the font, not directly from the height. At height 24 the font is min
    // (15, 18) = 15, the box is 13.5 rounded to 14, and its top is at 5. Rounding to whole pixels
    // keeps the edges of the box sharp.
    const auto fontSize = juce::jmin (15.0f, 0.75f * height);
    const auto tick = (float) juce::roundToInt (0.9f * fontSize);

    drawTickBox (g, button, 4.0f, (float) juce::roundToInt (0.5f * (height - tick)), tick, tick,
                 button.getToggleState(), button.isEnabled(), isMouseOverButton, isButtonDown);
    // The box spans 4 to 4 + tick, so tick + 9 lies 5 pixels past its right edge: 23 for a box of
    // 14.
    drawToggleText (g, button, fontSize, (int) tick + 9);
}

void PluginWindowsLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                            float h, bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown)
{
    if (w <= 0.0f || h <= 0.0f)
        return;

    // An eighth of the height is the unit for the corner, the light band at the top and the margin
    // of the tick, so the box keeps its look at any size. For a height of 16 these are 4, 2 and 2.
    const auto u = h / 8.0f;
    const auto corner = 2.0f * u;
    const auto alpha = isEnabled ? 1.0f : 0.5f;
    const juce::Rectangle<float> box (x, y, w, h);

    // A ticked box deepens while it is being pressed; radio buttons do not light up on hover,
    // as choosing the one already chosen changes nothing.
    const auto accent = component.findColour (ColourIds::valueFill).withAlpha (alpha);
    const auto pressedAccent = accent.withMultipliedSaturation (component.isMouseButtonDown() ? 1.5f : 1.0f);
    // The component need not be a button; one that is not counts as outside any radio group and so
    // lights up on hover.
    const auto* button = dynamic_cast<const juce::Button*> (&component);
    const bool inRadioGroup = button != nullptr && button->getRadioGroupId() != 0;

    // Ticked wins over pressed: a ticked box is flat accent. An unticked box under a press already
    // shows the accent, as a preview of the tick, and otherwise it has the grey face of the
    // buttons.
    if (ticked)
        g.setColour (isMouseOverButton && ! inRadioGroup ? pressedAccent.brighter (0.2f) : pressedAccent);
    else if (isButtonDown)
        g.setGradientFill (juce::ColourGradient::vertical (accent, y, accent.darker (0.2f), y + u));
    else
        g.setGradientFill (juce::ColourGradient::vertical (faceColour (isMouseOverButton, alpha), y,
                                                           faceColour (isMouseOverButton, alpha).darker (0.2f), y + u));

    g.fillRoundedRectangle (box, corner);

    // The outline follows the fill chosen above: a darker accent around an accent fill, grey
    // around a grey one.
    if (ticked || isButtonDown)
        g.setColour ((ticked ? pressedAccent : accent).darker (0.4f));
    else
        g.setColour (grey.darker (0.15f).withAlpha (alpha));

    drawHiResRoundedRectangle (corner, g, x, y, w, h);

    if (ticked)
    {
        // The tick is scaled with its proportions kept into the box less one unit on each side, 12
        // by 12 in a box of 16. It does not use alpha, so the switch to grey is what marks it as
        // disabled.
        const auto tick = FrameworkIcons::tickIcon();
        g.setColour (isEnabled ? juce::Colours::black : grey);
        g.fillPath (tick, tick.getTransformToScaleToFit (box.reduced (u), true));
    }
}

// Paints nothing, so a DrawableButton gets no background or caption here. Its image still appears,
// since JUCE shows it as a child component.
void PluginWindowsLookAndFeel::drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool, bool)
{
}

//==============================================================================
void PluginWindowsLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The rounded corners leave pixels unpainted: the editor must not claim to be opaque, which
    // JUCE makes it whenever its background colour is.
    editor.setOpaque (false);

    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The radius must match the one in drawTextEditorOutline, or the fill would show outside the
    // outline or leave gaps within it.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, buttonCorner);
}

void PluginWindowsLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor has no outline at all, only its background.
    if (! editor.isEnabled())
        return;

    // A read-only editor can hold the focus, for selecting and copying, but keeps the plain
    // outline because it takes no typing.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    const auto colour =
        editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId);
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (colour);
    drawHiResRoundedRectangle (buttonCorner, g, 0.0f, 0.0f, w, h);

    // A hi-res hairline alone is too faint to show the focus: a lighter second one inside it.
    if (focused && hiRes)
    {
        g.setColour (colour.brighter (0.4f));
        // The first hi-res stroke covers 0 to 0.5 from the edge. Moved in by half a pixel, this
        // one covers 0.5 to 1, so the two touch and read as one thicker line.
        drawHiResRoundedRectangle (buttonCorner, g, 0.5f, 0.5f, w - 1.0f, h - 1.0f);
    }
}

//==============================================================================
void PluginWindowsLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                             int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto alpha = alphaFactor (box);
    const bool over = box.isMouseOver (true);
    // The body stops one pixel above the bottom of the component; the arrow button and the text
    // are fitted to this shorter height.
    const juce::Rectangle<float> body (0.0f, 0.0f, (float) width, (float) height - 1.0f);

    g.setColour (faceColour (over, alpha));
    g.fillRoundedRectangle (body, comboBoxCorner);

    if (box.isEnabled())
    {
        g.setColour (grey.darker (0.15f));
        drawHiResRoundedRectangle (comboBoxCorner, g, body.getX(), body.getY(), body.getWidth(), body.getHeight());
    }

    // The arrow button: the right end of the body, in the value colour.
    const auto button = juce::Rectangle<int> (buttonX, buttonY, buttonW, buttonH).toFloat().getIntersection (body);

    // The button area was clipped to the body, so it can come out empty in a very small box; then
    // only the body is drawn.
    if (button.isEmpty())
        return;

    // The radius is capped at half the button's size, so a button 6 wide gets 3 and its curves
    // cannot overlap.
    const auto corner = juce::jmin (comboBoxCorner, 0.5f * button.getWidth(), 0.5f * button.getHeight());
    auto accent = box.findColour (ColourIds::valueFill).withAlpha (alpha);

    if (over)
        accent = accent.brighter (0.2f);

    juce::Path shape;
    // The flags run top left, top right, bottom left, bottom right: only the right end is rounded,
    // and the left edge stays straight against the text. The outline below must use the same
    // flags.
    shape.addRoundedRectangle (button.getX(), button.getY(), button.getWidth(), button.getHeight(), corner, corner,
                               false, true, false, true);
    g.setColour (accent);
    g.fillPath (shape);

    g.setColour (accent.darker (0.4f));
    strokeHiResRoundedShape (corner, g, button.getX(), button.getY(), button.getWidth(), button.getHeight(), false,
                             true, false, true);

    // Turns fractions of the button into pixels, so the arrow scales with it. In a 20 by 20 button
    // at (100, 0) the corners are (105, 7.5), (115, 7.5) and (110, 12.5).
    const auto at = [&button] (float fx, float fy)
    { return juce::Point<float> (button.getX() + fx * button.getWidth(), button.getY() + fy * button.getHeight()); };

    juce::Path arrow;
    arrow.addTriangle (at (0.25f, 0.375f), at (0.75f, 0.375f), at (0.5f, 0.625f));
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (alpha));
    g.fillPath (arrow);
}

void PluginWindowsLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label leaves room on the right for a button about as wide as the box is high. A box of
    // 120 by 24 gives a label 99 wide and 21 high, ending at y = 22, one pixel inside the drawn
    // body.
    label.setBounds (1, 1, box.getWidth() - box.getHeight() + 3, box.getHeight() - 3);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void PluginWindowsLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // During editing the label's own text editor shows the text, so drawing it here too would
    // double it; only the outline is left to do.
    if (label.isBeingEdited())
    {
        if (! label.isEnabled())
            return;

        g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    else
    {
        // Window labels keep the font their owner gave them, never squeezed.
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        // Naming the class makes this a non-virtual call, so an override in a derived class has no
        // effect here.
        const auto font = MirvakFlatLookAndFeel::getLabelFont (label);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // Counts the whole lines that fit: an area 50 high with a font of 15 gives 3. A font
        // without height would divide by zero, hence the check, and the count is raised to at
        // least 1 when drawing.
        const int lines = font.getHeight() > 0.0f ? (int) ((float) textArea.getHeight() / font.getHeight()) : 0;

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), juce::jmax (1, lines), 1.0f);

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }

    // Uses the outline colour set in whichever branch ran: at full strength while editing,
    // otherwise faded when the label is disabled.
    g.drawRect (label.getLocalBounds());
}

//==============================================================================
void PluginWindowsLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int w, int h,
                                                              const juce::BorderSize<int>&, juce::ResizableWindow& window)
{
    g.setColour (window.getBackgroundColour());
    // Same radius as the frame in drawResizableWindowBorder, so no background shows outside the
    // frame.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, windowCorner);
}

void PluginWindowsLookAndFeel::drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>&,
                                                          juce::ResizableWindow& window)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) w, (float) h);

    // Smooths the rounded corners into the background before the grey frame goes on.
    g.setColour (window.getBackgroundColour());
    g.drawRoundedRectangle (bounds.reduced (0.5f), windowCorner, 1.0f);

    g.setColour (grey);
    drawHiResRoundedRectangle (windowCorner, g, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void PluginWindowsLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w,
                                                           int h, int titleSpaceX, int titleSpaceW,
                                                           const juce::Image* icon, bool drawTitleTextOnLeft)
{
    if (w <= 0 || h <= 0)
        return;

    const bool active = window.isActiveWindow();
    const auto background = window.getBackgroundColour();
    const auto width = (float) w;
    const auto height = (float) h;

    // Rounded on top to match the window's corners, straight where it meets the content.
    juce::Path bar;
    // Capping each radius at half the bar's size keeps the curves valid on a very low or narrow
    // bar: a height of 6 gives a vertical radius of 3.
    bar.addRoundedRectangle (0.0f, 0.0f, width, height, juce::jmin (windowCorner, 0.5f * width),
                             juce::jmin (windowCorner, 0.5f * height), true, true, false, false);
    // The top row has the plain window colour, and the bar moves away from it towards the bottom,
    // about twice as far when the window is active.
    g.setGradientFill (
        juce::ColourGradient::vertical (background, 0.0f, background.contrasting (active ? 0.11f : 0.05f), height));
    g.fillPath (bar);

    // The title and its icon, placed as JUCE places them.
    const juce::Font font (0.65f * height);
    g.setFont (font);

    int textW = font.getStringWidth (window.getName());
    int iconW = 0;
    int iconH = 0;

    if (icon != nullptr && icon->isValid())
    {
        iconH = (int) font.getHeight();
        // Multiplying before dividing keeps the integer result right: a 32 by 32 icon at height 16
        // gives 32 * 16 / 32 = 16, plus 4 for the gap. isValid has already ruled out an image of
        // zero height.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    textW = juce::jmin (titleSpaceW, textW + iconW);
    // Icon and text are centred as one block on the whole bar, not on the title space, so the
    // title sits in the middle of the window where it can.
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

    // Pulls the block back when centring would run it past the title space. With w = 400, a block
    // of 100 and a space from 10 to 210, it moves from 150 to 110. The block is never wider than
    // the space, so it cannot end up left of it.
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (iconW > 0)
    {
        // Applies to the icon only, as the setColour before the text replaces it.
        g.setOpacity (active ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    // A title colour set on the window or in this look and feel is used as it is, active or not.
    // Without one, the text contrasts with the background, more strongly in the active window.
    if (window.isColourSpecified (juce::DocumentWindow::textColourId) ||
        isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    else
        g.setColour (background.contrasting (active ? 0.7f : 0.4f));

    // The width left after the icon limits the name, and a longer name ends in an ellipsis.
    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

} // namespace mirvak
