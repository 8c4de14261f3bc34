/*
 * Draws the preset name as a button, cutting the text to fit, and passes clicks on to the bar,
 * which opens the menus. The font comes first in painting, because both the side margins and the
 * measured text width depend on it. The button's own text stays whole; the shortened form is
 * worked out again for each paint or query.
 */
#include "PresetNameButton.h"

#include "CurrentPresetName.h"
#include "PluginHeaderComponent.h"

namespace mirvak
{

namespace
{
    /** The name, shortened with "..." until it fits the width, followed by the mark. */
    juce::String fitName (const juce::String& name, const juce::String& mark, const juce::Font& font, float width)
    {
        if (font.getStringWidthFloat (name + mark) <= width)
            return name + mark;

        // Drops one character at a time from the end and trims before adding the dots, so "Warm
        // Pad" cut to five characters gives "Warm..." with no gap. An empty name skips the loop.
        for (int keep = name.length() - 1; keep > 0; --keep)
        {
            const auto shortened = name.substring (0, keep).trimEnd() + "..." + mark;

            if (font.getStringWidthFloat (shortened) <= width)
                return shortened;
        }

        // The last resort is returned even if it is wider than the width.
        return "..." + mark;
    }
}

PresetNameButton::PresetNameButton (PluginHeaderComponent& owner)
    : juce::TextButton ("presetNameButton"), header (owner)
{
}

void PresetNameButton::clicked (const juce::ModifierKeys& modifiers)
{
    if (modifiers.isRightButtonDown())
        header.showClipboardMenu();
    else
        header.showPresetsMenu();
}

juce::Font PresetNameButton::getNameFont()
{
    if (auto* methods = dynamic_cast<PluginHeaderComponent::MirvakLookAndFeelMethods*> (&getLookAndFeel()))
        return methods->getPresetNameFont (header, *this);

    return getLookAndFeel().getTextButtonFont (*this, getHeight());
}

juce::Rectangle<int> PresetNameButton::getTextArea (const juce::Font& font) const
{
    // The margin applies to each side: a font 20 pixels high leaves 6 pixels left and right.
    return getLocalBounds().reduced (juce::roundToInt (0.3f * font.getHeight()), 0);
}

juce::String PresetNameButton::getShownText()
{
    return getShownText (getNameFont());
}

juce::String PresetNameButton::getShownText (const juce::Font& font) const
{
    // Shortened by hand so that the modified mark stays in view.
    const auto& shown = getButtonText();
    const juce::String mark (CurrentPresetName::modifiedMark);
    // The text is checked too, so that characters are dropped only when they really are the mark.
    const bool marked = header.isModifiedMarkShown() && shown.endsWith (mark);
    const auto name = marked ? shown.dropLastCharacters (mark.length()) : shown;
    return fitName (name, marked ? mark : juce::String(), font, (float) getTextArea (font).getWidth());
}

void PresetNameButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    auto& buttonLookAndFeel = getLookAndFeel();
    buttonLookAndFeel.drawButtonBackground (g, *this, findColour (getToggleState() ? buttonOnColourId : buttonColourId),
                                            isMouseOverButton, isButtonDown);

    const bool on = getToggleState() || isButtonDown;
    auto colour = findColour (on ? textColourOnId : textColourOffId, true);

    if (! on && isMouseOverButton)
        colour = colour.brighter (0.4f);

    if (! isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    // Fetched once so that measuring, text area and drawing agree.
    const auto font = getNameFont();
    g.setFont (font);
    g.setColour (colour);
    g.drawText (getShownText (font), getTextArea (font), juce::Justification::centred, false);
}

} // namespace mirvak
