#include "GroltProcessor.h"
#include "GroltSyncedPeriods.h"

using mirvak::Param;
using mirvak::ParamBool;
using mirvak::ParamFloat;
using mirvak::ParamInt;

namespace
{
    constexpr double minimumDb = -48.0;
    constexpr double maximumDb = 18.0;
}

GroltProcessor::GroltProcessor()
{
    auto* set = &params;

    // The dry/wet processor's five parameters come first: indices 0..4.
    dryWet = std::make_unique<mirvak::DryWetProcessor> (params, minimumDb, maximumDb);

    auto percent = [set] (const char* id, const char* name)
    {
        return new ParamFloat (id, name, set, 0.0, 0.0, 100.0, 0.1, "%", true);
    };

    drive            = percent ("drive", "Drive");
    driveModDepth    = percent ("driveModDepth", "Drive Mod Depth");
    crush            = percent ("crush", "Crush");
    crushModDepth    = percent ("crushModDepth", "Crush Mod Depth");
    downsamp         = percent ("downsamp", "Downsamp");
    downsampModDepth = percent ("downsampModDepth", "Downsamp Mod Depth");

    bypassFilter = new ParamBool ("bypassFilter", "Bypass Filter", set, 0.0, {}, true);
    bypassFilter->setValueLabel (0, "active");
    bypassFilter->setValueLabel (1, "bypassed");

    filterType = new ParamInt ("filterType", "Filter Type", set, 0.0, 0.0, 1.0, 1, {}, true);
    filterType->setValueLabel (0, "lowpass");
    filterType->setValueLabel (1, "hipass");

    auto* lowpass = new ParamFloat ("lowpassFreq", "Lowpass Freq", set, 8000.0, 20.0, 20000.0, 1.0, "Hz", true);
    lowpass->setSkewForCentre (1000.0);
    lowpassFreq = lowpass;
    lowpassRes = new ParamFloat ("lowpassRes", "Lowpass Res", set, 0.0, 0.0, 1.0, 0.01, {}, true);

    auto* hipass = new ParamFloat ("hipassFreq", "Hipass Freq", set, 20.0, 20.0, 20000.0, 1.0, "Hz", true);
    hipass->setSkewForCentre (1000.0);
    hipassFreq = hipass;
    hipassRes = new ParamFloat ("hipassRes", "Hipass Res", set, 0.0, 0.0, 1.0, 0.01, {}, true);

    filterFreqModDepth = percent ("filterFreqModDepth", "Filter Freq Mod Depth");
    filterResModDepth  = percent ("filterResModDepth", "Filter Res Mod Depth");

    lfoSyncOrFree = new ParamInt ("lfoSyncOrFree", "LFO Sync Or Free", set, 0.0, 0.0, 1.0, 1, {}, true);
    lfoSyncOrFree->setValueLabel (0, "free");
    lfoSyncOrFree->setValueLabel (1, "sync");
    lfoSyncOrFree->setMeta (true);

    auto* freeRate = new ParamFloat ("lfoFreeRate", "LFO Free Rate", set, 0.0, 0.0, 10.0, 0.01, "Hz", true);
    freeRate->setSkewForCentre (2.0);
    lfoFreeRate = freeRate;

    lfoSyncedPeriod = new ParamInt ("lfoSyncedPeriod", "LFO Synced Period", set,
                                    (double) GroltSyncedPeriods::defaultIndex, 0.0,
                                    (double) (GroltSyncedPeriods::numPeriods - 1), 1, {}, true);
    for (int i = 0; i < GroltSyncedPeriods::numPeriods; ++i)
        lfoSyncedPeriod->setValueLabel (i, GroltSyncedPeriods::getLabel (i));

    lfoWaveform = new ParamInt ("lfoWaveform", "LFO Waveform", set, 0.0, 0.0, 3.0, 1, {}, true);
    lfoWaveform->setValueLabel (0, "sine");
    lfoWaveform->setValueLabel (1, "square");
    lfoWaveform->setValueLabel (2, "tri");
    lfoWaveform->setValueLabel (3, "rand");

    // Every registration delivers the current value, so the caches start in step with the
    // defaults. The processor listens to all parameters so that each change made outside the host,
    // dry/wet ones included, is reported to the host.
    for (int i = 0; i < params.size(); ++i)
        params.getParam (i)->addListener (this);
}

GroltProcessor::~GroltProcessor()
{
    for (int i = 0; i < params.size(); ++i)
        params.getParam (i)->removeListener (this);

    dryWet.reset();
}

int GroltProcessor::lfoModeForWaveform (double waveformValue) noexcept
{
    const int v = juce::jlimit (0, 3, (int) waveformValue);
    return v == 3 ? 4 : v;
}

void GroltProcessor::onParamChanged (Param* param, double value, double normalised, int source)
{
    auto store = [] (auto& slot, auto v) { slot.store (v, std::memory_order_relaxed); };

    if      (param == drive)              store (cache.drive, (float) normalised);
    else if (param == crush)              store (cache.crush, (float) normalised);
    else if (param == downsamp)           store (cache.downsamp, (float) normalised);
    else if (param == driveModDepth)      store (cache.driveModDepth, (float) normalised);
    else if (param == crushModDepth)      store (cache.crushModDepth, (float) normalised);
    else if (param == downsampModDepth)   store (cache.downsampModDepth, (float) normalised);
    else if (param == filterFreqModDepth) store (cache.filterFreqModDepth, (float) normalised);
    else if (param == filterResModDepth)  store (cache.filterResModDepth, (float) normalised);
    else if (param == filterType)         store (cache.filterType, (int) value);
    else if (param == lowpassFreq)        store (cache.lowpassFreq, (float) value);
    else if (param == hipassFreq)         store (cache.hipassFreq, (float) value);
    else if (param == lowpassRes)         store (cache.lowpassRes, (float) normalised);
    else if (param == hipassRes)          store (cache.hipassRes, (float) normalised);
    else if (param == bypassFilter)       store (cache.filterActive, normalised <= 0.5);
    else if (param == lfoWaveform)        store (cache.lfoMode, lfoModeForWaveform (value));
    else if (param == lfoSyncOrFree)
    {
        const bool sync = normalised >= 0.5;
        lfoClock.setSync (sync);

        // Undo and redo replay the follow-up changes from the history themselves; the clock only
        // has to take the values the parameters hold, or the free rate would drift on every undo.
        if (source == mirvak::ChangeSource::UndoRedo)
        {
            if (sync)
            {
                lfoClock.setPeriod (GroltSyncedPeriods::getFraction (juce::roundToInt (lfoSyncedPeriod->getValue())));
                lfoClock.updateFromHost (true);
            }
            else
            {
                lfoClock.setRate ((float) lfoFreeRate->getValue());
            }

            return;
        }

        // The follow-up changes carry the same source, so a user's switch and these two undo
        // together and a host or restore change records nothing.
        if (sync)
            lfoSyncedPeriod->setValue ((double) GroltSyncedPeriods::indexOf (lfoClock.getPeriod()), source, &undoManager);

        lfoFreeRate->setValue ((double) lfoClock.getRate(), source, &undoManager);
    }
    else if (param == lfoFreeRate)
    {
        if (! lfoClock.isSynced())
            lfoClock.setRate ((float) value);
    }
    else if (param == lfoSyncedPeriod)
    {
        if (lfoClock.isSynced())
        {
            const auto fraction = GroltSyncedPeriods::getFraction (juce::roundToInt (value));

            if (fraction != lfoClock.getPeriod())
            {
                lfoClock.setPeriod (fraction);
                lfoClock.updateFromHost (true);
            }
        }
    }
}

//==============================================================================
void GroltProcessor::growScratchBuffers (int numSamples)
{
    for (auto* b : { &dryBuffer, &lfoBuffer, &modBufferA, &modBufferB })
        b->setSize (2, numSamples, false, true, true);

    preparedBlockSize = numSamples;
}

void GroltProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    numInputChannels = getTotalNumInputChannels();
    numOutputChannels = getTotalNumOutputChannels();

    if (blockSize > preparedBlockSize)
    {
        growScratchBuffers (juce::nextPowerOfTwo (2 * blockSize));
    }

    currentSampleRate = std::max (sampleRate, 1.0);

    if (lfoClock.readHostPosition (getPlayHead()))
        lfoClock.takeTempoFromHost();
}

void GroltProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    if (numSamples > preparedBlockSize)
        growScratchBuffers (2 * numSamples); // the one allocation the audio thread may make

    if (lfoClock.readHostPosition (getPlayHead()))
        lfoClock.updateFromHost (false);

    const int numInputs = std::min (buffer.getNumChannels(), numInputChannels);

    if (numInputs > 0)
        dryBuffer.copyFrom (0, 0, buffer, 0, 0, numSamples);

    if (numInputs > 1)
        dryBuffer.copyFrom (1, 0, buffer, 1, 0, numSamples);

    // The signal chain is applied here as its stages arrive; until then the block passes through.
}

juce::AudioProcessorEditor* GroltProcessor::createPluginEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
