#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PluginHeaderComponent;

/** The header's button that names the current preset. A right click opens the header's clipboard
    menu, any other click its presets menu. The text is drawn in the font the header's look and
    feel gives preset names; a name too long for the button is shortened with "...", its modified
    mark kept in view.
*/
class PresetNameButton : public juce::TextButton
{
public:
    explicit PresetNameButton (PluginHeaderComponent& owner);

    using juce::TextButton::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    PluginHeaderComponent& header;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameButton)
};

} // namespace mirvak
