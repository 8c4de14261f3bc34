#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Paths drawn into images, for tests that look at the shape a path fills. */
namespace pathimage
{
    /** The path scaled to fit (keeping its proportions) and filled, in one colour on transparency
        or, for pictures to look at, on a background colour. */
    inline juce::Image fillPath (const juce::Path& path, int width, int height,
                                 juce::Colour colour = juce::Colours::white, std::optional<juce::Colour> background = {})
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);

        if (background)
            g.fillAll (*background);

        g.setColour (colour);
        g.fillPath (path, path.getTransformToScaleToFit (image.getBounds().toFloat(), true));
        return image;
    }
}
