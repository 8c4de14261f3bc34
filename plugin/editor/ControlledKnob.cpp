/*
 * Sets up a rotary fader with its modulation colour and stores the depth clamped before comparing,
 * so 1.2 after 1.0 reports no change.
 */
#include "ControlledKnob.h"

ControlledKnob::ControlledKnob (mirvak::PluginProcessor& processorToUse, const juce::String& parameterId)
    : mirvak::Fader (processorToUse, parameterId, juce::Slider::RotaryHorizontalVerticalDrag)
{
    setColour (modulationColourId, juce::Colour (0xffbd5b06));
}

bool ControlledKnob::setModulationDepth (float newDepth) noexcept
{
    newDepth = juce::jlimit (0.0f, 1.0f, newDepth);

    if (newDepth == modulationDepth)
        return false;

    modulationDepth = newDepth;
    return true;
}
