#pragma once

#include "GroltLadderCoefficients.h"
#include "GroltSaturation.h"

#include "framework/dsp/MirvakFilter.h"

/** A four-stage resonant low-pass ladder with the saturation curve on the first and third stage
    states. Resonance 1 (k = 3.99999) gives a strong, bounded peak at the cutoff. It holds the
    states of up to two channels, one lane each, under one set of coefficients.
*/
class GroltLowPassFilter final : public mirvak::MirvakFilter
{
public:
    static constexpr int maxChannels = 2;

    void prepare (double sampleRate, int maximumBlockSize, int numChannels) override;
    void reset() override { s1 = s2 = s3 = s4 = GroltFloat4 {}; }
    void process (float* const* channels, int numChannels, int numSamples) override;
    float processSample (int channel, float x) override;

    /** Per-sample coefficient update: cutoff in Hz (at least 2, at most half the rate), resonance 0..1. */
    /** Returns true when any coefficient changed. */
    bool setParameters (float cutoffHz, float resonance) noexcept
    {
        const bool cutoffChanged = coefficients.setCutoff (cutoffHz);
        const bool resonanceChanged = coefficients.setResonance (resonance);

        if (cutoffChanged)
            g4 = fourthPower (coefficients.g);

        if (cutoffChanged || resonanceChanged)
        {
            n = normaliserFor (coefficients.k, g4);
            rowsCurrent = false;
        }

        return cutoffChanged || resonanceChanged;
    }

    /** Runs channels 0 and 1 side by side, one lane each of a vector register, with
        setParameters (cutoff[i], resonance[i]) before each sample. While the parameters move, the
        coefficients of a chunk of samples are formed first and the ladder is regrouped so that
        each sample waits less on the last. When they stay put for the whole block, each sample is
        the same ladder folded into linear maps from the previous states (see Rows). Either way
        the results differ from processSample's by rounding only. */
    void processStereo (float* l, float* r, const float* cutoff, const float* resonance, int numSamples) noexcept;

    const GroltLadderCoefficients& getCoefficients() const noexcept { return coefficients; }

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

    template <typename T>
    static T fourthPower (T g) noexcept
    {
        return g * g * g * g;
    }

    /** n = 1 ÷ (1 + k·g⁴): the ladder's output y is n times the sum of the input and states. */
    template <typename T>
    static T normaliserFor (T k, T g4) noexcept
    {
        return 1.0f / (1.0f + k * g4);
    }

    void updateRows() noexcept;
    void processSteady (float* l, float* r, int numSamples) noexcept;
    static GroltFloat4 swapHalves (GroltFloat4 v) noexcept { return __builtin_shufflevector (v, v, 2, 3, 0, 1); }

    GroltLadderCoefficients coefficients;
    Rows rows;
    bool rowsCurrent = false;
    float g4 = 0.0f, n = 1.0f;
    GroltFloat4 s1 {}, s2 {}, s3 {}, s4 {}; // lane c: channel c
};

// Inline: the processor calls it per sample for both channels side by side.
inline float GroltLowPassFilter::processSample (int channel, float x)
{
    const float g = coefficients.g, e = coefficients.e, k = coefficients.k;
    const float in = coefficients.inputGain * x;
    float a = s1[channel], b = s2[channel], c = s3[channel], d = s4[channel];

    const float y = ((((in + a) * g + b) * g + c) * g + d) * n;
    const float u = (in - k * y) * g;

    const float o1 = u + a;
    a = GroltSaturation::shape (u - e * o1);

    float t = g * o1;
    const float o2 = b + t;
    b = t - e * o2;

    t = g * o2;
    const float o3 = c + t;
    c = GroltSaturation::shape (t - e * o3);

    d = g * o3 - e * y;
    s1[channel] = a, s2[channel] = b, s3[channel] = c, s4[channel] = d;
    return coefficients.outputGain * y;
}
