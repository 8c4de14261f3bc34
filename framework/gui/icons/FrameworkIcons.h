#pragma once

#include <juce_graphics/juce_graphics.h>

namespace mirvak
{

/** The framework's small vector icons, each in a unit box so that it scales to any size. */
struct FrameworkIcons
{
    /** A bin with a lid: "remove this". */
    static juce::Path deleteIcon();

    /** A check mark, drawn in ticked boxes. */
    static juce::Path tickIcon();

    /** A chevron pointing right: "more this way", beside a button's text. */
    static juce::Path arrowIcon();

    /** A lower-case "f" cut out of a rounded square: the maker's page on a social network. */
    static juce::Path letterFIcon();

    /** A small bird facing right: the maker's short-message feed. */
    static juce::Path birdIcon();

    /** A globe with its equator and a meridian: the maker's web site. */
    static juce::Path globeIcon();
};

} // namespace mirvak
