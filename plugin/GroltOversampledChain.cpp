#include "GroltOversampledChain.h"

#include <cmath>

namespace
{
    int log2Of (int factor) noexcept
    {
        int order = 0;

        while ((1 << order) < factor)
            ++order;

        return order;
    }
}

GroltOversampledChain::GroltOversampledChain (int factorToUse)
    : factor (factorToUse),
      oversampling (maxChannels),
      driveStage (256 * factorToUse)
{
    // Linear-phase half-band FIR stages, so that a delayed dry signal lines up with the wet one at
    // every frequency. The first stage, next to the host rate, is the sharp one: its decimator
    // passes 23.0 kHz at 48 kHz and stops from 24.96 kHz, so that even the harmonics just above
    // the host's Nyquist (the fifth of a 5 kHz tone) are gone before they fold back; that
    // transition sets most of the latency. The later stages only keep the audio band and remove
    // what would fold into it, so a wide transition does.
    using Stages = juce::dsp::Oversampling<float>;

    for (int stage = 0; stage < log2Of (factorToUse); ++stage)
    {
        if (stage == 0)
            oversampling.addOversamplingStage (Stages::filterHalfBandFIREquiripple, 0.06f, -90.0f, 0.02f, -110.0f);
        else
            oversampling.addOversamplingStage (Stages::filterHalfBandFIREquiripple, 0.25f, -100.0f, 0.25f, -110.0f);
    }

    // JUCE's own whole-sample latency comes from an all-pass fractional delay, which is not linear
    // phase; the rest up to a whole host sample is whole inner samples instead (innerDelay).
    oversampling.setUsingIntegerLatency (false);
}

void GroltOversampledChain::prepare (double hostRate, int maximumBlockSize)
{
    maxHostBlock = std::max (maximumBlockSize, 1);
    oversampling.initProcessing ((size_t) maxHostBlock);
    // Each stage's delay is a whole number of samples at its own rate, so the total is a whole
    // number of inner samples: delaying the inner signal by the rest makes it whole host samples.
    const double exact = oversampling.getLatencyInSamples();
    latency = (int) std::ceil (exact - 1.0e-6);
    innerDelaySamples = juce::jlimit (0, factor - 1, juce::roundToInt ((latency - exact) * factor));
    innerDelay.prepare (maxChannels, factor);

    const double innerRate = hostRate * factor;
    const int innerBlock = maxHostBlock * factor;

    for (mirvak::DspUnit* unit : { (mirvak::DspUnit*) &driveStage, (mirvak::DspUnit*) &bitCrusher,
                                   (mirvak::DspUnit*) &rateReducer, (mirvak::DspUnit*) &filters.getSwitchableFilter() })
        unit->prepare (innerRate, innerBlock, maxChannels);

    filters.reserve (1);
    innerControls.setSize (3, innerBlock, false, true, false);

    dcCoefficient = (float) std::exp (-juce::MathConstants<double>::twoPi * dcBlockerHz / hostRate);
    reset();
}

void GroltOversampledChain::reset() noexcept
{
    oversampling.reset();
    innerDelay.reset();
    filters.reset();
    rateReducer.reset();
    lfoLine.primed = cutoffLine.primed = resonanceLine.primed = false;
    dcInput.fill (0.0f);
    dcOutput.fill (0.0f);
}

void GroltOversampledChain::Interpolator::run (const float* in, float* out, int numSamples, int n) noexcept
{
    if (numSamples <= 0)
        return;

    if (! primed)
    {
        last = in[0];
        primed = true;
    }

    const float step = 1.0f / (float) n;
    float previous = last;

    for (int i = 0; i < numSamples; ++i)
    {
        const float next = in[i];
        const float delta = (next - previous) * step;

        for (int k = 1; k <= n; ++k)
            *out++ = previous + delta * (float) k;

        previous = next;
    }

    last = previous;
}

void GroltOversampledChain::process (float* const* channels, int numChannels, int numSamples,
                                     const GroltParameters::Cache& cache, const float* lfo, bool modulated,
                                     const GroltFilterSection::Controls& filter) noexcept
{
    numChannels = std::min (numChannels, maxChannels);

    if (numChannels <= 0 || maxHostBlock <= 0)
        return;

    for (int start = 0; start < numSamples; start += maxHostBlock)
    {
        const int count = std::min (maxHostBlock, numSamples - start);
        float* piece[maxChannels] = {};

        for (int ch = 0; ch < numChannels; ++ch)
            piece[ch] = channels[ch] + start;

        GroltFilterSection::Controls controls = filter;

        if (controls.active)
        {
            controls.cutoff += start;
            controls.resonance += start;
        }

        processPiece (piece, numChannels, count, cache, modulated ? lfo + start : nullptr, modulated, controls);
    }
}

void GroltOversampledChain::processPiece (float* const* channels, int numChannels, int numSamples,
                                          const GroltParameters::Cache& cache, const float* lfo, bool modulated,
                                          const GroltFilterSection::Controls& filter) noexcept
{
    juce::dsp::AudioBlock<float> hostBlock (channels, (size_t) numChannels, (size_t) numSamples);
    auto inner = oversampling.processSamplesUp (hostBlock);
    const int innerSamples = numSamples * factor;

    float* data[maxChannels] = {};

    for (int ch = 0; ch < numChannels; ++ch)
        data[ch] = inner.getChannelPointer ((size_t) ch);

    const float* innerLfo = nullptr;

    if (modulated)
    {
        lfoLine.run (lfo, innerControls.getWritePointer (0), numSamples, factor);
        innerLfo = innerControls.getReadPointer (0);
    }
    else
    {
        lfoLine.primed = false;
    }

    auto modulation = [innerLfo] (const std::atomic<float>& depth)
    { return mirvak::Modulation { depth.load (std::memory_order_relaxed), innerLfo }; };

    driveStage.process (data, numChannels, innerSamples, cache.drive.load (std::memory_order_relaxed),
                        modulation (cache.driveModDepth));
    bitCrusher.process (data, numChannels, innerSamples, cache.crush.load (std::memory_order_relaxed),
                        modulation (cache.crushModDepth));
    rateReducer.process (data, numChannels, innerSamples, cache.downsamp.load (std::memory_order_relaxed),
                         modulation (cache.downsampModDepth));

    GroltFilterSection::Controls controls = filter;

    if (filter.active)
    {
        cutoffLine.run (filter.cutoff, innerControls.getWritePointer (1), numSamples, factor);
        resonanceLine.run (filter.resonance, innerControls.getWritePointer (2), numSamples, factor);
        controls.cutoff = innerControls.getReadPointer (1);
        controls.resonance = innerControls.getReadPointer (2);
    }
    else
    {
        cutoffLine.primed = resonanceLine.primed = false;
    }

    filters.run (data, numChannels, innerSamples, controls);

    if (innerDelaySamples > 0)
        innerDelay.process (data, numChannels, innerSamples, innerDelaySamples);

    oversampling.processSamplesDown (hostBlock);

    // y[n] = x[n] − x[n−1] + r · y[n−1]: the DC the drive makes from asymmetric material.
    const float r = dcCoefficient;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* s = channels[ch];
        float x1 = dcInput[(size_t) ch], y1 = dcOutput[(size_t) ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = s[i];
            y1 = x - x1 + r * y1;
            x1 = x;
            s[i] = y1;
        }

        dcInput[(size_t) ch] = x1;
        dcOutput[(size_t) ch] = std::abs (y1) < 1.0e-15f ? 0.0f : y1; // no denormals as it dies away
    }
}
