#pragma once

#include "GroltLookAndFeel.h"

/** Grolt's look for buttons that sit directly on a panel: the filter-type and waveform icon
    buttons, and the LFO's period buttons and period display. They draw no background at all, and
    their text is large inside the header bar and smaller on the panels. Everything else is drawn
    as GroltLookAndFeel draws it, with the same colours.
*/
class GroltTransparentButtonLookAndFeel : public GroltLookAndFeel
{
public:
    GroltTransparentButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltTransparentButtonLookAndFeel)
};
