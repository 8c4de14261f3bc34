#pragma once

#include "framework/gui/widgets/Fader.h"

/** Set-ups the editor's panels share. */
namespace GroltEditorParts
{
    /** Start and end of every knob's travel: 226° to 494° clockwise from 12 o'clock. */
    constexpr float rotaryStart = 3.944444f, rotaryEnd = 8.621926f;

    /** The knobs' and faders' common set-up: a text box the look and feel places (editable),
        no value pop-ups of any kind, the shared rotary travel stopping at its ends. */
    inline void setUpKnob (mirvak::Fader& fader, juce::Slider::TextEntryBoxPosition textBox)
    {
        auto& slider = fader.getSlider();
        slider.setTextBoxStyle (textBox, false, 0, 0);
        fader.setSliderPopupEnabled (false);
        fader.setShowValueBubble (false);
        slider.setRotaryParameters (rotaryStart, rotaryEnd, true);
    }

    /** A knob's caption: centred text that lets clicks through to the knob underneath. */
    inline void setUpLabel (juce::Label& label, const juce::String& text)
    {
        label.setName ("Label" + text);
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centred);
        label.setInterceptsMouseClicks (false, false);
    }

    /** Sets a colour on a component and every component inside it. */
    inline void setColourEverywhere (juce::Component& component, int colourId, juce::Colour colour)
    {
        component.setColour (colourId, colour);

        for (auto* child : component.getChildren())
            setColourEverywhere (*child, colourId, colour);
    }
}
