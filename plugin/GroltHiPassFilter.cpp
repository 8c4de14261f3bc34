#include "GroltHiPassFilter.h"
#include "GroltSaturation.h"

void GroltHiPassFilter::prepare (float sampleRate, int)
{
    if (coefficients.setSampleRate (sampleRate))
        updateDerived();

    reset();
    prepared = true;
}

float GroltHiPassFilter::processSample (float x)
{
    const float g = coefficients.g, e = coefficients.e, k = coefficients.k;
    const float a = coefficients.inputGain * x;

    const float y = ((((h * a - s1) * h - s2) * h - s3) * h - s4) / denominator;
    const float u = a - k * y;

    float t = g * u;
    const float o1 = t + s1;
    s1 = GroltSaturation::shape (t - e * o1);
    float w = u - o1;

    t = g * w;
    const float o2 = t + s2;
    s2 = t - e * o2;
    w = w - o2;

    t = g * w;
    const float o3 = s3 + t;
    s3 = GroltSaturation::shape (t - e * o3);
    w = w - o3;

    t = g * w;
    s4 = t - (t + s4) * e;
    return coefficients.outputGain * y;
}

void GroltHiPassFilter::processBlock (float* samples, int count)
{
    for (int i = 0; i < count; ++i)
        samples[i] = processSample (samples[i]);
}
