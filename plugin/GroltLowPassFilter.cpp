#include "GroltLowPassFilter.h"

#include <array>

void GroltLowPassFilter::prepare (double sampleRate, int)
{
    if (coefficients.setSampleRate ((float) sampleRate))
    {
        g4 = coefficients.g * coefficients.g * coefficients.g * coefficients.g;
        n = 1.0f / (1.0f + coefficients.k * g4);
        rowsCurrent = false;
    }

    reset();
    prepared = true;
}

void GroltLowPassFilter::processBlock (float* samples, int count)
{
    for (int i = 0; i < count; ++i)
        samples[i] = processSample (samples[i]);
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

    GroltFloat4* columns[] = { &rows.in, &rows.s1, &rows.s2, &rows.s3, &rows.s4 };

    for (size_t j = 0; j < 5; ++j)
        *columns[j] = GroltFloat4 { (float) a1[j], (float) s2Next[j], (float) a3[j], (float) s4Next[j] };

    rows.y = GroltFloat4 { (float) y[1], (float) y[2], (float) y[3], (float) y[4] };
    rows.yIn = (float) y[0];
    rowsCurrent = true;
}

void GroltLowPassFilter::processSteady (GroltLowPassFilter& right, float* l, float* r, int numSamples) noexcept
{
    if (! rowsCurrent)
        updateRows();

    // Each channel's four states in one register. The path from one sample's states to the next
    // is one product per state and a sum, then the saturation: y and the chain of stage outputs
    // are folded into the rows, so they no longer wait for each other.
    GroltFloat4 left { s1, s2, s3, s4 }, rightStates { right.s1, right.s2, right.s3, right.s4 };
    const GroltInt4 saturated { -1, 0, -1, 0 };
    const Rows m = rows;
    const float inputGain = coefficients.inputGain, outputGain = coefficients.outputGain;

    auto step = [&m, saturated] (GroltFloat4 states, float in) noexcept
    {
        const GroltFloat4 b1 = __builtin_shuffle (states, GroltInt4 { 0, 0, 0, 0 });
        const GroltFloat4 b2 = __builtin_shuffle (states, GroltInt4 { 1, 1, 1, 1 });
        const GroltFloat4 b3 = __builtin_shuffle (states, GroltInt4 { 2, 2, 2, 2 });
        const GroltFloat4 b4 = __builtin_shuffle (states, GroltInt4 { 3, 3, 3, 3 });
        const GroltFloat4 linear = (m.in * in + m.s1 * b1) + (m.s2 * b2 + (m.s3 * b3 + m.s4 * b4));
        const GroltFloat4 shaped = GroltSaturation::shape (linear);
        return (GroltFloat4) (((GroltInt4) shaped & saturated) | ((GroltInt4) linear & ~saturated));
    };

    for (int i = 0; i < numSamples; ++i)
    {
        const float inL = inputGain * l[i], inR = inputGain * r[i];
        const GroltFloat4 pl = m.y * left, pr = m.y * rightStates;
        const float yl = m.yIn * inL + ((pl[0] + pl[1]) + (pl[2] + pl[3]));
        const float yr = m.yIn * inR + ((pr[0] + pr[1]) + (pr[2] + pr[3]));
        left = step (left, inL);
        rightStates = step (rightStates, inR);
        l[i] = outputGain * yl;
        r[i] = outputGain * yr;
    }

    s1 = left[0], s2 = left[1], s3 = left[2], s4 = left[3];
    right.s1 = rightStates[0], right.s2 = rightStates[1], right.s3 = rightStates[2], right.s4 = rightStates[3];
    right.mirrorCoefficients (*this);
}

void GroltLowPassFilter::processStereo (GroltLowPassFilter& right, float* l, float* r, const float* cutoff,
                                        const float* resonance, int numSamples) noexcept
{
    // Settled parameters (no modulation, no ramp): the folded form.
    bool settled = numSamples > 0;

    for (int i = 1; i < numSamples; ++i)
        settled &= cutoff[i] == cutoff[0] && resonance[i] == resonance[0];

    if (settled)
    {
        setParameters (cutoff[0], resonance[0]);
        processSteady (right, l, r, numSamples);
        return;
    }

    GroltFloat4 s1v { s1, right.s1 }, s2v { s2, right.s2 }, s3v { s3, right.s3 }, s4v { s4, right.s4 };
    GroltFloat4 g {}, e {}, k {}, inputGain {}, outputGain {}, nv {};

    auto loadCoefficients = [&]
    {
        g = groltSplat (coefficients.g);
        e = groltSplat (coefficients.e);
        k = groltSplat (coefficients.k);
        inputGain = groltSplat (coefficients.inputGain);
        outputGain = groltSplat (coefficients.outputGain);
        nv = groltSplat (n);
    };

    loadCoefficients();

    for (int i = 0; i < numSamples; ++i)
    {
        if (setParameters (cutoff[i], resonance[i]))
            loadCoefficients();

        const GroltFloat4 in = inputGain * GroltFloat4 { l[i], r[i] };
        const GroltFloat4 y = ((((in + s1v) * g + s2v) * g + s3v) * g + s4v) * nv;
        const GroltFloat4 u = (in - k * y) * g;

        const GroltFloat4 o1 = u + s1v;
        s1v = GroltSaturation::shape (u - e * o1);

        GroltFloat4 t = g * o1;
        const GroltFloat4 o2 = s2v + t;
        s2v = t - e * o2;

        t = g * o2;
        const GroltFloat4 o3 = s3v + t;
        s3v = GroltSaturation::shape (t - e * o3);

        s4v = g * o3 - e * y;
        const GroltFloat4 out = outputGain * y;
        l[i] = out[0];
        r[i] = out[1];
    }

    s1 = s1v[0], s2 = s2v[0], s3 = s3v[0], s4 = s4v[0];
    right.s1 = s1v[1], right.s2 = s2v[1], right.s3 = s3v[1], right.s4 = s4v[1];
    right.mirrorCoefficients (*this);
}
