/*
 * Builds the icon once as a back-to-front list of coloured paths in a unit square, then turns that
 * list into either pixels or SVG text. Both outputs call the same layer builder and scale its
 * shapes by the requested side, so a change to the drawing reaches both. Nothing is kept between
 * calls. The order of the list matters, because later layers cover earlier ones.
 */
#include "GroltAppIcon.h"

#include "framework/gui/core/MirvakColourIds.h"
#include "plugin/editor/GroltArtwork.h"
#include "plugin/editor/GroltEditorParts.h"
#include "plugin/editor/GroltLookAndFeel.h"

namespace
{
    using GroltEditorParts::rotaryEnd;
    using GroltEditorParts::rotaryStart;

    /** Where the value arc stops, as a proportion of the travel: a setting well into the drive. */
    constexpr float shownValue = 0.7f;

    /** SVG path data for a JUCE path, in absolute commands. */
    juce::String svgPathData (const juce::Path& path, float scale)
    {
        // Scaling happens before rounding to two decimals, so a larger nominal size keeps finer
        // detail: 0.5 at scale 256 becomes 128.00.
        const auto n = [scale] (float v) { return juce::String (v * scale, 2); };
        juce::String d;
        juce::Path::Iterator it (path);

        while (it.next())
        {
            // clang-format off
            switch (it.elementType)
            {
                case juce::Path::Iterator::startNewSubPath: d << "M" << n (it.x1) << " " << n (it.y1); break;
                case juce::Path::Iterator::lineTo:          d << "L" << n (it.x1) << " " << n (it.y1); break;
                case juce::Path::Iterator::quadraticTo:     d << "Q" << n (it.x1) << " " << n (it.y1) << " " << n (it.x2) << " " << n (it.y2); break;
                case juce::Path::Iterator::cubicTo:         d << "C" << n (it.x1) << " " << n (it.y1) << " " << n (it.x2) << " " << n (it.y2)
                                                              << " " << n (it.x3) << " " << n (it.y3); break;
                case juce::Path::Iterator::closePath:       d << "Z"; break;
                default: break;
            }
            // clang-format on
        }

        return d;
    }
}

std::vector<GroltAppIcon::Layer> GroltAppIcon::layers()
{
    std::vector<Layer> result;

    // The editor's own colours: its dark ground (that of its menus), a knob's track, value arc
    // and pointer ring, and its labels' grey for the lettering.
    namespace ids = mirvak::ColourIds;
    const GroltLookAndFeel look;
    const auto tile = look.findColour (juce::PopupMenu::backgroundColourId), track = look.findColour (ids::track),
               valueFill = look.findColour (ids::valueFill), knobRing = look.findColour (ids::knobRing),
               lettering = look.findColour (juce::Label::textColourId);

    juce::Path background;
    background.addRoundedRectangle (0.0f, 0.0f, 1.0f, 1.0f, 0.18f);
    result.push_back ({ background, tile });

    // The knob, thicker than in the editor so that it reads at the smallest icon sizes.
    const juce::Point<float> centre (0.5f, 0.5f);
    // The ring spans 0.30 to 0.38 from the centre. The pointer disc reaches out to 0.42, which
    // still leaves 0.08 to the tile's edge.
    constexpr float radius = 0.38f, thickness = 0.08f;
    const float angle = rotaryStart + shownValue * (rotaryEnd - rotaryStart);

    const auto ring = [&] (float from, float to)
    {
        juce::Path p;
        // The last argument is the hole's size as a proportion of the outer radius, here 0.30 /
        // 0.38, or about 0.79.
        p.addPieSegment (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, from, to,
                         (radius - thickness) / radius);
        return p;
    };

    result.push_back ({ ring (rotaryStart, rotaryEnd), track });
    // Covers the first 70% of the track, so it has to follow it in the list.
    result.push_back ({ ring (rotaryStart, angle), valueFill });

    // The middle of the ring's band, 0.34 from the centre, at the angle where the value arc ends.
    const auto pointer = centre.getPointOnCircumference (radius - 0.5f * thickness, angle);
    juce::Path disc, dot;
    disc.addEllipse (juce::Rectangle<float> (2.0f * thickness, 2.0f * thickness).withCentre (pointer));
    dot.addEllipse (juce::Rectangle<float> (1.1f * thickness, 1.1f * thickness).withCentre (pointer));
    result.push_back ({ disc, knobRing });
    result.push_back ({ dot, valueFill });

    // The lettering across the middle of the ring.
    auto logo = GroltArtwork::productLogo();
    // The box's corners lie about 0.25 from the centre, inside both the ring's inner edge (0.30)
    // and the pointer disc's nearest point (0.26). Enlarging it can make them touch.
    const auto box = juce::Rectangle<float> (0.46f, 0.2f).withCentre (centre);
    logo.applyTransform (logo.getTransformToScaleToFit (box, true));
    result.push_back ({ logo, lettering });

    return result;
}

juce::Image GroltAppIcon::render (int size)
{
    // Cleared to transparent, so the corners outside the rounded tile stay see-through.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto toPixels = juce::AffineTransform::scale ((float) size);

    for (const auto& layer : layers())
    {
        g.setColour (layer.colour);
        g.fillPath (layer.shape, toPixels);
    }

    return image;
}

juce::String GroltAppIcon::toSvg (int size)
{
    const auto side = juce::String (size);
    juce::String svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side << "\" viewBox=\"0 0 "
        << side << " " << side << "\">\n";

    // The path data is already in pixels, matching the viewBox. The colour is written without
    // alpha, so layers need opaque colours to look the same here as in the rendered image. The
    // fill rule follows each path's own winding setting, which decides whether holes such as those
    // in letters stay open.
    for (const auto& layer : layers())
        svg << "  <path fill=\"#" << layer.colour.toDisplayString (false).toLowerCase() << "\" fill-rule=\""
            << (layer.shape.isUsingNonZeroWinding() ? "nonzero" : "evenodd") << "\" d=\""
            << svgPathData (layer.shape, (float) size) << "\"/>\n";

    return svg + "</svg>\n";
}
