#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** The framework's colour scheme as one table: a row per colour id (JUCE's and the framework's,
    see MirvakColourIds.h) with the value the base style, MirvakLookAndFeel, gives it and the value
    the flat style, MirvakFlatLookAndFeel, gives it instead. An empty cell keeps what the style
    inherits: JUCE's own colour for the base style, the base style's for the flat one. Each of the
    two look and feels writes its column into itself when it is made, so that the flat style
    states only where it differs and no id is listed twice.
*/
class MirvakColourScheme
{
public:
    enum class Style
    {
        base,
        flat
    };

    /** Sets every colour the style's column gives a value to. */
    static void apply (juce::LookAndFeel& lookAndFeel, Style style);
};

} // namespace mirvak
