#include "PluginHeaderLookAndFeel.h"

#include "../core/MirvakColourIds.h"

namespace mirvak
{

PluginHeaderLookAndFeel::PluginHeaderLookAndFeel()
{
    // Dark menus on the dark bars; section headers stand out as light bands with dark text.
    const juce::Colour barMenuBackground (0xff191919);

    setColour (juce::PopupMenu::backgroundColourId, barMenuBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, barMenuBackground);
    setColour (juce::PopupMenu::headerTextColourId, barMenuBackground);
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffaeaeae));
    setColour (ColourIds::popupMenuSectionHeaderBackground, juce::Colour (0xffaaaaaa));
}

juce::Font PluginHeaderLookAndFeel::getPopupMenuFont()
{
    return juce::Font (juce::jmax (11.0f, (float) editorHeight * menuFontFactor));
}

} // namespace mirvak
