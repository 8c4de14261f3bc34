/*
 * Runs the high-pass ladder over a block, either one channel through processSample or two channels
 * at once in vector lanes. The vector loop repeats processSample's arithmetic on local copies of
 * states and coefficients, then writes the states back, so scalar and stereo calls can follow one
 * another.
 */
#include "GroltHiPassFilter.h"

void GroltHiPassFilter::prepare (double sampleRate, int)
{
    // h and denominator derive from g and k, so a new rate must refresh them too.
    if (coefficients.setSampleRate ((float) sampleRate))
        updateDerived();

    reset();
    prepared = true;
}

void GroltHiPassFilter::processBlock (float* samples, int count)
{
    for (int i = 0; i < count; ++i)
        samples[i] = processSample (samples[i]);
}

void GroltHiPassFilter::processStereo (GroltHiPassFilter& right, float* l, float* r, const float* cutoff,
                                       const float* resonance, int numSamples) noexcept
{
    GroltFloat4 s1v { s1, right.s1 }, s2v { s2, right.s2 }, s3v { s3, right.s3 }, s4v { s4, right.s4 };
    GroltFloat4 g {}, e {}, k {}, inputGain {}, outputGain {}, hv {}, denominatorv {};

    // The lanes hold copies, so without a reload after each change the loop would run on old
    // coefficients.
    auto loadCoefficients = [&]
    {
        g = groltSplat (coefficients.g);
        e = groltSplat (coefficients.e);
        k = groltSplat (coefficients.k);
        inputGain = groltSplat (coefficients.inputGain);
        outputGain = groltSplat (coefficients.outputGain);
        hv = groltSplat (h);
        denominatorv = groltSplat (denominator);
    };

    loadCoefficients();

    for (int i = 0; i < numSamples; ++i)
    {
        if (setParameters (cutoff[i], resonance[i]))
            loadCoefficients();

        const GroltFloat4 a = inputGain * GroltFloat4 { l[i], r[i] };
        // Solves the feedback loop within the sample: with g = 0.5 and k = 2, h⁴ is 0.0625 and the
        // divisor 1.125.
        const GroltFloat4 y = ((((hv * a - s1v) * hv - s2v) * hv - s3v) * hv - s4v) / denominatorv;
        const GroltFloat4 u = a - k * y;

        GroltFloat4 t = g * u;
        const GroltFloat4 o1 = t + s1v;
        s1v = GroltSaturation::shape (t - e * o1);
        GroltFloat4 w = u - o1;

        t = g * w;
        const GroltFloat4 o2 = t + s2v;
        s2v = t - e * o2;
        w = w - o2;

        t = g * w;
        const GroltFloat4 o3 = s3v + t;
        s3v = GroltSaturation::shape (t - e * o3);
        w = w - o3;

        t = g * w;
        s4v = t - (t + s4v) * e;
        const GroltFloat4 out = outputGain * y;
        l[i] = out[0];
        r[i] = out[1];
    }

    s1 = s1v[0], s2 = s2v[0], s3 = s3v[0], s4 = s4v[0];
    right.s1 = s1v[1], right.s2 = s2v[1], right.s3 = s3v[1], right.s4 = s4v[1];
    right.mirrorCoefficients (*this);
}
