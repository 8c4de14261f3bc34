#pragma once

#include "ControlledKnob.h"

#include "framework/gui/core/EditorContext.h"
#include "framework/gui/widgets/TabWidget.h"
#include "framework/gui/widgets/Toggle.h"

#include <atomic>

/** The filter section: an on/off button, the low-pass/high-pass selector, and the frequency and
    resonance knobs of the selected type (each type keeps its own pair, shown in the same place).
    The knobs show how deep the LFO modulates them. Parameter changes only set flags; the 40 ms
    timer applies enablement, visibility and depths on the message thread. The two type icons
    draw with the button look and feel the editor hands in, which outlives the panel.
*/
class FilterComp : public juce::Component,
                   private mirvak::EditorContext::TickListener,
                   private mirvak::Param::Listener
{
public:
    FilterComp (mirvak::PluginProcessor& processor, mirvak::EditorContext& editor, juce::LookAndFeel& iconLookAndFeel);
    ~FilterComp() override;

    void resized() override;

    /** Applies the filter's enablement and knob visibility again (after MIDI learn mode). */
    void reapplyState() { stateChanged.store (true); }

    /** The work of every editor tick (tests call it directly). */
    void update();

    ControlledKnob& getLowpassFreqKnob() noexcept { return lowpassFreq; }
    ControlledKnob& getLowpassResKnob() noexcept { return lowpassRes; }
    ControlledKnob& getHipassFreqKnob() noexcept { return hipassFreq; }
    ControlledKnob& getHipassResKnob() noexcept { return hipassRes; }
    mirvak::Toggle& getBypassToggle() noexcept { return bypassToggle; }
    mirvak::TabWidget& getTypeSelector() noexcept { return typeSelector; }
    juce::Label& getResLabel() noexcept { return resLabel; }

private:
    void editorTick() override { update(); }
    void paramValueChanged (mirvak::Param*, double, double, int) override;

    mirvak::EditorContext& editor;
    mirvak::Param* bypassFilter;
    mirvak::Param* filterType;
    mirvak::Param* filterFreqModDepth;
    mirvak::Param* filterResModDepth;
    std::atomic<bool> stateChanged { true }, depthChanged { true };

    mirvak::Toggle bypassToggle;
    mirvak::TabWidget typeSelector;
    ControlledKnob lowpassFreq, lowpassRes, hipassFreq, hipassRes;
    juce::Label freqLabel, resLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComp)
};
