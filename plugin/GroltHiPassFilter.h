#pragma once

#include "GroltLadderCoefficients.h"
#include "GroltSaturation.h"

#include "framework/dsp/MirvakFilter.h"

/** A four-stage resonant high-pass ladder, the counterpart of GroltLowPassFilter, with the
    saturation curve on the first and third stage states.
*/
class GroltHiPassFilter final : public mirvak::MirvakFilter
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void reset() override { s1 = s2 = s3 = s4 = 0.0f; }
    void processBlock (float* samples, int count) override;
    float processSample (float x) override;

    /** Returns true when any coefficient changed. */
    bool setParameters (float cutoffHz, float resonance) noexcept
    {
        const bool cutoffChanged = coefficients.setCutoff (cutoffHz);
        const bool resonanceChanged = coefficients.setResonance (resonance);

        if (cutoffChanged || resonanceChanged)
            updateDerived();

        return cutoffChanged || resonanceChanged;
    }

    /** Runs this ladder on l and `right` on r side by side, one lane each of a vector register,
        with setParameters (cutoff[i], resonance[i]) before each sample; `right` ends with this
        ladder's coefficients. Lane by lane the arithmetic is processSample's, so are the results. */
    void processStereo (GroltHiPassFilter& right, float* l, float* r, const float* cutoff, const float* resonance,
                        int numSamples) noexcept;

    /** Takes another filter's coefficients, as if it had been given the same updates. */
    void mirrorCoefficients (const GroltHiPassFilter& other) noexcept
    {
        coefficients = other.coefficients;
        h = other.h;
        denominator = other.denominator;
    }

    const GroltLadderCoefficients& getCoefficients() const noexcept { return coefficients; }

private:
    void updateDerived() noexcept
    {
        h = 1.0f - coefficients.g;
        const float h4 = h * h * h * h;
        denominator = h4 * coefficients.k + 1.0f;
    }

    GroltLadderCoefficients coefficients;
    float h = 1.0f, denominator = 1.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    bool prepared = false;
};

// Inline: the processor calls it per sample for both channels side by side.
inline float GroltHiPassFilter::processSample (float x)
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
