#pragma once

#include "GroltLadderCoefficients.h"

#include "framework/dsp/MirvakFilter.h"

/** A four-stage resonant low-pass ladder with the saturation curve on the first and third stage
    states. Resonance 1 (k = 3.99999) gives a strong, bounded peak at the cutoff.
*/
class GroltLowPassFilter : public mirvak::MirvakFilter
{
public:
    void prepare (float sampleRate, int blockSize) override;
    void reset() override { s1 = s2 = s3 = s4 = 0.0f; }
    void processBlock (float* samples, int count) override;
    float processSample (float x) override;

    /** Per-sample coefficient update: cutoff in Hz (at least 2, at most half the rate), resonance 0..1. */
    void setParameters (float cutoffHz, float resonance) noexcept
    {
        const bool cutoffChanged = coefficients.setCutoff (cutoffHz);
        const bool resonanceChanged = coefficients.setResonance (resonance);

        if (cutoffChanged)
            g4 = coefficients.g * coefficients.g * coefficients.g * coefficients.g;

        if (cutoffChanged || resonanceChanged)
            n = 1.0f / (1.0f + coefficients.k * g4);
    }

    const GroltLadderCoefficients& getCoefficients() const noexcept { return coefficients; }
    bool isPrepared() const noexcept { return prepared; }

private:
    GroltLadderCoefficients coefficients;
    float g4 = 0.0f, n = 1.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    bool prepared = false;
};
