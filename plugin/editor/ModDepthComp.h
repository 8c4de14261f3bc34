#pragma once

#include "framework/gui/widgets/Fader.h"

#include <array>

namespace mirvak { class EditorContext; }

/** The strip of five knobs that set how deep the LFO pulls drive, crush, downsample, the filter's
    frequency and its resonance. */
class ModDepthComp : public juce::Component
{
public:
    ModDepthComp (mirvak::PluginProcessor& processor, mirvak::EditorContext& editor);

    void resized() override;

    static constexpr int numKnobs = 5;
    mirvak::Fader& getKnob (int index) noexcept { return *knobs[(size_t) index]; }
    juce::Label& getLabel (int index) noexcept { return labels[(size_t) index]; }

    /** The filter-resonance depth knob, which the main panel lines up under the filter's own. */
    mirvak::Fader& getResonanceDepthKnob() noexcept { return getKnob (4); }

private:
    std::array<std::unique_ptr<mirvak::Fader>, numKnobs> knobs;
    std::array<juce::Label, numKnobs> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModDepthComp)
};
