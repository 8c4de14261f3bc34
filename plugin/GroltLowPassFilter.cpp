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
