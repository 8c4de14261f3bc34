#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A component's colour when the component or its look and feel names the id, else the
    fallback. The framework windows read the framework's own colour ids, which only the framework
    look and feels define; JUCE asserts when asked for an id that a look and feel does not know. */
inline juce::Colour findColourOr (const juce::Component& component, int colourId, juce::Colour fallback)
{
    return component.isColourSpecified (colourId) || component.getLookAndFeel().isColourSpecified (colourId)
               ? component.findColour (colourId)
               : fallback;
}

} // namespace mirvak
