#pragma once

#include "GroltLadderCoefficients.h"

#include "framework/dsp/MirvakFilter.h"

/** A four-stage resonant high-pass ladder, the counterpart of GroltLowPassFilter, with the
    saturation curve on the first and third stage states.
*/
class GroltHiPassFilter : public mirvak::MirvakFilter
{
public:
    void prepare (float sampleRate, int blockSize) override;
    void reset() override { s1 = s2 = s3 = s4 = 0.0f; }
    void processBlock (float* samples, int count) override;
    float processSample (float x) override;

    void setParameters (float cutoffHz, float resonance) noexcept
    {
        const bool cutoffChanged = coefficients.setCutoff (cutoffHz);
        const bool resonanceChanged = coefficients.setResonance (resonance);

        if (cutoffChanged || resonanceChanged)
            updateDerived();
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
