#pragma once

#include "TestEditor.h"

#include "framework/dsp/DryWetProcessor.h"
#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/params/ParamInt.h"
#include "framework/processor/PluginProcessor.h"

#include <memory>

/** The smallest concrete processor of the framework's own: no audio, no editor, no parameters.
    Tests derive from it and create the parameters they need; its settings live in memory only
    unless a test asks for the user's. */
class BareTestProcessor : public mirvak::PluginProcessor
{
public:
    explicit BareTestProcessor (SettingsAccess settingsAccess = SettingsAccess::none) : PluginProcessor (settingsAccess)
    {
    }

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    int getReleaseYear() const override { return 2016; }
    juce::AudioProcessorEditor* createPluginEditor() override { return nullptr; }
    void onParamChanged (mirvak::Param*, double, double, int) override {}
};

/** A processor for the framework's editor tests, with a handful of parameters of each kind: the
    dry/wet processor's five (dB faders, mutes and the link), two percent faders ("drive",
    "crush"), a switch ("bypassFilter") and two-, four- and 33-step choices ("filterType",
    "lfoWaveform", "lfoSyncedPeriod"). It listens to every parameter, as a product's processor
    does, so that each change made outside the host reaches the host; its audio passes untouched.
    It takes the name the framework is built with, so that its settings and preset folders are
    the ones IsolatedFolders points at, and it opens a TestEditor. */
class TestProcessor : public BareTestProcessor
{
public:
    explicit TestProcessor (SettingsAccess settingsAccess = SettingsAccess::user) : BareTestProcessor (settingsAccess)
    {
        auto* set = &params;
        dryWet = std::make_unique<mirvak::DryWetProcessor> (params, -48.0, 18.0);

        new mirvak::ParamFloat ("drive", "Drive", set, 0.0, 0.0, 100.0, 0.1, "%", true);
        new mirvak::ParamFloat ("crush", "Crush", set, 0.0, 0.0, 100.0, 0.1, "%", true);

        auto* bypass = new mirvak::ParamBool ("bypassFilter", "Bypass Filter", set, 0.0, {}, true);
        bypass->setValueLabel (0, "active");
        bypass->setValueLabel (1, "bypassed");

        auto* type = new mirvak::ParamInt ("filterType", "Filter Type", set, 0.0, 0.0, 1.0, 1, {}, true);
        type->setValueLabel (0, "lowpass");
        type->setValueLabel (1, "hipass");

        auto* waveform = new mirvak::ParamInt ("lfoWaveform", "LFO Waveform", set, 0.0, 0.0, 3.0, 1, {}, true);
        int label = 0;
        for (auto* text : { "sine", "square", "tri", "rand" })
            waveform->setValueLabel (label++, text);

        new mirvak::ParamInt ("lfoSyncedPeriod", "LFO Synced Period", set, 0.0, 0.0, 32.0, 1, {}, true);

        for (int i = 0; i < params.size(); ++i)
            params.getParam (i)->addListener (this);
    }

    ~TestProcessor() override
    {
        lockMessageThreadForTeardown();

        for (int i = 0; i < params.size(); ++i)
            params.getParam (i)->removeListener (this);

        dryWet.reset();
    }

    const juce::String getName() const override { return JucePlugin_Name; }
    juce::AudioProcessorEditor* createPluginEditor() override { return new TestEditor (*this); }

private:
    std::unique_ptr<mirvak::DryWetProcessor> dryWet;
};
