#include "GroltLowPassFilter.h"
#include "GroltSaturation.h"

void GroltLowPassFilter::prepare (float sampleRate, int)
{
    if (coefficients.setSampleRate (sampleRate))
    {
        g4 = coefficients.g * coefficients.g * coefficients.g * coefficients.g;
        n = 1.0f / (1.0f + coefficients.k * g4);
    }

    reset();
    prepared = true;
}

float GroltLowPassFilter::processSample (float x)
{
    const float g = coefficients.g, e = coefficients.e, k = coefficients.k;
    const float in = coefficients.inputGain * x;

    const float y = ((((in + s1) * g + s2) * g + s3) * g + s4) * n;
    const float u = (in - k * y) * g;

    const float o1 = u + s1;
    s1 = GroltSaturation::shape (u - e * o1);

    float t = g * o1;
    const float o2 = s2 + t;
    s2 = t - e * o2;

    t = g * o2;
    const float o3 = s3 + t;
    s3 = GroltSaturation::shape (t - e * o3);

    s4 = g * o3 - e * y;
    return coefficients.outputGain * y;
}

void GroltLowPassFilter::processBlock (float* samples, int count)
{
    for (int i = 0; i < count; ++i)
        samples[i] = processSample (samples[i]);
}
