#pragma once

#include "framework/processor/PluginProcessor.h"

/** The smallest concrete processor of the framework's own: no audio, no editor, no parameters.
    Tests derive from it and create the parameters they need; its settings live in memory only
    unless a test asks for the user's. */
class BareTestProcessor : public mirvak::PluginProcessor
{
public:
    explicit BareTestProcessor (SettingsAccess settingsAccess = SettingsAccess::none) : PluginProcessor (settingsAccess) {}

    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    int getReleaseYear() const override { return 2016; }
    juce::AudioProcessorEditor* createPluginEditor() override { return nullptr; }
    void onParamChanged (mirvak::Param*, double, double, int) override {}
};
