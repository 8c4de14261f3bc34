#include "GroltProcessor.h"
#include "GroltStages.h"
#include "editor/GroltEditor.h"

namespace
{
    constexpr double minimumDb = -48.0;
    constexpr double maximumDb = 18.0;
}

GroltProcessor::GroltProcessor (SettingsAccess settingsAccess) : PluginProcessor (settingsAccess)
{
    localisation = std::make_unique<GroltLocalisedStringsManager> (&getSettings());

    // The dry/wet processor's five parameters come first: indices 0..4.
    dryWet = std::make_unique<mirvak::DryWetProcessor> (params, minimumDb, maximumDb);
    parameters = std::make_unique<GroltParameters> (params);

    for (size_t i = 0; i < oversampledChains.size(); ++i)
        oversampledChains[i] = std::make_unique<GroltOversampledChain> (factorFor ((int) i + 1));

    dspUnits = { &modulation.getLfo(), &driveStage, &bitCrusher, &rateReducer, &filters.getSwitchableFilter(),
                 dryWet.get() };

    // Every registration delivers the current value, so the caches start in step with the
    // defaults. The processor listens to all parameters so that each change made outside the host,
    // dry/wet ones included, is reported to the host.
    for (int i = 0; i < params.size(); ++i)
        params.getParam (i)->addListener (this);
}

GroltProcessor::~GroltProcessor()
{
    lockMessageThreadForTeardown();

    // Done while the members still exist, so that a late parameter change cannot call into a
    // processor whose cache or clock is already gone.
    for (int i = 0; i < params.size(); ++i)
        params.getParam (i)->removeListener (this);

    // Released while params, which it was built on, is still there. dspUnits keeps its old
    // address, so nothing may walk that list from here on.
    dryWet.reset();
}

void GroltProcessor::onParamChanged (mirvak::Param* param, double value, double normalised, int source)
{
    if (parameters == nullptr || parameters->update (param, value, normalised))
        return;

    modulation.handleTimingChange (*parameters, param, value, normalised, source, undoManager);
}

//==============================================================================
void GroltProcessor::growScratchBuffers (int numSamples)
{
    dryBuffer.setSize (2, numSamples, false, true, false);
    modulation.reserve (numSamples);
    filters.reserve (numSamples);

    // The units keep their state: only their capacity grows.
    for (auto* unit : dspUnits)
        unit->reserve (numSamples);

    preparedBlockSize = numSamples;
}

void GroltProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    numInputChannels = getTotalNumInputChannels();
    numOutputChannels = getTotalNumOutputChannels();

    if (maximumBlockSize > preparedBlockSize)
        growScratchBuffers (juce::nextPowerOfTwo (2 * maximumBlockSize));

    const double newRate = std::max (sampleRate, 1.0);

    if (newRate != currentSampleRate)
    {
        currentSampleRate = newRate;
        modulation.setSampleRate (newRate);
    }

    for (auto& chain : oversampledChains)
        chain->prepare (currentSampleRate, preparedBlockSize);


    // Every unit, every time: a unit prepared only when the rate changes would keep buffers
    // sized for an earlier, smaller block. Preparing a ladder clears its state, which the reset
    // below does anyway.
    for (auto* unit : dspUnits)
        unit->prepare (currentSampleRate, preparedBlockSize, chainChannels);

    if (modulation.getClock().readHostPosition (getPlayHead()))
        modulation.getClock().takeTempoFromHost();

    hasPreviousPosition = false;
    resetAfterJump();

    // A new start runs the wanted mode at once, nothing to fade.
    readQualityPreferences();
    runningQuality = getTargetQuality();
    switchPhase = SwitchPhase::steady;
    switchGain = 1.0f;
    switchStep = 1.0f / (float) std::max (1, juce::roundToInt (0.005 * currentSampleRate));
    updateLatency();
}

//==============================================================================
juce::String GroltProcessor::qualityName (int quality)
{
    switch (quality)
    {
        case x2: return "2x";
        case x4: return "4x";
        case x8: return "8x";
        case asLive: return "live";
        default: return "standard";
    }
}

int GroltProcessor::qualityFromName (const juce::String& name, int fallback) noexcept
{
    for (int q = asLive; q < numQualities; ++q)
        if (name.trim().equalsIgnoreCase (qualityName (q)))
            return q;

    return fallback;
}

int GroltProcessor::getTargetQuality() const noexcept
{
    const int render = renderQuality.load();
    return isNonRealtime() && render != asLive ? render : liveQuality.load();
}

int GroltProcessor::getLatencyFor (int quality) const noexcept
{
    return quality > standard && quality < numQualities ? oversampledChains[(size_t) quality - 1]->getLatency() : 0;
}

void GroltProcessor::updateLatency()
{
    setLatencySamples (getLatencyFor (getTargetQuality()));
}

void GroltProcessor::setQuality (int quality)
{
    quality = juce::jlimit ((int) standard, numQualities - 1, quality);
    getPreferencesManager().setValue (qualityKey, qualityName (quality));
    liveQuality = quality;
    updateLatency();
}

void GroltProcessor::setRenderQuality (int quality)
{
    quality = juce::jlimit ((int) asLive, numQualities - 1, quality);
    getPreferencesManager().setValue (renderQualityKey, qualityName (quality));
    renderQuality = quality;
    updateLatency();
}

void GroltProcessor::readQualityPreferences()
{
    auto& prefs = getPreferencesManager();
    const int live = qualityFromName (prefs.getValue (qualityKey), standard);
    liveQuality = live == asLive ? (int) standard : live;
    renderQuality = qualityFromName (prefs.getValue (renderQualityKey), asLive);
}

void GroltProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    PluginProcessor::setStateInformation (data, sizeInBytes);

    // A session reopens in its mode; a preset chunk carries no preferences and leaves it.
    readQualityPreferences();
    updateLatency();
}

void GroltProcessor::resetAfterJump() noexcept
{
    modulation.reset();

    filters.reset();
    rateReducer.reset();
}

void GroltProcessor::checkTransportJump() noexcept
{
    const auto& info = modulation.getClock().getHostInfo();
    const juce::int64 position = info.timeInSamples;

    if (hasPreviousPosition && info.isPlaying)
    {
        const juce::int64 d = position - previousSamplePosition;
        const juce::int64 limit = 2 * (juce::int64) preparedBlockSize;
        const bool jumped = d > limit || (d < -limit && ! info.isLooping);

        if (jumped && ! hostType.isLogic())
        {
            resetAfterJump();
            ++transportJumps;
        }
    }

    previousSamplePosition = position;
    hasPreviousPosition = true;
}

void GroltProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    if (numSamples > preparedBlockSize)
        growScratchBuffers (2 * numSamples); // the one allocation the audio thread may make

    // Tempo clock, then transport-jump detection, from one reading of the host position.
    auto& lfoClock = modulation.getClock();

    if (lfoClock.readHostPosition (getPlayHead()))
    {
        lfoClock.updateFromHost (false);
        checkTransportJump();
    }

    const int channels = std::min (buffer.getNumChannels(), chainChannels);
    const int inputs = std::min (channels, numInputChannels);
    const int outputs = std::min (numOutputChannels, channels); // the channels the chain processes
    float* const* data = buffer.getArrayOfWritePointers();

    if (inputs > 0)
        dryBuffer.copyFrom (0, 0, buffer, 0, 0, numSamples);

    if (inputs > 1)
        dryBuffer.copyFrom (1, 0, buffer, 1, 0, numSamples);

    if (switchPhase == SwitchPhase::steady && getTargetQuality() != runningQuality)
        switchPhase = SwitchPhase::fadingOut;

    // The oversampled modes' stages shift the phase near the top of the band: the dry signal takes
    // the same path (without the wet stages) instead of a plain delay, or the two would comb.
    if (runningQuality != standard)
        oversampledChains[(size_t) runningQuality - 1]->processDry (dryBuffer.getArrayOfWritePointers(),
                                                                   dryBuffer.getNumChannels(), numSamples);

    const auto& cache = parameters->getCache();
    const bool modulated = cache.anyModulation();

    if (modulated)
        modulation.compute (cache.lfoMode.load (std::memory_order_relaxed), numSamples);

    const float* lfoSignal = modulation.getSignal();

    if (runningQuality == standard)
    {
        runGroltStages (driveStage, bitCrusher, rateReducer, data, outputs, numSamples, cache, lfoSignal);
        filters.process (data, outputs, numSamples, cache, lfoSignal);
    }
    else
    {
        // The filter's smoothers move at the host rate; the chain takes their values inside.
        const auto controls = filters.computeControls (cache, lfoSignal, numSamples);
        oversampledChains[(size_t) runningQuality - 1]->process (data, outputs, numSamples, cache, lfoSignal,
                                                                modulated, controls);
    }

    const int mixChannels = std::min (numOutputChannels, buffer.getNumChannels());
    dryWet->process (data, mixChannels, numSamples, dryBuffer.getArrayOfWritePointers(), dryBuffer.getNumChannels(),
                     numInputChannels != numOutputChannels);

    if (switchPhase != SwitchPhase::steady)
        applySwitchFade (buffer, mixChannels, numSamples);
}

void GroltProcessor::applySwitchFade (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        switch (switchPhase)
        {
            case SwitchPhase::fadingOut:
                switchGain = std::max (0.0f, switchGain - switchStep);

                if (switchGain <= 0.0f)
                    switchPhase = SwitchPhase::switching;
                break;

            case SwitchPhase::holding:
                if (--holdRemaining <= 0)
                    switchPhase = SwitchPhase::fadingIn;
                break;

            case SwitchPhase::fadingIn:
                switchGain = std::min (1.0f, switchGain + switchStep);

                if (switchGain >= 1.0f)
                    switchPhase = SwitchPhase::steady;
                break;

            case SwitchPhase::switching:
            case SwitchPhase::steady:
                break;
        }

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.getWritePointer (ch)[i] *= switchGain;
    }

    if (switchPhase == SwitchPhase::switching)
    {
        // Silent now: the new mode starts from a clean state and stays silent until its output
        // has come through its latency (the rest of this block counts as silence too).
        runningQuality = getTargetQuality();

        if (runningQuality == standard)
        {
            filters.reset();
            rateReducer.reset();
        }
        else
        {
            oversampledChains[(size_t) runningQuality - 1]->reset();
        }

        holdRemaining = getLatencyFor (runningQuality);
        switchPhase = holdRemaining > 0 ? SwitchPhase::holding : SwitchPhase::fadingIn;
    }
}

juce::AudioProcessorEditor* GroltProcessor::createPluginEditor()
{
    return new GroltEditor (*this);
}
