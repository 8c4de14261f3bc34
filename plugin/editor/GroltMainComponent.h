#pragma once

#include "ControlledKnob.h"
#include "FilterComp.h"
#include "GroltLfoControlsComponent.h"
#include "ModDepthComp.h"

#include "framework/gui/core/EditorContext.h"
#include "framework/gui/widgets/Toggle.h"

#include <array>
#include <atomic>

/** The editor's main panel: drive, crush and downsample knobs showing their modulation, the
    filter section, the dry and wet faders with their enable buttons and link, the LFO section and
    the strip of modulation depths under a "M O D U L A T I O N S" rule. Parameter changes only
    set flags; the 40 ms timer applies depths and enablement on the message thread. The icon buttons
    of the filter and LFO sections draw with the button look and feel the editor hands in.
*/
class GroltMainComponent : public juce::Component,
                           private mirvak::EditorContext::TickListener,
                           private mirvak::Param::Listener
{
public:
    /** Colour ids of the panel's own drawing. */
    enum ColourIds
    {
        panelBackgroundColourId = 0x0c3298da,
        ruleColourId = 0x0c329824
    };

    /** A plain area in the panel's background colour (over the faders' outer parts). */
    class SimplePanel : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (findColour (panelBackgroundColourId)); }
    };

    GroltMainComponent (mirvak::PluginProcessor& processor, mirvak::EditorContext& editor,
                        juce::LookAndFeel& buttonLookAndFeel);
    ~GroltMainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The work of every editor tick (tests call it directly). */
    void update();

    /** Applies the panels' own enable rules again (MIDI learn mode has ended). */
    void reapplyEnablement();

    ControlledKnob& getDriveKnob() noexcept { return drive; }
    ControlledKnob& getCrushKnob() noexcept { return crush; }
    ControlledKnob& getDownsampKnob() noexcept { return downsamp; }
    mirvak::Fader& getDryFader() noexcept { return dry; }
    mirvak::Fader& getWetFader() noexcept { return wet; }
    mirvak::Toggle& getDryToggle() noexcept { return dryToggle; }
    mirvak::Toggle& getLinkToggle() noexcept { return linkToggle; }
    FilterComp& getFilterPanel() noexcept { return filterPanel; }
    ModDepthComp& getModDepthStrip() noexcept { return modDepth; }
    GroltLfoControlsComponent& getLfoPanel() noexcept { return lfoPanel; }
    juce::Label& getModulationTitle() noexcept { return modulationTitle; }

private:
    void editorTick() override { update(); }
    void paramValueChanged (mirvak::Param*, double, double, int) override;

    mirvak::EditorContext& editor;
    mirvak::Param* driveModDepth;
    mirvak::Param* crushModDepth;
    mirvak::Param* downsampModDepth;
    mirvak::Param* bypassDrySignal;
    mirvak::Param* bypassWetSignal;
    std::atomic<bool> depthChanged { true }, dryChanged { true }, wetChanged { true };

    ControlledKnob drive, crush, downsamp;
    juce::Label driveLabel, crushLabel, downsampLabel;
    FilterComp filterPanel;
    mirvak::Fader dry, wet;
    mirvak::Toggle dryToggle, wetToggle, linkToggle;
    juce::Label modulationTitle;
    ModDepthComp modDepth;
    GroltLfoControlsComponent lfoPanel;
    std::array<SimplePanel, 3> masks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltMainComponent)
};
