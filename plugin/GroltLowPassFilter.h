#pragma once

#include "GroltLadderCoefficients.h"
#include "GroltSaturation.h"

#include "framework/dsp/MirvakFilter.h"

/** A four-stage resonant low-pass ladder with the saturation curve on the first and third stage
    states. Resonance 1 (k = 3.99999) gives a strong, bounded peak at the cutoff.
*/
class GroltLowPassFilter final : public mirvak::MirvakFilter
{
public:
    void prepare (double sampleRate, int maximumBlockSize) override;
    void reset() override { s1 = s2 = s3 = s4 = 0.0f; }
    void processBlock (float* samples, int count) override;
    float processSample (float x) override;

    /** Per-sample coefficient update: cutoff in Hz (at least 2, at most half the rate), resonance 0..1. */
    /** Returns true when any coefficient changed. */
    bool setParameters (float cutoffHz, float resonance) noexcept
    {
        const bool cutoffChanged = coefficients.setCutoff (cutoffHz);
        const bool resonanceChanged = coefficients.setResonance (resonance);

        if (cutoffChanged)
            g4 = coefficients.g * coefficients.g * coefficients.g * coefficients.g;

        if (cutoffChanged || resonanceChanged)
        {
            n = 1.0f / (1.0f + coefficients.k * g4);
            rowsCurrent = false;
        }

        return cutoffChanged || resonanceChanged;
    }

    /** Runs this ladder on l and `right` on r side by side, one lane each of a vector register,
        with setParameters (cutoff[i], resonance[i]) before each sample; `right` ends with this
        ladder's coefficients. While the parameters move, the coefficients of a chunk of samples
        are formed first and the ladder is regrouped so that each sample waits less on the last.
        When they stay put for the whole block, each sample is the same ladder folded into linear
        maps from the previous states (see Rows). Either way the results differ from
        processSample's by rounding only. */
    void processStereo (GroltLowPassFilter& right, float* l, float* r, const float* cutoff, const float* resonance,
                        int numSamples) noexcept;

    /** Takes another filter's coefficients, as if it had been given the same updates. */
    void mirrorCoefficients (const GroltLowPassFilter& other) noexcept
    {
        coefficients = other.coefficients;
        g4 = other.g4;
        n = other.n;
        rows = other.rows;
        rowsCurrent = other.rowsCurrent;
    }

    const GroltLadderCoefficients& getCoefficients() const noexcept { return coefficients; }
    bool isPrepared() const noexcept { return prepared; }

private:
    /** One sample of the ladder as linear maps from the input and the previous states, laid out
        for both channels at once. One register holds the saturated states (s1 left, s1 right,
        s3 left, s3 right), another the linear ones (s2, s2, s4, s4); swapping a register's halves
        brings each lane the other state of its channel, so a new state is five products: of the
        input, of each register and of each register swapped. */
    struct Map
    {
        GroltFloat4 input {}, saturated {}, saturatedSwapped {}, linear {}, linearSwapped {};
    };

    struct Rows
    {
        Map saturated, linear;
        GroltFloat4 outputSaturated {}, outputLinear {}; // y's weights on s1 | s3 and on s2 | s4
        float outputInput = 0.0f;
    };

    void updateRows() noexcept;
    void processSteady (GroltLowPassFilter& right, float* l, float* r, int numSamples) noexcept;
    static GroltFloat4 swapHalves (GroltFloat4 v) noexcept { return __builtin_shufflevector (v, v, 2, 3, 0, 1); }

    GroltLadderCoefficients coefficients;
    Rows rows;
    bool rowsCurrent = false;
    float g4 = 0.0f, n = 1.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    bool prepared = false;
};

// Inline: the processor calls it per sample for both channels side by side.
inline float GroltLowPassFilter::processSample (float x)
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
