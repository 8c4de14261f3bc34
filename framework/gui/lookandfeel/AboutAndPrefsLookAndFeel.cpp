#include "AboutAndPrefsLookAndFeel.h"

#include "MirvakColourIds.h"

namespace mirvak
{

AboutAndPrefsLookAndFeel::AboutAndPrefsLookAndFeel()
{
    // Copied now, like the windows style's own copies of the value colour.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, findColour (ColourIds::valueFill));
}

} // namespace mirvak
