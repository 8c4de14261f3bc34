#pragma once

#include "LfoClock.h"

#include "framework/dsp/DryWetProcessor.h"
#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/params/ParamInt.h"
#include "framework/processor/PluginProcessor.h"

#include <atomic>
#include <memory>

/** The effect: drive, crush, downsample, a switchable resonant filter, an LFO and the dry/wet mix.

    It creates the 23 parameters in host order (the dry/wet processor's five first), keeps the
    values the audio thread reads in atomics written by onParamChanged, and ties the three LFO timing
    parameters to the tempo clock so that switching between free and synced keeps the LFO's speed.
*/
class GroltProcessor : public mirvak::PluginProcessor
{
public:
    GroltProcessor();
    ~GroltProcessor() override;

    const juce::String getName() const override { return JucePlugin_Name; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;

    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    int getReleaseYear() const override { return 2016; }
    juce::AudioProcessorEditor* createPluginEditor() override;
    void onParamChanged (mirvak::Param* param, double value, double normalisedValue, int source) override;

    /** What the audio thread reads, as onParamChanged last wrote it. */
    struct Cache
    {
        std::atomic<float> drive { 0 }, crush { 0 }, downsamp { 0 };
        std::atomic<float> driveModDepth { 0 }, crushModDepth { 0 }, downsampModDepth { 0 };
        std::atomic<float> filterFreqModDepth { 0 }, filterResModDepth { 0 };
        std::atomic<int> filterType { 0 };
        std::atomic<float> lowpassFreq { 8000 }, hipassFreq { 20 };
        std::atomic<float> lowpassRes { 0 }, hipassRes { 0 };
        std::atomic<bool> filterActive { true };
        std::atomic<int> lfoMode { 0 };
    };

    const Cache& getCache() const noexcept { return cache; }
    const LfoClock& getLfoClock() const noexcept { return lfoClock; }
    LfoClock& getLfoClock() noexcept { return lfoClock; }
    const mirvak::DryWetProcessor& getDryWetProcessor() const noexcept { return *dryWet; }

    double getSampleRate() const noexcept { return currentSampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    /** The LFO mode of an "lfoWaveform" value: 0, 1, 2 keep their number, 3 ("rand") is mode 4. */
    static int lfoModeForWaveform (double waveformValue) noexcept;

private:
    void growScratchBuffers (int numSamples);

    juce::PluginHostType hostType;
    double currentSampleRate = 0.0;
    int numInputChannels = 2, numOutputChannels = 2;
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> dryBuffer, lfoBuffer, modBufferA, modBufferB;

    std::unique_ptr<mirvak::DryWetProcessor> dryWet;

    mirvak::Param* drive = nullptr;
    mirvak::Param* driveModDepth = nullptr;
    mirvak::Param* crush = nullptr;
    mirvak::Param* crushModDepth = nullptr;
    mirvak::Param* downsamp = nullptr;
    mirvak::Param* downsampModDepth = nullptr;
    mirvak::Param* bypassFilter = nullptr;
    mirvak::Param* filterType = nullptr;
    mirvak::Param* lowpassFreq = nullptr;
    mirvak::Param* lowpassRes = nullptr;
    mirvak::Param* hipassFreq = nullptr;
    mirvak::Param* hipassRes = nullptr;
    mirvak::Param* filterFreqModDepth = nullptr;
    mirvak::Param* filterResModDepth = nullptr;
    mirvak::Param* lfoSyncOrFree = nullptr;
    mirvak::Param* lfoFreeRate = nullptr;
    mirvak::Param* lfoSyncedPeriod = nullptr;
    mirvak::Param* lfoWaveform = nullptr;

    Cache cache;
    LfoClock lfoClock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltProcessor)
};
