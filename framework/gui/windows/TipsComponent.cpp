/*
 * Turns a list of tips into one block of text and shows it in a display that fills the component.
 * The constructor passes its built-in tips, already translated, through addTip, the same way in
 * that outside callers use, so both kinds share one list and appear in call order.
 */
#include "TipsComponent.h"

namespace mirvak
{

TipsComponent::TipsComponent()
{
    for (auto* tip :
         { "The interface is fully resizable (drag the bottom-right corner)",
           "If you need more precision while dragging a knob, press ctrl (win) or cmd (osx)",
           "Double-click a knob to reset it to its default factory value",
           "Right-click on the preset name to copy/paste the current state using the system clipboard",
           "If you want to lock a parameter so that it does not change when you load a preset, check it in the "
           "'freezer' which is accessible through the 'presets' menu",
           "In the presets browser : right click on a preset to show a contextual menu with some options (rename, "
           "show, set as default...) renaming is only available for user's presets. Double-clicking on a user's "
           "preset name also turns on renaming. press enter to validate the new name or click anywhere to cancel." })
        addTip (juce::translate (tip));

    // The text sits straight on the tab: no frame, no background.
    display.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00ffffff));
    // The top byte, 00, is the alpha, so both colours are fully transparent.
    display.setColour (DisplayTextComponent::backgroundColourId, juce::Colour (0x00ffffff));
    addAndMakeVisible (display);
}

void TipsComponent::addTip (const juce::String& text)
{
    if (text.isEmpty())
        return;

    tips.add (text);

    juce::String all;
    // The bytes are UTF-8, so they go through CharPointer_UTF8; a plain char literal would be read
    // as ASCII.
    const juce::String bullet (juce::CharPointer_UTF8 ("\xe2\x80\xa2"));

    // The text is rebuilt from the whole list, since setText replaces what was shown before.
    for (auto& tip : tips)
        all << bullet << "  " << tip << "\n\n";

    display.setText (all);
}

void TipsComponent::resized()
{
    display.setBounds (getLocalBounds());
}

} // namespace mirvak
