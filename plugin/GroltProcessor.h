#pragma once

#include "BitCrusher.h"
#include "DriveStage.h"
#include "GroltHiPassFilter.h"
#include "GroltLocalisedStringsManager.h"
#include "GroltLowPassFilter.h"
#include "Lfo.h"
#include "LfoClock.h"
#include "LfoSmoother.h"
#include "RateReducer.h"

#include "framework/dsp/LinearSmoother.h"
#include "framework/dsp/SwitchableFilter.h"

#include "framework/dsp/DryWetProcessor.h"
#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/params/ParamInt.h"
#include "framework/processor/PluginProcessor.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The effect: drive, crush, downsample, a switchable resonant filter, an LFO and the dry/wet mix.

    It creates the 23 parameters in host order (the dry/wet processor's five first), keeps the
    values the audio thread reads in atomics written by onParamChanged, and ties the three LFO timing
    parameters to the tempo clock so that switching between free and synced keeps the LFO's speed.
*/
class GroltProcessor : public mirvak::PluginProcessor
{
public:
    explicit GroltProcessor (SettingsAccess settingsAccess = SettingsAccess::user);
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
    GroltLocalisedStringsManager& getLocalisedStringsManager() noexcept { return *localisation; }

    double getSampleRate() const noexcept { return currentSampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    /** The LFO mode of an "lfoWaveform" value: 0, 1, 2 keep their number, 3 ("rand") is mode 4. */
    static int lfoModeForWaveform (double waveformValue) noexcept;

    /** The LFO signal of the last block that computed one (0..1 per sample). */
    const float* getLfoSignal() const noexcept { return lfoBuffer.getReadPointer (0); }
    const Lfo& getLfo() const noexcept { return lfo; }

    /** Makes the random LFO's steps repeat from run to run (in a host each instance has steps of
        its own): for offline renders, on the message thread before prepareToPlay. */
    void seedRandomLfo (juce::int64 seed) noexcept { lfo.getRandom().setSeed (seed); }
    const mirvak::SwitchableFilter& getSwitchableFilter() const noexcept { return switchableFilter; }
    const GroltLowPassFilter& getLowPassFilter() const noexcept { return *lowPassFilter; }
    const GroltHiPassFilter& getHiPassFilter() const noexcept { return *hiPassFilter; }
    const BitCrusher& getBitCrusher() const noexcept { return bitCrusher; }

    /** Counts the transport jumps that reset the DSP (for tests and diagnostics). */
    int getTransportJumpCount() const noexcept { return transportJumps; }

    /** Every DSP unit of the chain, in signal order: prepareToPlay prepares each of them. */
    const std::vector<mirvak::DspUnit*>& getDspUnits() const noexcept { return dspUnits; }

private:
    void growScratchBuffers (int numSamples);
    void resetAfterJump() noexcept;
    void checkTransportJump() noexcept;
    bool anyModulation() const noexcept;
    void computeLfo (int numSamples) noexcept;
    void processFilters (float* const* channels, int numChannels, int numSamples) noexcept;

    /** The chain is stereo: every unit is prepared for two channels. */
    static constexpr int chainChannels = 2;

    template <typename Ladder>
    void runLadder (Ladder& ladder, float* const* channels, int numChannels, int numSamples, const float* cutoff,
                    const float* resonance) noexcept;

    juce::PluginHostType hostType;
    double currentSampleRate = 0.0;
    int numInputChannels = 2, numOutputChannels = 2;
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> dryBuffer, lfoBuffer, modBufferA;

    std::unique_ptr<GroltLocalisedStringsManager> localisation;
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

    DriveStage driveStage;
    BitCrusher bitCrusher;
    RateReducer rateReducer;

    mirvak::SwitchableFilter switchableFilter; // both channels
    GroltLowPassFilter* lowPassFilter = nullptr;
    GroltHiPassFilter* hiPassFilter = nullptr;
    mirvak::LinearSmoother lowpassCutoffSmoother { 128 }, lowpassResonanceSmoother { 128 };
    mirvak::LinearSmoother hipassCutoffSmoother { 128 }, hipassResonanceSmoother { 128 };

    Lfo lfo;
    LfoSmoother lfoSmoothing;

    // Filled in the constructor as the units are made, so prepareToPlay cannot miss one.
    std::vector<mirvak::DspUnit*> dspUnits;

    // Transport-jump detection: the host's sample position at the previous block.
    juce::int64 previousSamplePosition = 0;
    bool hasPreviousPosition = false;
    int transportJumps = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltProcessor)
};
