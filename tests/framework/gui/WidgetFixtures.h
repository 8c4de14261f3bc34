#pragma once

#include "framework/gui/widgets/PluginWidget.h"
#include "framework/params/ParamFloat.h"
#include "framework/processor/PluginProcessor.h"

/** The smallest processor and parameter widget the look-and-feel tests build on: one "gain"
    parameter and a widget bound to it that draws nothing of its own. */
namespace widgetfixtures
{
    struct OneParamProcessor : mirvak::PluginProcessor
    {
        OneParamProcessor() : mirvak::PluginProcessor (SettingsAccess::none)
        {
            new mirvak::ParamFloat ("gain", "Gain", &params, 0.0, -48.0, 18.0, 0.1, "dB", true);
        }

        const juce::String getName() const override { return "Test"; }
        void prepareToPlay (double, int) override {}
        void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        int getReleaseYear() const override { return 2016; }
        juce::AudioProcessorEditor* createPluginEditor() override { return nullptr; }
        void onParamChanged (mirvak::Param*, double, double, int) override {}

        mirvak::Param& gain() { return *getParamById ("gain"); }
    };

    struct BareWidget : mirvak::PluginWidget
    {
        explicit BareWidget (mirvak::PluginProcessor& owner) : mirvak::PluginWidget (owner, "gain") {}
        void refreshFromParam() override {}
    };
}
