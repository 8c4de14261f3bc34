#pragma once

#include "BitCrusher.h"
#include "DriveStage.h"
#include "GroltFilterSection.h"
#include "GroltLocalisedStringsManager.h"
#include "GroltModulation.h"
#include "GroltOversampledChain.h"
#include "GroltParameters.h"
#include "RateReducer.h"

#include "framework/dsp/DryWetProcessor.h"
#include "framework/processor/PluginProcessor.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The effect: drive, crush, downsample, a switchable resonant filter, an LFO and the dry/wet mix.

    It puts the chain together: the parameters and their cache (GroltParameters), the LFO and its
    clock (GroltModulation), the drive, crush and downsample stages, the filter section
    (GroltFilterSection) and the dry/wet mix; and it resets the chain's state on transport jumps.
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

    using Cache = GroltParameters::Cache;

    const Cache& getCache() const noexcept { return parameters->getCache(); }
    const LfoClock& getLfoClock() const noexcept { return modulation.getClock(); }
    LfoClock& getLfoClock() noexcept { return modulation.getClock(); }
    GroltLocalisedStringsManager& getLocalisedStringsManager() noexcept { return *localisation; }

    /** The quality modes: the chain at the host rate, or its drive, crush, downsample and filter
        at 2, 4 or 8 times the rate. */
    enum Quality
    {
        standard = 0,
        x2,
        x4,
        x8,
        numQualities,
        asLive = -1 // the offline-render choice that keeps the live one
    };

    /** The instance preferences' keys and the values they are stored as. */
    static constexpr const char* qualityKey = "quality";
    static constexpr const char* renderQualityKey = "renderQuality";
    static juce::String qualityName (int quality);
    static int qualityFromName (const juce::String& name, int fallback) noexcept;
    static int factorFor (int quality) noexcept { return quality > standard ? 1 << quality : 1; }

    /** The live mode and the offline-render mode (asLive or a mode), kept in the instance
        preferences. Message thread: the mode switches under audio with the output faded, and the
        host hears of the new latency. */
    void setQuality (int quality);
    void setRenderQuality (int quality);
    int getQuality() const noexcept { return liveQuality.load(); }
    int getRenderQuality() const noexcept { return renderQuality.load(); }

    /** The mode the chain runs in or is switching to: the render mode while the host renders
        offline, unless that is asLive. */
    int getTargetQuality() const noexcept;

    /** The latency of a mode at the prepared rate (0 for Standard, or before prepareToPlay). */
    int getLatencyFor (int quality) const noexcept;

    void setStateInformation (const void* data, int sizeInBytes) override;

    double getSampleRate() const noexcept { return currentSampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    /** The LFO mode of an "lfoWaveform" value: 0, 1, 2 keep their number, 3 ("rand") is mode 4. */
    static int lfoModeForWaveform (double waveformValue) noexcept
    {
        return GroltParameters::lfoModeForWaveform (waveformValue);
    }

    /** The LFO signal of the last block that computed one (0..1 per sample). */
    const float* getLfoSignal() const noexcept { return modulation.getSignal(); }
    const Lfo& getLfo() const noexcept { return modulation.getLfo(); }

    /** Makes the random LFO's steps repeat from run to run (in a host each instance has steps of
        its own): for offline renders, on the message thread before prepareToPlay. */
    void seedRandomLfo (juce::int64 seed) noexcept { modulation.getLfo().getRandom().setSeed (seed); }

    /** Counts the transport jumps that reset the DSP (for tests and diagnostics). */
    int getTransportJumpCount() const noexcept { return transportJumps; }

private:
    void growScratchBuffers (int numSamples);
    void readQualityPreferences();
    void updateLatency();
    void applySwitchFade (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void resetAfterJump() noexcept;
    void checkTransportJump() noexcept;

    /** The chain is stereo: every unit is prepared for two channels. */
    static constexpr int chainChannels = 2;

    juce::PluginHostType hostType;
    double currentSampleRate = 0.0;
    int numInputChannels = 2, numOutputChannels = 2;
    int preparedBlockSize = 0;
    juce::AudioBuffer<float> dryBuffer;

    std::unique_ptr<GroltLocalisedStringsManager> localisation;
    std::unique_ptr<mirvak::DryWetProcessor> dryWet;
    std::unique_ptr<GroltParameters> parameters;

    GroltModulation modulation;
    DriveStage driveStage;
    BitCrusher bitCrusher;
    RateReducer rateReducer;
    GroltFilterSection filters;

    // The oversampled modes' chains (2x, 4x, 8x), all prepared in prepareToPlay so that a switch
    // allocates nothing; the dry signal is delayed by the running one's latency.
    std::array<std::unique_ptr<GroltOversampledChain>, numQualities - 1> oversampledChains;
    std::atomic<int> liveQuality { standard }, renderQuality { asLive };

    // Audio thread: the mode the chain runs in, and the fade around a switch (out, the switch,
    // silence while the new mode's latency fills, back in).
    enum class SwitchPhase
    {
        steady,
        fadingOut,
        switching,
        holding,
        fadingIn
    };
    int runningQuality = standard;
    SwitchPhase switchPhase = SwitchPhase::steady;
    float switchGain = 1.0f, switchStep = 1.0f / 256.0f;
    int holdRemaining = 0;

    // Filled in the constructor as the units are made, so prepareToPlay cannot miss one.
    std::vector<mirvak::DspUnit*> dspUnits;

    // Transport-jump detection: the host's sample position at the previous block.
    juce::int64 previousSamplePosition = 0;
    bool hasPreviousPosition = false;
    int transportJumps = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltProcessor)
};
