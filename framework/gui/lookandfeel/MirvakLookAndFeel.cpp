/*
 * Paints and measures the controls of a plug-in editor in one style: JUCE and the plug-in's own
 * widgets call these methods when they need a size, a font, a helper component or a repaint.
 * Construction takes one set of typefaces and folder images, shared between live look and feels,
 * and then applies the base colour scheme, which findColour later reads. Text heights follow the
 * editor's height, taken from editorHeight or looked up through EditorContext. Measuring and
 * drawing methods come in pairs, as for menu items and tooltips, and both halves must use the same
 * font or the text no longer fits its box. The hiRes flag chooses half-pixel lines.
 */
#include "MirvakLookAndFeel.h"

#include "../core/EditorContext.h"
#include "../core/MirvakColourIds.h"
#include "FolderIcons.h"
#include "MirvakColourScheme.h"
#include "MirvakLookAndFeel_DocumentWindowButton.h"
#include "TooltipBubbleLookAndFeel.h"

#include <MirvakFonts.h>

#include <cmath>
#include <mutex>

namespace mirvak
{

namespace
{
    const juce::Colour lightGrey { 0xffd3d3d3 };
    const juce::Colour grey { 0xff808080 };
    const juce::Colour darkGrey { 0xff555555 };

    // Keeps the proportions and never enlarges: an icon smaller than its slot is drawn at its own
    // size in the middle.
    constexpr auto fitCentred = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

    /** Disabled controls are drawn at half strength. */
    float alphaFactor (const juce::Component& component)
    {
        return component.isEnabled() ? 1.0f : 0.5f;
    }

    /** The plain text height of menus, tooltips and bubbles for an editor of the given height. */
    float fontHeightForEditor (int editorHeight)
    {
        // A 700-pixel editor gives 20-pixel text; at 385 pixels and below the height stays at 11
        // so that small editors remain readable.
        return juce::jmax (11.0f, (float) editorHeight / 35.0f);
    }

    // Makes a typeface from font data embedded in the program. The assertion speaks up in debug
    // builds alone; in a release build a null face is passed on to the caller.
    juce::Typeface::Ptr loadFace (const char* data, int size)
    {
        auto face = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        jassert (face != nullptr);
        return face;
    }

    /** The bank trees say through a component property which folder icon their rows show. */
    MirvakLookAndFeel::FolderIcon folderIconFor (const juce::Component* display)
    {
        // A null display and a component without the property both give 0, since an unset JUCE
        // property converts to 0, and so end at the plain folder. Unlisted numbers do the same.
        const int style = display != nullptr ? (int) display->getProperties()["iconFolderStyle"] : 0;

        switch (style)
        {
            case 1: return MirvakLookAndFeel::FolderIcon::wave;
            case 2: return MirvakLookAndFeel::FolderIcon::gear;
            case 3: return MirvakLookAndFeel::FolderIcon::midi;
            default: return MirvakLookAndFeel::FolderIcon::plain;
        }
    }
}

//==============================================================================
struct MirvakLookAndFeel::SharedResources
{
    // Filled once in get() and handed out as const, so look and feels can share the set without
    // one changing it for the others.
    juce::Typeface::Ptr plain, bold, italic;
    juce::Image folder, gearFolder, midiFolder, waveFolder;

    /** The instance every look and feel alive shares; made anew when all have gone. Each editor
        holds several look and feels, and each face weighs about a megabyte in memory. */
    static std::shared_ptr<const SharedResources> get()
    {
        // The mutex covers both the lookup and the building, so two editors opening on different
        // threads cannot each load a set. The pointer is weak so that this static does not itself
        // keep the fonts and images in memory.
        static std::mutex mutex;
        static std::weak_ptr<const SharedResources> current;

        const std::lock_guard<std::mutex> lock (mutex);

        // lock() turns the weak pointer into an owning one in a single step, so the set cannot be
        // freed between the test and the return.
        if (auto existing = current.lock())
            return existing;

        auto created = std::make_shared<SharedResources>();
        created->plain = loadFace (MirvakFonts::DejaVuSans_ttf, MirvakFonts::DejaVuSans_ttfSize);
        created->bold = loadFace (MirvakFonts::DejaVuSansBold_ttf, MirvakFonts::DejaVuSansBold_ttfSize);
        created->italic = loadFace (MirvakFonts::DejaVuSansOblique_ttf, MirvakFonts::DejaVuSansOblique_ttfSize);
        created->folder = FolderIcons::render (FolderIcons::Emblem::none);
        created->gearFolder = FolderIcons::render (FolderIcons::Emblem::gear);
        created->midiFolder = FolderIcons::render (FolderIcons::Emblem::midiSocket);
        created->waveFolder = FolderIcons::render (FolderIcons::Emblem::wave);

        // Recorded once everything is loaded. The returned pointer is the sole owner at this
        // point; when the last copy of it goes, current expires and the next call builds a new
        // set.
        current = created;
        return created;
    }
};

//==============================================================================
MirvakLookAndFeel::MirvakLookAndFeel()
    : sharedResources (SharedResources::get()),
      plainTypeface (sharedResources->plain),
      boldTypeface (sharedResources->bold),
      italicTypeface (sharedResources->italic),
      folderImage (sharedResources->folder),
      gearFolderImage (sharedResources->gearFolder),
      midiFolderImage (sharedResources->midiFolder),
      waveFolderImage (sharedResources->waveFolder)
{
    // Members are initialised in the order the class declares them, not the order listed above, so
    // sharedResources has to be declared before the faces and images that are read through it.
    MirvakColourScheme::apply (*this, MirvakColourScheme::Style::base);
}

// Releases this object's share of the fonts and images; the last look and feel to go frees the
// set.
MirvakLookAndFeel::~MirvakLookAndFeel() = default;

// Has no default case, so a compiler can warn when a new FolderIcon value is not handled here. The
// plain icon, like a value outside the enum, reaches the return below the switch. The returned
// reference must not outlive this look and feel.
const juce::Image& MirvakLookAndFeel::getFolderImage (FolderIcon icon) const noexcept
{
    switch (icon)
    {
        case FolderIcon::gear: return gearFolderImage;
        case FolderIcon::midi: return midiFolderImage;
        case FolderIcon::wave: return waveFolderImage;
        case FolderIcon::plain: break;
    }

    return folderImage;
}

//==============================================================================
void MirvakLookAndFeel::drawHiResRoundedRectangle (float cornerSize, juce::Graphics& g, float x, float y, float width,
                                                   float height) const
{
    // The inset is half the line thickness, because a stroke spreads equally to both sides of its
    // path. With hiRes off, a shape 100 wide at x = 0 has its path from 0.5 to 99.5 and its ink
    // from 0 to 100, so nothing is clipped. The lower limit of 0 stops a very small shape from
    // getting a negative size.
    const auto inset = hiRes ? 0.25f : 0.5f;
    const auto thickness = hiRes ? 0.5f : 1.0f;

    g.drawRoundedRectangle (x + inset, y + inset, juce::jmax (0.0f, width - 2.0f * inset),
                            juce::jmax (0.0f, height - 2.0f * inset), cornerSize, thickness);
}

// Same inset and thickness as drawHiResRoundedRectangle, but built as a path because each corner
// is chosen separately: a false flag leaves that corner square, which suits shapes that join a
// neighbour on one side.
void MirvakLookAndFeel::strokeHiResRoundedShape (float cornerSize, juce::Graphics& g, float x, float y, float width,
                                                 float height, bool topLeft, bool topRight, bool bottomLeft,
                                                 bool bottomRight) const
{
    const auto inset = hiRes ? 0.25f : 0.5f;
    const auto thickness = hiRes ? 0.5f : 1.0f;

    juce::Path shape;
    shape.addRoundedRectangle (x + inset, y + inset, juce::jmax (0.0f, width - 2.0f * inset),
                               juce::jmax (0.0f, height - 2.0f * inset), cornerSize, cornerSize, topLeft, topRight,
                               bottomLeft, bottomRight);
    g.strokePath (shape, juce::PathStrokeType (thickness));
}

// Returns the height at which the text fits the width, never more than the height given. Text
// width is taken to grow in proportion to font height: text 100 wide at height 20, with 50
// available, gives 50 / 100 * 20 = 10. The result is cut to a whole number, so it errs on the
// small side. Empty text measures 0 and keeps the full height, which also avoids dividing by zero.
float MirvakLookAndFeel::fitFontHeight (float width, float height, const juce::String& text)
{
    const juce::Font font (height);
    const auto textWidth = font.getStringWidth (text);

    if (textWidth > 0 && (float) textWidth > width)
        return juce::jmax (0.0f, (float) (int) (width / (float) textWidth * height));

    return height;
}

//==============================================================================
juce::Typeface::Ptr MirvakLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // JUCE's placeholder name for the default monospaced font keeps JUCE's own choice, so text
    // that relies on equal character widths still lines up. Other fonts arriving here get an
    // embedded face, picked by style whatever family they name.
    if (font.getTypefaceName() == juce::Font::getDefaultMonospacedFontName())
        return juce::Font::getDefaultTypefaceForFont (font);

    const auto style = font.getTypefaceStyle();

    // Bold is tested before italic, so a "Bold Italic" style gets the upright bold face; the set
    // holds no bold italic one.
    if (style.contains ("Bold"))
        return boldTypeface;

    if (style.contains ("Italic") || style.contains ("Oblique"))
        return italicTypeface;

    return plainTypeface;
}

//==============================================================================
void MirvakLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool isMouseOverButton, bool isButtonDown)
{
    const bool enabled = button.isEnabled();
    // The disabled state outranks hover and press, so a disabled button keeps its thin outline
    // under the mouse.
    const auto thickness = ! enabled ? 0.4f : (isMouseOverButton || isButtonDown) ? 1.2f : 0.7f;

    // Half the line inside on free edges; next to a connected neighbour the line reaches the edge.
    const auto inset = [thickness] (bool connected) { return connected ? 0.1f : thickness * 0.5f; };
    const auto left = inset (button.isConnectedOnLeft());
    const auto right = inset (button.isConnectedOnRight());
    const auto top = inset (button.isConnectedOnTop());
    const auto bottom = inset (button.isConnectedOnBottom());

    // Keyboard focus, on the button or a child of it, is shown by a stronger saturation rather
    // than by a ring. Press and hover then shift this adjusted colour, and a press wins over a
    // hover.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f);

    if (isButtonDown)
        base = base.contrasting (0.2f);
    else if (isMouseOverButton)
        base = base.contrasting (0.1f);

    if (! enabled)
        base = base.withMultipliedAlpha (0.5f);

    // Given a colour argument, fillAll leaves the context's current colour as it was. That is why
    // the outline below can take its colour from whatever was set before this method was called.
    g.fillAll (base);

    // The outline keeps the context's current colour.
    juce::Path outline;
    // A free-standing button 100 wide at rest has line thickness 0.7 and so an inset of 0.35 on
    // each side: the outline runs from 0.35 to 99.65 and its full thickness stays inside the
    // button.
    outline.addRectangle (left, top, (float) button.getWidth() - left - right, (float) button.getHeight() - top - bottom);
    g.strokePath (outline, juce::PathStrokeType (thickness));
}

void MirvakLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (button
                     .findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (alphaFactor (button)));

    // Side indents grow with the corner size but stop at 60% of the font height, and they are
    // smaller on a side joined to a neighbour. For a 100 x 24 button with a 15-pixel font,
    // cornerSize is 12 and the limit 9: a free side gets 2 + 12 / 2 = 8, a connected one 2 + 12 /
    // 4 = 5. The vertical indent is min (4, 7) = 4.
    const int width = button.getWidth();
    const int height = button.getHeight();
    const int yIndent = juce::jmin (4, juce::roundToInt (0.3f * (float) height));
    const int cornerSize = juce::jmin (height, width) / 2;
    const int fontHeight = juce::roundToInt (0.6f * font.getHeight());
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));

    g.drawFittedText (button.getButtonText(), leftIndent, yIndent, width - leftIndent - rightIndent,
                      height - 2 * yIndent, juce::Justification::centred, 2);
}

void MirvakLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                          bool isButtonDown)
{
    // Box and text both scale with the height until the font reaches 15 pixels, at a height of 20.
    // There the tick area is 13.5 wide, starts at x = 4 and is centred at y = 3.25, and the text
    // starts at 13 + 5 = 18, just past it.
    const auto height = (float) button.getHeight();
    const auto fontSize = juce::jmin (15.0f, 0.75f * height);
    const auto tick = 0.9f * fontSize;

    drawTickBox (g, button, 4.0f, (height - tick) * 0.5f, tick, tick, button.getToggleState(), button.isEnabled(),
                 isMouseOverButton, isButtonDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (fontSize);

    // Has to follow setColour, which replaces the colour together with its opacity.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    const int textX = (int) tick + 5;
    g.drawFittedText (button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                      juce::Justification::centredLeft, 10);
}

void MirvakLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                     bool ticked, bool isEnabled, bool, bool isButtonDown)
{
    // A box without width or height would give a scale of zero, a transform that cannot be
    // inverted.
    if (w <= 0.0f || h <= 0.0f)
        return;

    // Drawn on a 9 × 9 grid stretched over the box.
    const juce::Graphics::ScopedSaveState state (g);
    // Scales first, then moves to the box's corner. A 13.5-pixel box gives 1.5 pixels per unit, so
    // the 6-unit square comes out 9 pixels wide, and line thicknesses scale along with it. The
    // saved state above undoes the transform on return; without it the label that drawToggleButton
    // draws next would be scaled and shifted too.
    g.addTransform (juce::AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y));

    juce::Path box;
    box.addRoundedRectangle (0.0f, 1.5f, 6.0f, 6.0f, 1.0f);

    g.setColour (! isEnabled ? lightGrey.withAlpha (0.1f) : juce::Colour (0xff0000ff).withAlpha (isButtonDown ? 0.3f : 0.1f));
    g.fillPath (box);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (box, juce::PathStrokeType (0.9f));

    // The mark is a cross through the four corners of the square, not a check mark. Its heavy
    // stroke reaches slightly beyond the box.
    if (ticked)
    {
        juce::Path cross;
        cross.startNewSubPath (0.0f, 1.5f);
        cross.lineTo (6.0f, 7.5f);
        cross.startNewSubPath (0.0f, 7.5f);
        cross.lineTo (6.0f, 1.5f);

        g.setColour (isEnabled ? juce::Colours::black : grey);
        g.strokePath (cross, juce::PathStrokeType (2.5f));
    }
}

//==============================================================================
juce::CaretComponent* MirvakLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    // The caller takes ownership of the returned caret, as JUCE expects of this factory method.
    return new MyCaretComponent (keyFocusOwner);
}

void MirvakLookAndFeel::MyCaretComponent::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    // The base class goes first because it sets bounds of its own along with the caret's blinking
    // and visibility. Called second, it would undo the one-pixel width.
    juce::CaretComponent::setCaretPosition (characterArea);
    setBounds (characterArea.withWidth (1));
}

//==============================================================================
void MirvakLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                            const juce::String& filename, juce::Image* icon,
                                            const juce::String& fileSizeDescription,
                                            const juce::String& fileTimeDescription, bool isDirectory,
                                            bool isItemSelected, int, juce::DirectoryContentsDisplayComponent& display)
{
    // DirectoryContentsDisplayComponent is not itself a juce::Component, although the lists and
    // trees that implement it usually are, so the component has to be found by a cast. If that
    // fails, colours come from this look and feel and directories get the plain folder.
    const auto* displayComponent = dynamic_cast<const juce::Component*> (&display);
    const auto colourOf = [this, displayComponent] (int colourId)
    { return displayComponent != nullptr ? displayComponent->findColour (colourId) : findColour (colourId); };

    // The tree fills selected rows itself; this band only shows on rows taller than 20 pixels.
    constexpr int highlightTop = 2, highlightShortfall = 20;

    if (isItemSelected && height > highlightShortfall)
    {
        g.setColour (colourOf (juce::DirectoryContentsDisplayComponent::highlightColourId));
        g.fillRect (0, highlightTop, width, height - highlightShortfall);
    }

    // Images are drawn at the opacity of the current colour. Setting an opaque one keeps a
    // translucent highlight colour from fading the icon.
    g.setColour (juce::Colours::black);

    constexpr int iconX = 1, iconWidth = 30, textX = 32;
    // A directory ignores the icon passed in and takes one of the shared folder images. A file
    // uses the icon it was given, which may be null; a null or invalid image leads to JUCE's
    // default drawable below.
    const juce::Image* image = isDirectory ? &getFolderImage (folderIconFor (displayComponent)) : icon;

    if (image != nullptr && image->isValid())
    {
        const int iconY = hiRes ? 1 : 2;

        // Skips the image when the margins would use up the whole row, so the height passed on is
        // always positive.
        if (height > 2 * iconY)
            g.drawImageWithin (*image, iconX, iconY, iconWidth, height - 2 * iconY, fitCentred, false);
    }
    else if (const auto* drawable = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
    {
        drawable->drawWithin (g, { (float) iconX, 1.0f, (float) iconWidth, (float) height - 2.0f }, fitCentred, 1.0f);
    }

    g.setColour (colourOf (juce::DirectoryContentsDisplayComponent::textColourId));
    g.setFont (g.getCurrentFont().withHeight (0.5f * (float) height));

    // Size and date appear for files in rows wider than 450 pixels; directories and narrow rows
    // give the whole width to the name. In a row 600 wide the name runs from 32 to 420, the size
    // ends at 472 and the date takes 480 to 592. The 8 pixels taken off keep the right-aligned
    // columns apart.
    if (width > 450 && ! isDirectory)
    {
        const int sizeX = juce::roundToInt (0.7f * (float) width);
        const int dateX = juce::roundToInt (0.8f * (float) width);

        g.drawFittedText (filename, textX, 0, sizeX - textX, height, juce::Justification::centredLeft, 1);

        g.setFont (g.getCurrentFont().withHeight (0.3f * (float) height));
        g.setColour (darkGrey);
        g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, juce::Justification::centredRight, 1);
        g.drawFittedText (fileTimeDescription, dateX, 0, width - dateX - 8, height, juce::Justification::centredRight, 1);
    }
    else
    {
        g.drawFittedText (filename, textX, 0, width - textX, height, juce::Justification::centredLeft, 1);
    }
}

//==============================================================================
void MirvakLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                                    const juce::Rectangle<float>& body)
{
    juce::Path shape;
    // The tip is widened to a 0.1-pixel rectangle because getUnion ignores an empty one, and the
    // bubble's permitted area must reach the tip for the arrow to be drawn. Shrinking the body by
    // 0.5 keeps its one-pixel outline inside. The arrow's base is 5% of the body height: 2 pixels
    // for a body 40 high.
    shape.addBubble (body.reduced (0.5f), body.getUnion ({ tip.x, tip.y, 0.1f, 0.1f }), tip, 3.0f, 0.05f * body.getHeight());

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (shape);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

//==============================================================================
void MirvakLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // The base class prepares the window before ShownMenus is told about it.
    juce::LookAndFeel_V3::preparePopupMenuWindow (window);
    ShownMenus::menuWindowPrepared (window);
}

void MirvakLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void MirvakLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // Draws a one-pixel line near the middle, 2 pixels short of each side: in a 10-pixel row,
        // 10 / 2 - 1 = 4 pixels are cut off and the line lies at y = 4. A separator has no text or
        // icon, so the method ends here.
        auto line = area.reduced (2, 0);
        line.removeFromTop (line.getHeight() / 2 - 1);
        g.setColour (juce::Colour (0x66999999));
        g.fillRect (line.removeFromTop (1));
        return;
    }

    auto r = area.reduced (1);

    // Highlighting wins over a tick, and a tick over the item's own colour, so a custom textColour
    // shows just on items that are neither highlighted nor ticked. The colour set here also serves
    // the tick, the arrow and the shortcut text.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else if (isTicked)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId));
    }

    // Comes after the colour is chosen, since each setColour would reset the opacity.
    if (! isActive)
        g.setOpacity (0.3f);

    const auto areaHeight = (float) area.getHeight();
    // The text height is limited by the row width and by 80% of the row height. In a 200 x 30 row,
    // text measuring 400 at height 30 is fitted to 15, which is below the limit of 24 and is used;
    // short text would get 24.
    const auto font = getPopupMenuFont().withHeight (
        juce::jmin (fitFontHeight ((float) area.getWidth(), areaHeight, text), 0.8f * areaHeight));
    g.setFont (font);

    // The icon column is cut off even when there is no icon or tick, so the texts of a menu line
    // up. A 26-pixel row leaves r 24 high, giving a column 12 wide and an icon area of 6 x 18. In
    // very low rows the area is empty and the block below is skipped.
    const auto iconArea = r.removeFromLeft (r.getHeight() / 2).reduced (3).toFloat();

    if (! iconArea.isEmpty())
    {
        // An item with an icon shows no tick; its ticked state is then visible through the text
        // colour alone.
        if (icon != nullptr)
        {
            icon->drawWithin (g, iconArea, fitCentred, 1.0f);
        }
        else if (isTicked)
        {
            const auto tick = getTickShape (1.0f);
            g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
        }
    }

    if (hasSubMenu)
    {
        // The strip for the arrow is removed from r, which keeps the text and the shortcut clear
        // of it. With a font ascent of 15 the arrow is 9 high, its strip 9 wide and the triangle
        // itself 5.4 wide.
        const auto arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto centreY = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, centreY - 0.5f * arrowHeight, x, centreY + 0.5f * arrowHeight, x + 0.6f * arrowHeight, centreY);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Set at three quarters of the item's text height and slightly narrowed, so that the
        // shortcut reads as secondary to the item's name.
        g.setFont (font.withHeight (0.75f * font.getHeight()).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void MirvakLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    g.setColour (findColour (ColourIds::popupMenuSectionHeaderBackground));
    g.fillRect (area.reduced (0, juce::roundToInt (0.1f * (float) area.getHeight())));

    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // As tall as the items' text: a header's row is half as tall again as an item's.
    const auto font = getPopupMenuFont();
    // The 0.55 limit matters when the caller sets low rows: a 30-pixel header allows at most 16.5
    // pixels of text, whatever the menu font asks for.
    g.setFont (font.withHeight (juce::jmin (font.getHeight(), 0.55f * (float) area.getHeight())).boldened());
    g.drawFittedText (sectionName, area.reduced (10, 0), juce::Justification::centredLeft, 1);
}

void MirvakLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                                              int standardMenuItemHeight, int& idealWidth,
                                                              int& idealHeight, const juce::PopupMenu::Options& options)
{
    // A height below 1 means the caller gave none, so the menu's options are asked. They may have
    // none either; getIdealPopupMenuItemSize then falls back to the font's height.
    if (standardMenuItemHeight < 1)
        standardMenuItemHeight = options.getStandardItemHeight();

    getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Font MirvakLookAndFeel::getPopupMenuFont()
{
    // Reads editorHeight on each call, so a changed value takes effect the next time a menu is
    // measured or drawn.
    return juce::Font (fontHeightForEditor (editorHeight));
}

void MirvakLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                   int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // Separators take half an item's height, or 10 pixels when no standard height is given. The
    // width is a mere minimum, as the text items normally decide how wide a menu gets.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight < 1 ? 10 : standardMenuItemHeight / 2;
        return;
    }

    auto font = getPopupMenuFont();

    // Without a standard height the row takes the font's height; with one, the font must give way
    // instead. A standard height of 26 limits the font to 26 / 1.3 = 20.
    if (standardMenuItemHeight < 1)
        standardMenuItemHeight = juce::roundToInt (font.getHeight());
    else
        font.setHeight (juce::jmin (font.getHeight(), (float) standardMenuItemHeight / 1.3f));

    idealHeight = standardMenuItemHeight;
    // Two row heights of padding leave room for what drawPopupMenuItem puts beside the text: the
    // icon column, half a row wide, the submenu arrow and a small gap. Text 100 wide in a 26-pixel
    // row asks for 152. Rounding up keeps the last character from being squeezed.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;
}

juce::Font MirvakLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    // Follows the stored editorHeight like the menus, whereas getBubbleFont looks the editor up
    // through the owning component.
    return juce::Font (fontHeightForEditor (editorHeight));
}

//==============================================================================
void MirvakLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    auto colour = findColour (ColourIds::barBackground).contrasting (0.3f);

    // Brightens on hover but not during a drag, so the grip returns to its resting colour once the
    // mouse takes hold of it.
    if (isMouseOver && ! isMouseDragging)
        colour = colour.brighter (0.4f);

    g.setColour (colour);

    const auto width = (float) w;
    const auto height = (float) h;

    // Four parallel diagonals run from the bottom edge to the right edge, shorter towards the
    // corner. In a 20 x 20 resizer they start at x = 0, 6, 12 and 18 and end at y = 0, 6, 12 and
    // 18. The extra pixel carries the line ends past the edges, where they are clipped flush.
    for (const auto f : { 0.0f, 0.3f, 0.6f, 0.9f })
        g.drawLine (width * f, height + 1.0f, width + 1.0f, height * f, 1.0f);
}

// The caller takes ownership of the button and gets null for a type other than the three handled.
// The two shapes passed are the normal one and the toggled one; just the maximise button has a
// different second shape. Shapes use units of their own, about 0 to 1 for the symbols and 0 to 100
// for the restore frames, so their coordinates are not pixels.
juce::Button* MirvakLookAndFeel::createDocumentWindowButton (int buttonType)
{
    constexpr float thickness = 0.2f;
    juce::Path shape;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, thickness);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, thickness);
        return new MirvakLookAndFeel_DocumentWindowButton ("close", shape, shape);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);
        return new MirvakLookAndFeel_DocumentWindowButton ("minimise", shape, shape);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, thickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);

        // Two overlapping frames: the window is maximised and can be restored.
        juce::Path restoreShape;
        // The rear frame is left open, its line stopping at 45 on both sides where the front frame
        // begins, so it looks partly covered.
        restoreShape.startNewSubPath (45.0f, 100.0f);
        restoreShape.lineTo (0.0f, 100.0f);
        restoreShape.lineTo (0.0f, 0.0f);
        restoreShape.lineTo (100.0f, 0.0f);
        restoreShape.lineTo (100.0f, 45.0f);
        restoreShape.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        // Replaces the centre lines by the outline of a 30-unit stroke, so that the shape can be
        // filled like the others. JUCE accepts the same path as source and destination.
        juce::PathStrokeType (30.0f).createStrokedPath (restoreShape, restoreShape);

        return new MirvakLookAndFeel_DocumentWindowButton ("maximise", shape, restoreShape);
    }

    return nullptr;
}

//==============================================================================
juce::Font MirvakLookAndFeel::getTooltipFont() const
{
    return juce::Font (fontHeightForEditor (editorHeight));
}

// Used by both getTooltipBounds and drawTooltip, so lines break in the same places when the
// tooltip is measured and when it is painted. Text wider than 400 pixels wraps into lines of
// similar length. The colour has no effect on the size, which is why the measuring call can pass
// black.
juce::TextLayout MirvakLookAndFeel::layoutTooltip (const juce::String& text, juce::Colour colour) const
{
    constexpr float maxTooltipWidth = 400.0f;

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, getTooltipFont(), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (attributed, maxTooltipWidth);
    return layout;
}

void MirvakLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Lying one pixel inside the window, the box leaves room for the outer half of its one-pixel
    // outline.
    const juce::Rectangle<float> box (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f);

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    // The layout is centred in both directions over the whole window, so the extra 14 and 6 pixels
    // added by getTooltipBounds become margins of about 7 at the sides and 3 above and below.
    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId)).draw (g, { (float) width, (float) height });
}

juce::Rectangle<int> MirvakLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // JUCE's own placement beside the mouse, but measured in the font drawTooltip uses: JUCE
    // measures in its fixed 13-pixel bold font, which a tall editor's text would overflow.
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // The tooltip goes to the side of the mouse that has more room. With a parent area from 0 to
    // 1000, a mouse at x = 900 and a 114-pixel tooltip, the left edge is 900 - 126 = 774 and the
    // tooltip ends 12 pixels before the mouse. In the left half it would start 24 pixels after it,
    // clear of the pointer. The final constraint keeps it within the parent area near the edges.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

//==============================================================================
void MirvakLookAndFeel::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.fillAll (lightGrey.darker (0.1f));

    g.setColour (header.findColour (juce::TextEditor::outlineColourId));

    // Counts and positions refer to visible columns, so hidden ones leave no stray line. Each line
    // marks a column's left edge; starting at 1 omits it at the header's outer edge.
    for (int i = 1; i < header.getNumColumns (true); ++i)
        g.fillRect (header.getColumnPosition (i).withWidth (1));

    g.fillRect (header.getLocalBounds().removeFromBottom (1));
}

void MirvakLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& columnName,
                                               int, int width, int height, bool, bool, int columnFlags)
{
    constexpr float textInset = 4.0f;
    auto textRight = (float) width - textInset;

    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;

    if (forwards || backwards)
    {
        const auto h = (float) height;
        const auto side = 0.5f * h;
        // Reserves 1.25 arrow widths at the right, and the name then ends where the arrow begins.
        // In a 100 x 20 column, side is 10 and x = 96 - 12.5 = 83.5; sorted forwards, the apex is
        // at y = 7 and the base at y = 13. An unsorted column gives this space to the name.
        const auto x = textRight - 1.25f * side;
        const auto apexY = forwards ? 0.35f * h : 0.65f * h; // up when sorted forwards, down when backwards

        juce::Path arrow;
        arrow.addTriangle (x, h - apexY, x + side, h - apexY, x + 0.5f * side, apexY);
        g.setColour (juce::Colour (0x99000000));
        g.fillPath (arrow);

        textRight = x;
    }

    g.setColour (darkGrey.darker (0.6f));
    g.setFont (juce::Font (0.65f * (float) height, juce::Font::bold));
    g.drawFittedText (columnName, (int) textInset, 0, (int) (textRight - textInset), height,
                      juce::Justification::centredLeft, 1);
}

//==============================================================================
void MirvakLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                                  juce::Image& cachedImage)
{
    // The blurred shadow is costly, so it is rendered once into the image the caller keeps and
    // reused while that image stays valid. The image must start out transparent, as it is laid
    // over whatever is behind the box. A box without area is skipped because an image needs a
    // positive size.
    if (cachedImage.isNull() && box.getWidth() > 0 && box.getHeight() > 0)
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (grey.withAlpha (0.2f), 8, { 0, 2 }).drawForPath (shadowGraphics, path);
    }

    // Opaque again for the image's sake: the shadow already carries its own transparency and would
    // otherwise also take on that of the current colour.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (juce::Colour::greyLevel (0.14f).withAlpha (0.99f));
    g.fillPath (path);
    g.setColour (lightGrey.withAlpha (0.8f));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

//==============================================================================
void MirvakLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool, bool isMouseOver,
                                                         bool isMouseDragging)
{
    // The bar's direction is judged from its shape, not from the flag JUCE passes; a square one is
    // treated as upright. The grip is a 12-pixel line in the middle, rounded to a whole pixel
    // across the bar so that it stays sharp.
    constexpr float gripHalfLength = 6.0f;
    const auto gripThickness = hiRes ? 0.5f : 1.0f;
    const bool highlighted = isMouseOver || isMouseDragging;
    const auto highlight = findColour (juce::TextEditor::focusedOutlineColourId).withAlpha (0.6f);

    if (h < w) // the bar lies horizontally: its grip runs along x
    {
        g.setColour (grey.brighter (0.2f));
        g.fillRect (juce::Rectangle<float> ((float) w / 2.0f - gripHalfLength, (float) juce::roundToInt ((float) h / 2.0f),
                                            2.0f * gripHalfLength, gripThickness));

        if (highlighted)
        {
            // The highlight covers the middle half of the bar's thickness: 2 to 6 for a bar 8
            // high. It is painted over the grip, which still shows through because the highlight
            // is translucent.
            const int top = juce::roundToInt ((float) h / 4.0f);
            const int bottom = juce::roundToInt (3.0f * (float) h / 4.0f);
            g.setColour (highlight);
            g.fillRect (0, top, w, bottom - top);
        }
    }
    else
    {
        g.setColour (grey.brighter (0.2f));
        g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt ((float) w / 2.0f),
                                            (float) h / 2.0f - gripHalfLength, gripThickness, 2.0f * gripHalfLength));

        if (highlighted)
        {
            const int left = juce::roundToInt ((float) w / 4.0f);
            const int right = juce::roundToInt (3.0f * (float) w / 4.0f);
            g.setColour (highlight);
            g.fillRect (left, 0, right - left, h);
        }
    }
}

//==============================================================================
void MirvakLookAndFeel::drawMidiLearnOverlay (juce::Graphics& g, PluginWidget& widget, bool isMouseOver, bool isLearning)
{
    g.setColour (
        widget.findColour (isMouseOver || isLearning ? ColourIds::midiLearnOverlayActive : ColourIds::midiLearnOverlay));

    // Marks each corner with two one-pixel lines, each a tenth of the widget's side long: 8 across
    // and 4 down for an 80 x 40 widget. The - 1 offsets keep the right and bottom lines on the
    // last pixel inside the widget. On a side shorter than 5 pixels the length rounds to 0 and
    // those lines vanish.
    const int w = widget.getWidth();
    const int h = widget.getHeight();
    const int cornerWidth = juce::roundToInt (0.1f * (float) w);
    const int cornerHeight = juce::roundToInt (0.1f * (float) h);

    // clang-format off
    g.fillRect (0,               0,                cornerWidth, 1);
    g.fillRect (0,               0,                1,           cornerHeight);
    g.fillRect (w - cornerWidth, 0,                cornerWidth, 1);
    g.fillRect (w - 1,           0,                1,           cornerHeight);
    g.fillRect (0,               h - cornerHeight, 1,           cornerHeight);
    g.fillRect (0,               h - 1,            cornerWidth, 1);
    g.fillRect (w - 1,           h - cornerHeight, 1,           cornerHeight);
    g.fillRect (w - cornerWidth, h - 1,            cornerWidth, 1);
    // clang-format on
}

// A tenth of the editor's width, but at least 80: an editor 1000 wide gives 100. A widget that
// belongs to no editor gets the minimum.
int MirvakLookAndFeel::getMidiLearnBoxWidth (PluginWidget& widget)
{
    if (auto* editor = EditorContext::findFor (widget))
        return juce::jmax (80, juce::roundToInt (0.1 * editor->getEditorComponent().getWidth()));

    return 80;
}

int MirvakLookAndFeel::getMidiLearnBoxHeight (PluginWidget& widget)
{
    // Also derived from the editor's width, not its height, so the box keeps its 4:1 shape as the
    // editor grows. Both minimums are reached at the same editor width, 800 pixels.
    if (auto* editor = EditorContext::findFor (widget))
        return juce::jmax (20, juce::roundToInt (0.025 * editor->getEditorComponent().getWidth()));

    return 20;
}

std::unique_ptr<juce::LookAndFeel> MirvakLookAndFeel::createValueBubbleLookAndFeel (PluginWidget&)
{
    // Each call makes a new object that the caller owns. JUCE components do not own their look and
    // feel, so the caller must keep it alive for as long as a bubble uses it.
    return std::make_unique<TooltipBubbleLookAndFeel>();
}

//==============================================================================
void MirvakLookAndFeel::drawFilledPathButton (juce::Graphics& g, FilledPathButton& button, bool isMouseOver,
                                              bool isButtonDown, int leftInset, int topInset, int rightInset, int bottomInset)
{
    const bool over = isMouseOver && button.isEnabled();
    const bool on = button.getToggleState();
    const bool pressedLook = on || isButtonDown;

    // The margin is a quarter of the side, with a floor of up to 3 pixels that matters for small
    // buttons. A side of 40 gives max (10, 3) = 10, while a side of 10 gives max (2.5, 3) = 3. The
    // caller's insets are taken off in addition to this.
    const auto margin = [] (int length)
    {
        const auto size = (float) length;
        return juce::jmax (size / 4.0f, (float) juce::jmin (3, juce::roundToInt (0.3f * size)));
    };

    auto area = button.getLocalBounds()
                    .toFloat()
                    .reduced (margin (button.getWidth()), margin (button.getHeight()))
                    .withTrimmedLeft ((float) leftInset)
                    .withTrimmedTop ((float) topInset)
                    .withTrimmedRight ((float) rightInset)
                    .withTrimmedBottom ((float) bottomInset);

    // Leaves some space around the path for an effect such as a shadow or glow.
    if (button.getComponentEffect() != nullptr)
        area = area.reduced (2.0f);

    // A toggled-on button draws its path slightly smaller, as if pressed in.
    if (on)
        area = area.reduced (0.04f * area.getWidth(), 0.04f * area.getHeight());

    // Path and colour are chosen by the same ranking, so they always match: toggled on or pressed
    // first, then hover, then normal. Hover counts for enabled buttons alone.
    const auto& path = pressedLook ? button.getDownPath() : over ? button.getOverPath() : button.getNormalPath();
    const auto colourId = pressedLook ? FilledPathButton::pathOnColourId
                          : over      ? FilledPathButton::pathOverColourId
                                      : FilledPathButton::pathNormalColourId;

    // Fitting a path to an area divides by the path's size, so an empty path has no usable
    // transform, and an empty area has nothing to show.
    if (path.isEmpty() || area.isEmpty())
        return;

    g.setColour (button.findColour (colourId).withMultipliedAlpha (alphaFactor (button)));
    g.fillPath (path, path.getTransformToScaleToFit (area, true));
}

//==============================================================================
juce::Font MirvakLookAndFeel::getBubbleFont (PopupBubbleComponent&, juce::Component& owner)
{
    // The size follows the editor that contains the owner, by the same rule as menus and tooltips.
    // An owner outside an editor gets 20 pixels, the size a 700-pixel editor would give.
    if (auto* editor = EditorContext::findFor (owner))
        return juce::Font (fontHeightForEditor (editor->getEditorComponent().getHeight()));

    return juce::Font (20.0f);
}

int MirvakLookAndFeel::getBubblePlacements (PopupBubbleComponent&, juce::Component&)
{
    // Permits all four sides and leaves it to the bubble to pick one with enough room.
    return juce::BubbleComponent::above | juce::BubbleComponent::below | juce::BubbleComponent::left |
           juce::BubbleComponent::right;
}

} // namespace mirvak
