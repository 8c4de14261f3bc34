#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The Standalone application's icon for desktop menus, drawn from the editor's own artwork: one
    of its knobs (track, value arc and pointer, in the editor's colours and travel) on a dark
    rounded tile, with the product's lettering inside the ring. Built as filled vector shapes in a
    1 × 1 box, so that it renders crisply as a PNG of any size and as SVG for scalable themes.
*/
class GroltAppIcon
{
public:
    struct Layer
    {
        juce::Path shape;
        juce::Colour colour;
    };

    /** The shapes, back to front, in a 1 × 1 box. */
    static std::vector<Layer> layers();

    /** The icon as a square ARGB image of the given side. */
    static juce::Image render (int size);

    /** The icon as an SVG document of the given nominal side. */
    static juce::String toSvg (int size);
};
