#pragma once

#include "GroltTransparentButtonLookAndFeel.h"

#include "framework/gui/core/EditorContext.h"
#include "framework/gui/widgets/ButtonsDropDownList.h"
#include "framework/gui/widgets/Fader.h"
#include "framework/gui/widgets/TabWidget.h"

/** The LFO section: free or synced, the free rate knob or the synced period knob in the same
    place, and the waveform. A click on the synced period knob (not a drag) opens a grid of the
    33 musical periods; choosing one is one undoable edit. The waveform icons draw with the button
    look and feel the editor hands in, which outlives the panel; the period buttons with the
    panel's own.
*/
class GroltLfoControlsComponent : public juce::Component,
                                  private mirvak::EditorContext::TickListener,
                                  private mirvak::ButtonsDropDownList::Listener
{
public:
    GroltLfoControlsComponent (mirvak::PluginProcessor& processor, mirvak::EditorContext& editor,
                               juce::LookAndFeel& iconLookAndFeel);
    ~GroltLfoControlsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The work of every editor tick (tests call it directly). */
    void update();

    /** The period text of a synced-period value: "1/4", "1/8d", "1/16t". */
    static juce::String periodText (int index);

    mirvak::Fader& getFreeRateKnob() noexcept { return freeRate; }
    mirvak::Fader& getSyncedPeriodKnob() noexcept { return syncedPeriod; }
    mirvak::ButtonsDropDownList& getPeriodDisplay() noexcept { return *periodDisplay; }

private:
    void editorTick() override { update(); }
    void selectionChanged (mirvak::ButtonsDropDownList*, int index) override;

    // First, so that every button drawn with it is gone before it.
    GroltTransparentButtonLookAndFeel buttonLookAndFeel;
    mirvak::PluginProcessor& processor;
    mirvak::EditorContext& editor;
    mirvak::Param* lfoSyncOrFree;
    mirvak::Param* lfoSyncedPeriod;
    mirvak::Fader freeRate, syncedPeriod;
    juce::Label rateLabel;
    mirvak::TabWidget syncSelector, waveformSelector;

    // The panel owns the period buttons; they outlive the display that shows them.
    juce::OwnedArray<juce::Button> periodButtons;
    std::unique_ptr<mirvak::ButtonsDropDownList> periodDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltLfoControlsComponent)
};
