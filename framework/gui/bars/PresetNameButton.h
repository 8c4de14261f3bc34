#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PluginHeaderComponent;

/** The header's button that names the current preset. A right click opens the header's clipboard
    menu, any other click its presets menu. The text is drawn in the font the header's look and
    feel gives preset names, which shrinks a long name first; a name still too long for the button
    is shortened with "...", its modified mark kept in view.
*/
class PresetNameButton : public juce::TextButton
{
public:
    explicit PresetNameButton (PluginHeaderComponent& owner);

    using juce::TextButton::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    /** The font the name is drawn in: the look and feel's preset name font, or else its text
        button font. */
    juce::Font getNameFont();

    /** The text as it is drawn: the name, shortened with "..." where the font leaves it too long,
        and the modified mark while it shows. */
    juce::String getShownText();

private:
    /** The shown text in the given font, so that a paint measures the name font once. */
    juce::String getShownText (const juce::Font& font) const;

    /** Where the text goes: the button less a margin of 0.3 of the font's height each side. */
    juce::Rectangle<int> getTextArea (const juce::Font& font) const;

    PluginHeaderComponent& header;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameButton)
};

} // namespace mirvak
