#include "GroltProcessor.h"
#include "GroltSyncedPeriods.h"
#include "editor/GroltEditor.h"

using mirvak::Param;
using mirvak::ParamBool;
using mirvak::ParamFloat;
using mirvak::ParamInt;

namespace
{
    constexpr double minimumDb = -48.0;
    constexpr double maximumDb = 18.0;
}

GroltProcessor::GroltProcessor (SettingsAccess settingsAccess) : PluginProcessor (settingsAccess)
{
    auto* set = &params;

    auto lowPass = std::make_unique<GroltLowPassFilter>();
    auto hiPass = std::make_unique<GroltHiPassFilter>();
    lowPassFilter = lowPass.get();
    hiPassFilter = hiPass.get();
    switchableFilter.addFilter (std::move (lowPass)); // type 0
    switchableFilter.addFilter (std::move (hiPass));  // type 1

    localisation = std::make_unique<GroltLocalisedStringsManager> (&getSettings());

    // The dry/wet processor's five parameters come first: indices 0..4.
    dryWet = std::make_unique<mirvak::DryWetProcessor> (params, minimumDb, maximumDb);

    dspUnits = { &lfo, &driveStage, &bitCrusher, &rateReducer, &switchableFilter, dryWet.get() };

    auto percent = [set] (const char* id, const char* name)
    { return new ParamFloat (id, name, set, 0.0, 0.0, 100.0, 0.1, "%", true); };

    // clang-format off
    drive            = percent ("drive", "Drive");
    driveModDepth    = percent ("driveModDepth", "Drive Mod Depth");
    crush            = percent ("crush", "Crush");
    crushModDepth    = percent ("crushModDepth", "Crush Mod Depth");
    downsamp         = percent ("downsamp", "Downsamp");
    downsampModDepth = percent ("downsampModDepth", "Downsamp Mod Depth");
    // clang-format on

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

    // clang-format off
    filterFreqModDepth = percent ("filterFreqModDepth", "Filter Freq Mod Depth");
    filterResModDepth  = percent ("filterResModDepth", "Filter Res Mod Depth");
    // clang-format on

    lfoSyncOrFree = new ParamInt ("lfoSyncOrFree", "LFO Sync Or Free", set, 0.0, 0.0, 1.0, 1, {}, true);
    lfoSyncOrFree->setValueLabel (0, "free");
    lfoSyncOrFree->setValueLabel (1, "sync");
    lfoSyncOrFree->setMeta (true);

    auto* freeRate = new ParamFloat ("lfoFreeRate", "LFO Free Rate", set, 0.0, 0.0, 10.0, 0.01, "Hz", true);
    freeRate->setSkewForCentre (2.0);
    lfoFreeRate = freeRate;

    lfoSyncedPeriod = new ParamInt ("lfoSyncedPeriod", "LFO Synced Period", set, (double) GroltSyncedPeriods::defaultIndex,
                                    0.0, (double) (GroltSyncedPeriods::numPeriods - 1), 1, {}, true);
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
    lockMessageThreadForTeardown();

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

    // clang-format off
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
    // clang-format on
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
        // together and a restore records nothing. After a host write they are the plugin's own
        // changes: they go out as Secondary, unrecorded, so the host hears of them (a host's own
        // write is never echoed, and a stale host value would otherwise be written back later).
        const bool fromHost = source == mirvak::ChangeSource::Host;
        const int followSource = fromHost ? (int) mirvak::ChangeSource::Secondary : source;
        auto* followUndo = fromHost ? nullptr : &undoManager;

        if (sync)
            lfoSyncedPeriod->setValue ((double) GroltSyncedPeriods::indexOf (lfoClock.getPeriod()), followSource, followUndo);

        lfoFreeRate->setValue ((double) lfoClock.getRate(), followSource, followUndo);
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
    for (auto* b : { &dryBuffer, &lfoBuffer, &modBufferA })
        b->setSize (2, numSamples, false, true, false);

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
        // The smoothing low-pass must stay below half the rate at very low rates.
        lfoSmoothing.setCoefficients (juce::IIRCoefficients::makeLowPass (newRate, std::min (1000.0, 0.45 * newRate)));
    }

    // Every unit, every time: a unit prepared only when the rate changes would keep buffers
    // sized for an earlier, smaller block. Preparing a ladder clears its state, which the reset
    // below does anyway.
    for (auto* unit : dspUnits)
        unit->prepare (currentSampleRate, preparedBlockSize, chainChannels);

    if (lfoClock.readHostPosition (getPlayHead()))
        lfoClock.takeTempoFromHost();

    hasPreviousPosition = false;
    resetAfterJump();
}

void GroltProcessor::resetAfterJump() noexcept
{
    lfoSmoothing.reset();

    switchableFilter.reset();
    rateReducer.reset();
}

void GroltProcessor::checkTransportJump() noexcept
{
    const auto& info = lfoClock.getHostInfo();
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

bool GroltProcessor::anyModulation() const noexcept
{
    return cache.driveModDepth.load (std::memory_order_relaxed) != 0.0f ||
           cache.crushModDepth.load (std::memory_order_relaxed) != 0.0f ||
           cache.downsampModDepth.load (std::memory_order_relaxed) != 0.0f ||
           cache.filterFreqModDepth.load (std::memory_order_relaxed) != 0.0f ||
           cache.filterResModDepth.load (std::memory_order_relaxed) != 0.0f;
}

void GroltProcessor::computeLfo (int numSamples) noexcept
{
    const int mode = cache.lfoMode.load (std::memory_order_relaxed);

    if (mode != lfo.requestedMode)
    {
        lfo.requestedMode = mode;

        if (mode != Lfo::randomMode)
            lfo.setShape (mode);
    }

    lfo.setRate (lfoClock.getRate());

    if (lfoClock.isSynced())
    {
        // Lock the phase to the host's musical position at every block start.
        const auto beats = (float) lfoClock.beatsOfPeriod (lfoClock.getPeriod());
        const double x = lfoClock.getHostInfo().ppqPosition / (double) beats;
        double f = x - std::trunc (x);

        if (f < 0.0)
            f += 1.0; // pre-roll: a negative position still reads inside the table

        if (f >= 1.0)
            f = 0.0;

        lfo.setPhase (f * Lfo::tableSize);
        lfo.getRandom().setElapsed (lfo.getRandom().getPeriod() * (float) f);
    }

    auto* signal = lfoBuffer.getWritePointer (0);

    // In pieces short enough that making one overlaps smoothing the last.
    constexpr int piece = 16;

    for (int start = 0; start < numSamples; start += piece)
    {
        const int count = std::min (piece, numSamples - start);

        if (mode == Lfo::randomMode)
            lfo.getRandom().fill (signal + start, count);
        else
            lfo.fill (signal + start, count);

        lfoSmoothing.process (signal + start, count);
    }

    lfoSmoothing.finishBlock();

    for (int i = 0; i < numSamples; ++i)
        signal[i] = std::isnan (signal[i]) ? 0.0f : juce::jlimit (0.0f, 1.0f, signal[i]);
}

void GroltProcessor::processFilters (float* const* channels, int numChannels, int numSamples) noexcept
{
    const bool active = cache.filterActive.load (std::memory_order_relaxed);
    const int type = cache.filterType.load (std::memory_order_relaxed) != 0 ? 1 : 0;
    switchableFilter.setEnabled (active);
    switchableFilter.setType (type);

    const float lowpassHz = cache.lowpassFreq.load (std::memory_order_relaxed);
    const float hipassHz = cache.hipassFreq.load (std::memory_order_relaxed);
    const float lowpassQ = cache.lowpassRes.load (std::memory_order_relaxed);
    const float hipassQ = cache.hipassRes.load (std::memory_order_relaxed);

    if (! active)
    {
        lowpassCutoffSmoother.setTarget (lowpassHz);
        lowpassResonanceSmoother.setTarget (lowpassQ);
        hipassCutoffSmoother.setTarget (hipassHz);
        hipassResonanceSmoother.setTarget (hipassQ);
        switchableFilter.process (channels, numChannels, numSamples);
        return;
    }

    const float freqDepth = cache.filterFreqModDepth.load (std::memory_order_relaxed);
    const float resDepth = cache.filterResModDepth.load (std::memory_order_relaxed);
    const float offset = freqDepth != 0.0f ? -20.0f : 0.0f;

    auto& cutoffSmoother = type == 0 ? lowpassCutoffSmoother : hipassCutoffSmoother;
    auto& resonanceSmoother = type == 0 ? lowpassResonanceSmoother : hipassResonanceSmoother;
    cutoffSmoother.setTarget ((type == 0 ? lowpassHz : hipassHz) + offset);
    resonanceSmoother.setTarget (type == 0 ? lowpassQ : hipassQ);

    auto* cutoff = modBufferA.getWritePointer (0);
    auto* resonance = modBufferA.getWritePointer (1);
    cutoffSmoother.fill (cutoff, numSamples);
    resonanceSmoother.fill (resonance, numSamples);
    const float* lfoSignal = lfoBuffer.getReadPointer (0);

    if (resDepth != 0.0f)
        for (int i = 0; i < numSamples; ++i)
            resonance[i] *= 1.0f - resDepth * lfoSignal[i];

    if (freqDepth != 0.0f)
        for (int i = 0; i < numSamples; ++i)
            cutoff[i] = 20.0f + cutoff[i] * (1.0f - freqDepth * lfoSignal[i]);

    if (type == 0)
        runLadder (*lowPassFilter, channels, numChannels, numSamples, cutoff, resonance);
    else
        runLadder (*hiPassFilter, channels, numChannels, numSamples, cutoff, resonance);
}

template <typename Ladder>
void GroltProcessor::runLadder (Ladder& ladder, float* const* channels, int numChannels, int numSamples,
                                const float* cutoff, const float* resonance) noexcept
{
    numChannels = std::min (numChannels, Ladder::maxChannels);

    // Both channels see the same cutoff and resonance; while no fade runs they go through the
    // ladder side by side, a lane each of a vector register, so their feedback chains overlap.
    // Steadiness only changes inside the switchable filter's own processing.
    if (numChannels == 2 && switchableFilter.isSteady())
    {
        ladder.processStereo (channels[0], channels[1], cutoff, resonance, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        ladder.setParameters (cutoff[i], resonance[i]);

        if (switchableFilter.isSteady())
        {
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = ladder.processSample (ch, channels[ch][i]);
        }
        else
        {
            float frame[Ladder::maxChannels];

            for (int ch = 0; ch < numChannels; ++ch)
                frame[ch] = channels[ch][i];

            switchableFilter.processFrame (frame, numChannels);

            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = frame[ch];
        }
    }
}

void GroltProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    if (numSamples > preparedBlockSize)
        growScratchBuffers (2 * numSamples); // the one allocation the audio thread may make

    // Tempo clock, then transport-jump detection, from one reading of the host position.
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

    if (anyModulation())
        computeLfo (numSamples);

    const float* lfoSignal = lfoBuffer.getReadPointer (0);
    auto modulation = [lfoSignal] (const std::atomic<float>& depth)
    { return mirvak::Modulation { depth.load (std::memory_order_relaxed), lfoSignal }; };

    driveStage.process (data, outputs, numSamples, cache.drive.load (std::memory_order_relaxed),
                        modulation (cache.driveModDepth));
    bitCrusher.process (data, outputs, numSamples, cache.crush.load (std::memory_order_relaxed),
                        modulation (cache.crushModDepth));
    rateReducer.process (data, outputs, numSamples, cache.downsamp.load (std::memory_order_relaxed),
                         modulation (cache.downsampModDepth));
    processFilters (data, outputs, numSamples);

    dryWet->process (data, std::min (numOutputChannels, buffer.getNumChannels()), numSamples,
                     dryBuffer.getArrayOfWritePointers(), dryBuffer.getNumChannels(),
                     numInputChannels != numOutputChannels);
}

juce::AudioProcessorEditor* GroltProcessor::createPluginEditor()
{
    return new GroltEditor (*this);
}
