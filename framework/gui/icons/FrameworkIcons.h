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
};

} // namespace mirvak
