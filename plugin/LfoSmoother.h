#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The LFO's smoothing low-pass: juce::IIRFilter's arithmetic, operation for operation, with a
    block split over two calls. process() runs a piece of a block; finishBlock() does what the
    JUCE filter does at the end of each block (states within ±1e-8 become 0). The processor makes
    the LFO in short pieces and smooths each right after, so that making the next piece overlaps
    this filter's recurrence, which otherwise waits twelve cycles per sample on its own.
*/
class LfoSmoother
{
public:
    void setCoefficients (const juce::IIRCoefficients& c) noexcept
    {
        for (size_t j = 0; j < coefficients.size(); ++j)
            coefficients[j] = c.coefficients[j];

        active = true;
    }

    void reset() noexcept { v1 = v2 = 0.0f; }

    void process (float* samples, int numSamples) noexcept
    {
        if (! active)
            return;

        const float c0 = coefficients[0], c1 = coefficients[1], c2 = coefficients[2], c3 = coefficients[3],
                    c4 = coefficients[4];
        float lv1 = v1, lv2 = v2;

        for (int i = 0; i < numSamples; ++i)
        {
            const float in = samples[i];
            const float out = c0 * in + lv1;
            samples[i] = out;

            lv1 = c1 * in - c3 * out + lv2;
            lv2 = c2 * in - c4 * out;
        }

        v1 = lv1;
        v2 = lv2;
    }

    void finishBlock() noexcept
    {
        if (active)
        {
            JUCE_SNAP_TO_ZERO (v1);
            JUCE_SNAP_TO_ZERO (v2);
        }
    }

private:
    std::array<float, 5> coefficients {};
    float v1 = 0.0f, v2 = 0.0f;
    bool active = false;
};
