#include "GroltProcessor.h"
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

    for (int i = 0; i < params.size(); ++i)
        params.getParam (i)->removeListener (this);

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

    // Every unit, every time: a unit prepared only when the rate changes would keep buffers
    // sized for an earlier, smaller block. Preparing a ladder clears its state, which the reset
    // below does anyway.
    for (auto* unit : dspUnits)
        unit->prepare (currentSampleRate, preparedBlockSize, chainChannels);

    if (modulation.getClock().readHostPosition (getPlayHead()))
        modulation.getClock().takeTempoFromHost();

    hasPreviousPosition = false;
    resetAfterJump();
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

    const auto& cache = parameters->getCache();

    if (cache.anyModulation())
        modulation.compute (cache.lfoMode.load (std::memory_order_relaxed), numSamples);

    const float* lfoSignal = modulation.getSignal();
    auto modulated = [lfoSignal] (const std::atomic<float>& depth)
    { return mirvak::Modulation { depth.load (std::memory_order_relaxed), lfoSignal }; };

    driveStage.process (data, outputs, numSamples, cache.drive.load (std::memory_order_relaxed),
                        modulated (cache.driveModDepth));
    bitCrusher.process (data, outputs, numSamples, cache.crush.load (std::memory_order_relaxed),
                        modulated (cache.crushModDepth));
    rateReducer.process (data, outputs, numSamples, cache.downsamp.load (std::memory_order_relaxed),
                         modulated (cache.downsampModDepth));
    filters.process (data, outputs, numSamples, cache, lfoSignal);

    dryWet->process (data, std::min (numOutputChannels, buffer.getNumChannels()), numSamples,
                     dryBuffer.getArrayOfWritePointers(), dryBuffer.getNumChannels(),
                     numInputChannels != numOutputChannels);
}

juce::AudioProcessorEditor* GroltProcessor::createPluginEditor()
{
    return new GroltEditor (*this);
}
