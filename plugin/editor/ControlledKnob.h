#pragma once

#include "framework/gui/widgets/Fader.h"

/** A knob whose parameter the LFO modulates: a rotary fader that also shows, on its value arc,
    how deep the modulation goes. The panels write the depth (0..1) from the matching depth
    parameter; the look and feel draws the last `depth` fraction of the value arc in the knob's
    modulation colour.
*/
class ControlledKnob : public mirvak::Fader
{
public:
    enum ColourIds
    {
        modulationColourId = 0x0c8e630e
    };

    ControlledKnob (mirvak::PluginProcessor& processor, const juce::String& parameterId);

    /** Stores the depth; true when it changed (the caller repaints). */
    bool setModulationDepth (float newDepth) noexcept;
    float getModulationDepth() const noexcept { return modulationDepth; }

private:
    float modulationDepth = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlledKnob)
};
