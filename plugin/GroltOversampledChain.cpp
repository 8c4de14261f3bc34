/*
 * Runs the wet stages at a multiple of the host rate and gives the dry signal a matching trip up
 * and down. prepare() must come first: it sizes the buffers and sets maxHostBlock, without which
 * process() and processDry() return at once. Each piece of a block is upsampled, run through
 * drive, crush, rate reduction and filter, decimated, then passed through a DC blocker at the host
 * rate. The interpolators and the DC blocker keep their last values between pieces, so cutting a
 * block makes no step.
 */
#include "GroltOversampledChain.h"
#include "GroltStages.h"

#include <cmath>

GroltOversampledChain::GroltOversampledChain (int factorToUse)
    : factor (factorToUse),
      oversampler (factorToUse),
      dryOversampler (factorToUse),
      driveStage (256 * factorToUse)
{
}

void GroltOversampledChain::prepare (double hostRate, int maximumBlockSize)
{
    // At least 1, because with 0 both process functions would return without touching the audio.
    maxHostBlock = std::max (maximumBlockSize, 1);
    oversampler.prepare (hostRate, maxHostBlock, maxChannels);
    dryOversampler.prepare (hostRate, maxHostBlock, maxChannels);
    // The dry signal gets the wet one's phase exactly, so the latency only tells the host how far
    // to move the track: the whole samples of the low frequencies' delay, where most of a track's
    // energy and its timing cues are. Rounded down, so that a compensated track is never early:
    // the DC blocker already moves the lowest notes a little ahead.
    latency = (int) std::floor (oversampler.getLatency() + 1.0e-9);

    // A 48000 Hz host with blocks of 512 and factor 4 gives stages prepared for 192000 Hz and 2048
    // samples.
    const double innerRate = hostRate * factor;
    const int innerBlock = maxHostBlock * factor;

    // The casts give four different classes one pointer type, which the braced list needs.
    for (mirvak::DspUnit* unit : { (mirvak::DspUnit*) &driveStage, (mirvak::DspUnit*) &bitCrusher,
                                   (mirvak::DspUnit*) &rateReducer, (mirvak::DspUnit*) &filters.getSwitchableFilter() })
        unit->prepare (innerRate, innerBlock, maxChannels);

    filters.reserve (1);
    innerControls.setSize (3, innerBlock, false, true, false);

    // Uses the host rate, since the blocker runs after decimation: at 48000 Hz the coefficient is
    // about 0.9996.
    dcCoefficient = (float) std::exp (-juce::MathConstants<double>::twoPi * dcBlockerHz / hostRate);
    reset();
}

void GroltOversampledChain::reset() noexcept
{
    oversampler.reset();
    dryOversampler.reset();
    filters.reset();
    rateReducer.reset();
    // Unprimed lines start at their next input value instead of gliding from one left over from
    // before the reset.
    lfoLine.primed = cutoffLine.primed = resonanceLine.primed = false;
    dcInput.fill (0.0f);
    dcOutput.fill (0.0f);
}

// Writes n outputs per input, the last of them equal to the input: from 0 to 1 with n = 4 gives
// 0.25, 0.5, 0.75, 1. out needs room for numSamples * n values.
void GroltOversampledChain::Interpolator::run (const float* in, float* out, int numSamples, int n) noexcept
{
    if (numSamples <= 0)
        return;

    // With nothing to come from, the first input is its own starting point, so the first n outputs
    // are flat.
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

    // With maxHostBlock 512, a block of 1200 runs as 512, 512 and 176.
    for (int start = 0; start < numSamples; start += maxHostBlock)
    {
        const int count = std::min (maxHostBlock, numSamples - start);
        float* piece[maxChannels] = {};

        for (int ch = 0; ch < numChannels; ++ch)
            piece[ch] = channels[ch] + start;

        GroltFilterSection::Controls controls = filter;

        // The control pointers cover the whole block, so each piece moves them along with the
        // audio.
        if (controls.active)
        {
            controls.cutoff += start;
            controls.resonance += start;
        }

        processPiece (piece, numChannels, count, cache, modulated ? lfo + start : nullptr, modulated, controls);
    }
}

void GroltOversampledChain::processDry (float* const* channels, int numChannels, int numSamples) noexcept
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

        dryOversampler.upsample (piece, numChannels, count);
        dryOversampler.downsample (piece, numChannels, count);
    }
}

// numSamples must not exceed maxHostBlock, as each row of innerControls holds only maxHostBlock *
// factor values.
void GroltOversampledChain::processPiece (float* const* channels, int numChannels, int numSamples,
                                          const GroltParameters::Cache& cache, const float* lfo, bool modulated,
                                          const GroltFilterSection::Controls& filter) noexcept
{
    float* const* data = oversampler.upsample (channels, numChannels, numSamples);
    const int innerSamples = numSamples * factor;

    const float* innerLfo = nullptr;

    if (modulated)
    {
        lfoLine.run (lfo, innerControls.getWritePointer (0), numSamples, factor);
        innerLfo = innerControls.getReadPointer (0);
    }
    else
    {
        // When modulation returns, the line starts at the current LFO value and not with a ramp
        // from an old one.
        lfoLine.primed = false;
    }

    runGroltStages (driveStage, bitCrusher, rateReducer, data, numChannels, innerSamples, cache, innerLfo);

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

    oversampler.downsample (channels, numChannels, numSamples);

    // y[n] = x[n] − x[n−1] + r · y[n−1]: the DC the drive makes from asymmetric material.
    const float r = dcCoefficient;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* s = channels[ch];
        float x1 = dcInput[(size_t) ch], y1 = dcOutput[(size_t) ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = s[i];
            // Must come before x1 is overwritten. A constant input of 1 from a cleared state gives
            // 1, r, r * r and so on, dying away to zero.
            y1 = x - x1 + r * y1;
            x1 = x;
            s[i] = y1;
        }

        dcInput[(size_t) ch] = x1;
        dcOutput[(size_t) ch] = std::abs (y1) < 1.0e-15f ? 0.0f : y1; // no denormals as it dies away
    }
}
