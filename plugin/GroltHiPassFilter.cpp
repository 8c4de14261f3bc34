#include "GroltHiPassFilter.h"

void GroltHiPassFilter::prepare (double sampleRate, int)
{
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
