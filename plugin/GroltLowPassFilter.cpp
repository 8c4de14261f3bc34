#include "GroltLowPassFilter.h"

void GroltLowPassFilter::prepare (double sampleRate, int)
{
    if (coefficients.setSampleRate ((float) sampleRate))
    {
        g4 = coefficients.g * coefficients.g * coefficients.g * coefficients.g;
        n = 1.0f / (1.0f + coefficients.k * g4);
    }

    reset();
    prepared = true;
}

void GroltLowPassFilter::processBlock (float* samples, int count)
{
    for (int i = 0; i < count; ++i)
        samples[i] = processSample (samples[i]);
}

void GroltLowPassFilter::processStereo (GroltLowPassFilter& right, float* l, float* r, const float* cutoff,
                                        const float* resonance, int numSamples) noexcept
{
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
