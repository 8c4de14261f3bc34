#include "GroltLowPassFilter.h"

#include "framework/dsp/BlockMath.h"
#include "framework/dsp/VectorClones.h"

#include <algorithm>
#include <array>
#include <cmath>

void GroltLowPassFilter::prepare (double sampleRate, int, int)
{
    if (coefficients.setSampleRate ((float) sampleRate))
    {
        g4 = fourthPower (coefficients.g);
        n = normaliserFor (coefficients.k, g4);
        rowsCurrent = false;
    }

    reset();
}

void GroltLowPassFilter::process (float* const* channels, int numChannels, int numSamples)
{
    for (int ch = 0; ch < std::min (numChannels, maxChannels); ++ch)
        for (int i = 0; i < numSamples; ++i)
            channels[ch][i] = processSample (ch, channels[ch][i]);
}

void GroltLowPassFilter::updateRows() noexcept
{
    // processSample's steps followed symbolically: each quantity as its weights on the input and
    // the four states (in double, rounded once at the end).
    using Weights = std::array<double, 5>;
    const double g = coefficients.g, e = coefficients.e, k = coefficients.k, nd = n;
    auto basis = [] (int j)
    {
        Weights w {};
        w[(size_t) j] = 1.0;
        return w;
    };
    auto combine = [] (double a, const Weights& x, double b, const Weights& y)
    {
        Weights w;
        for (size_t j = 0; j < w.size(); ++j)
            w[j] = a * x[j] + b * y[j];
        return w;
    };

    const Weights y { nd * g * g * g, nd * g * g * g, nd * g * g, nd * g, nd };
    const Weights u = combine (g, basis (0), -g * k, y);
    const Weights o1 = combine (1.0, u, 1.0, basis (1));
    const Weights a1 = combine (1.0, u, -e, o1);
    const Weights t1 = combine (g, o1, 0.0, o1);
    const Weights o2 = combine (1.0, basis (2), 1.0, t1);
    const Weights s2Next = combine (1.0, t1, -e, o2);
    const Weights t2 = combine (g, o2, 0.0, o2);
    const Weights o3 = combine (1.0, basis (3), 1.0, t2);
    const Weights a3 = combine (1.0, t2, -e, o3);
    const Weights s4Next = combine (g, o3, -e, y);

    // Lanes 0 and 1 of a register take the first row's weights, lanes 2 and 3 the second's; each
    // input register pairs the states (j1, j3) in its lanes, as the register layout has them.
    auto lanes = [] (const Weights& low, const Weights& high, size_t j1, size_t j3)
    {
        const auto a = (float) low[j1], b = (float) high[j3];
        return GroltFloat4 { a, a, b, b };
    };
    auto map = [&] (const Weights& low, const Weights& high)
    {
        return Map { lanes (low, high, 0, 0), lanes (low, high, 1, 3), lanes (low, high, 3, 1), lanes (low, high, 2, 4),
                     lanes (low, high, 4, 2) };
    };

    rows.saturated = map (a1, a3);
    rows.linear = map (s2Next, s4Next);
    rows.outputSaturated = lanes (y, y, 1, 3);
    rows.outputLinear = lanes (y, y, 2, 4);
    rows.outputInput = (float) y[0];
    rowsCurrent = true;
}

MIRVAK_VECTOR_CLONES void GroltLowPassFilter::processSteady (float* l, float* r, int numSamples) noexcept
{
    if (! rowsCurrent)
        updateRows();

    // y and the chain of stage outputs are folded into the rows, so the path from one sample's
    // saturated states to the next is a product and two sums (beside it the swap of halves, a
    // product and one sum) and the saturation; the terms that do not wait on the saturated
    // states are summed first, off that path.
    GroltFloat4 saturated = __builtin_shufflevector (s1, s3, 0, 1, 4, 5);
    GroltFloat4 linear = __builtin_shufflevector (s2, s4, 0, 1, 4, 5);
    const Rows m = rows;
    const float inputGain = coefficients.inputGain, outputGain = coefficients.outputGain;

    for (int i = 0; i < numSamples; ++i)
    {
        const GroltFloat4 in = inputGain * GroltFloat4 { l[i], r[i], l[i], r[i] };
        const GroltFloat4 saturatedSwapped = swapHalves (saturated), linearSwapped = swapHalves (linear);

        const GroltFloat4 halves = m.outputSaturated * saturated + m.outputLinear * linear;
        const GroltFloat4 y = outputGain * ((halves + swapHalves (halves)) + m.outputInput * in);

        const Map& a = m.saturated;
        const GroltFloat4 early = (a.input * in + a.linear * linear) + a.linearSwapped * linearSwapped;
        const GroltFloat4 nextSaturated =
            GroltSaturation::shapeShortChain ((a.saturated * saturated + early) + a.saturatedSwapped * saturatedSwapped);

        const Map& b = m.linear;
        linear = ((b.input * in + b.linear * linear) + b.linearSwapped * linearSwapped) +
                 (b.saturated * saturated + b.saturatedSwapped * saturatedSwapped);
        saturated = nextSaturated;
        l[i] = y[0];
        r[i] = y[1];
    }

    s1 = GroltFloat4 { saturated[0], saturated[1] }, s3 = GroltFloat4 { saturated[2], saturated[3] };
    s2 = GroltFloat4 { linear[0], linear[1] }, s4 = GroltFloat4 { linear[2], linear[3] };
}

MIRVAK_VECTOR_CLONES void GroltLowPassFilter::processStereo (float* l, float* r, const float* cutoff, const float* resonance,
                                                             int numSamples) noexcept
{
    // Settled parameters (no modulation, no ramp): the folded form.
    bool settled = numSamples > 0;

    if (settled)
    {
        const float c0 = cutoff[0], r0 = resonance[0];

        for (int i = 1; i < numSamples; ++i)
            settled &= (cutoff[i] == c0) & (resonance[i] == r0); // no branch: the loop vectorises
    }

    if (settled)
    {
        setParameters (cutoff[0], resonance[0]);
        processSteady (l, r, numSamples);
        return;
    }

    // While the parameters move the ladder is unfolded, but regrouped so that a sample waits on
    // the last through fewer operations: y from the powers of g as a sum of products instead of
    // four chained multiply-adds, and each new state as weights on the input and the old states
    // minus a weight times y, so it no longer waits on u, o1, o2 and o3 in turn (f = 1 − e; the
    // y weights hold k·g). Results differ from processSample's by rounding.
    // The coefficients and these weights come first, for a chunk of samples at a time, in loops
    // without branches that vectorise, so the sample loop holds no tan, division or branch. tan is
    // the library's to the bit, as updateCutoff() takes it: the ladder's resonance turns a
    // last-bit difference in g into more than 1e-6 at the output.
    GroltFloat4 s1v = s1, s2v = s2, s3v = s3, s4v = s4;
    constexpr int chunk = 64;
    alignas (16) float d[chunk], g[chunk], g2[chunk], g3[chunk], gp4[chunk], e[chunk], fg[chunk], fg2[chunk],
        fg3[chunk], y1[chunk], y2[chunk], y3[chunk], y4[chunk], inputGain[chunk], outputGain[chunk], nv[chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int count = std::min (chunk, numSamples - start);
        const float* cutoffs = cutoff + start;
        const float* resonances = resonance + start;

        // A chunk where only the resonance moves needs one tan.
        bool oneCutoff = true;

        for (int i = 1; i < count; ++i)
            oneCutoff &= cutoffs[i] == cutoffs[0];

        if (oneCutoff)
        {
            std::fill (d, d + count, std::tan (coefficients.argumentFor (cutoffs[0])));
        }
        else
        {
            for (int i = 0; i < count; ++i)
                d[i] = coefficients.argumentFor (cutoffs[i]);

            mirvak::BlockMath::tan (d, d, count);
        }

        for (int i = 0; i < count; ++i)
        {
            float gi, ei;
            GroltLadderCoefficients::cutoffGainsFor (d[i], gi, ei);
            const float k = GroltLadderCoefficients::feedbackFor (resonances[i]), kg = k * gi, fi = 1.0f - ei;
            g[i] = gi;
            g2[i] = gi * gi;
            g3[i] = gi * gi * gi;
            gp4[i] = gi * gi * gi * gi;
            e[i] = ei;
            fg[i] = fi * gi;
            fg2[i] = fi * gi * gi;
            fg3[i] = fi * gi * gi * gi;
            y1[i] = fi * kg;
            y2[i] = fi * gi * kg;
            y3[i] = fi * gi * gi * kg;
            y4[i] = gi * gi * gi * kg + ei;
            inputGain[i] = GroltLadderCoefficients::inputGainFor (k);
            outputGain[i] = GroltLadderCoefficients::outputGainFor (k);
            nv[i] = normaliserFor (k, fourthPower (gi));
        }

        float* lc = l + start;
        float* rc = r + start;

        for (int i = 0; i < count; ++i)
        {
            const GroltFloat4 in = inputGain[i] * GroltFloat4 { lc[i], rc[i] };
            const GroltFloat4 y = (((in + s1v) * g3[i] + s2v * g2[i]) + (s3v * g[i] + s4v)) * nv[i];

            // u = g·in − k·g·y substituted into each stage, so each new state waits on y through
            // one product and one subtraction; the rest is formed beside y.
            const GroltFloat4 a1 = (fg[i] * in - e[i] * s1v) - y1[i] * y;
            const GroltFloat4 n2 = (fg2[i] * in + (fg[i] * s1v - e[i] * s2v)) - y2[i] * y;
            const GroltFloat4 a3 = (fg3[i] * in + fg2[i] * s1v + (fg[i] * s2v - e[i] * s3v)) - y3[i] * y;
            const GroltFloat4 n4 = (gp4[i] * in + g3[i] * s1v + (g2[i] * s2v + g[i] * s3v)) - y4[i] * y;
            s1v = GroltSaturation::shapeShortChain (a1);
            s2v = n2;
            s3v = GroltSaturation::shapeShortChain (a3);
            s4v = n4;

            const GroltFloat4 out = outputGain[i] * y;
            lc[i] = out[0];
            rc[i] = out[1];
        }
    }

    // Later calls (processSample, the folded form) start from the last sample's coefficients.
    if (numSamples > 0)
        setParameters (cutoff[numSamples - 1], resonance[numSamples - 1]);

    s1 = s1v, s2 = s2v, s3 = s3v, s4 = s4v;
}
