#pragma once

#include "MirvakLookAndFeel.h"

namespace mirvak
{

/** Text buttons with a small arrow after their text, on a rounded face with a lighter rim; the
    text lights up in its own colour (ColourIds::arrowTextButtonTextOver) under the mouse. Kept for
    framework users; this plugin's editor does not use it.
*/
class ArrowTextButtonLookAndFeel : public MirvakLookAndFeel
{
public:
    ArrowTextButtonLookAndFeel() = default;

    /** The button's own buttonColourId, whatever colour is passed. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowTextButtonLookAndFeel)
};

} // namespace mirvak
