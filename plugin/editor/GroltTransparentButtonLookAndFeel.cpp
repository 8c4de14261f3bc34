#include "GroltTransparentButtonLookAndFeel.h"

#include "framework/gui/bars/PluginHeaderComponent.h"

void GroltTransparentButtonLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
    // The text or icon alone shows the button and its state.
}

juce::Font GroltTransparentButtonLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // Header buttons are short strips whose text fills them; panel buttons leave room around it.
    const bool inHeader = button.findParentComponentOfClass<mirvak::PluginHeaderComponent>() != nullptr;
    return juce::Font ((float) buttonHeight * (inHeader ? 0.9f : 0.55f));
}
