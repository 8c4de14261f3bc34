#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The sizes at which a component tree draws its text: each showing component is painted on its
    own through a software renderer that notes the font of every glyph it is asked to draw inside
    the visible area. A glyph's size is its height, times its horizontal scale where a fitted text
    was squeezed: text drawn at 10 pixels and squeezed to 70 % reads as a 7-pixel text. */
namespace drawntext
{
    struct Glyph
    {
        float height = 0.0f, horizontalScale = 1.0f;
        juce::String component; // the class and name of the component that drew it

        float size() const noexcept { return height * std::min (1.0f, horizontalScale); }
    };

    class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        RecordingContext (const juce::Image& image, std::vector<Glyph>& glyphsToFill)
            : juce::LowLevelGraphicsSoftwareRenderer (image), glyphs (glyphsToFill)
        {
        }

        void setFont (const juce::Font& newFont) override
        {
            font = newFont;
            juce::LowLevelGraphicsSoftwareRenderer::setFont (newFont);
        }

        void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
        {
            const auto vertical = std::hypot (t.mat01, t.mat11), horizontal = std::hypot (t.mat00, t.mat10);
            const auto height = font.getHeight() * vertical;
            const juce::Rectangle<float> box (t.getTranslationX(), t.getTranslationY() - font.getAscent() * vertical,
                                              0.5f * height, height);

            if (height > 0.0f && box.intersects (getClipBounds().toFloat()))
                glyphs.push_back ({ height, font.getHorizontalScale() * (vertical > 0 ? horizontal / vertical : 1.0f), component });

            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
        }

        juce::String component;

    private:
        std::vector<Glyph>& glyphs;
        juce::Font font;
    };

    /** The part of a component that its parents leave visible, in root's coordinates; empty when
        it or a parent up to root is hidden. */
    inline juce::Rectangle<int> visibleArea (juce::Component& root, juce::Component& c)
    {
        auto area = root.getLocalArea (&c, c.getLocalBounds());

        for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
        {
            if (! p->isVisible())
                return {};

            if (auto* parent = p->getParentComponent())
                area = area.getIntersection (root.getLocalArea (parent, parent->getLocalBounds()));
        }

        return area.getIntersection (root.getLocalBounds());
    }

    /** Every glyph that root and the components inside it draw, as they are now. */
    inline std::vector<Glyph> record (juce::Component& root)
    {
        std::vector<Glyph> glyphs;
        juce::Image image (juce::Image::ARGB, std::max (1, root.getWidth()), std::max (1, root.getHeight()), true);

        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            const auto area = visibleArea (root, c);

            if (area.isEmpty())
                return;

            RecordingContext context (image, glyphs);
            context.component = juce::String (typeid (c).name()) + " '" + c.getName() + "'";
            juce::Graphics g (context);
            g.reduceClipRegion (area);
            g.setOrigin (root.getLocalPoint (&c, juce::Point<int>()));
            c.paint (g);
            c.paintOverChildren (g);

            for (auto* child : c.getChildren())
                visit (*child);
        };

        visit (root);
        return glyphs;
    }

    /** The smallest glyph of the list (a default glyph, of no height, for an empty one). */
    inline Glyph smallest (const std::vector<Glyph>& glyphs)
    {
        Glyph result;

        for (const auto& glyph : glyphs)
            if (result.height == 0.0f || glyph.size() < result.size())
                result = glyph;

        return result;
    }
}
