#pragma once

#include "GroltLadderCoefficients.h"
#include "GroltSaturation.h"

#include "framework/dsp/MirvakFilter.h"

#include <type_traits>

/** A four-stage resonant high-pass ladder, the counterpart of GroltLowPassFilter, with the
    saturation curve on the first and third stage states. It holds the states of up to two
    channels, one lane each, under one set of coefficients.
*/
class GroltHiPassFilter final : public mirvak::MirvakFilter
{
public:
    static constexpr int maxChannels = 2;

    void prepare (double sampleRate, int maximumBlockSize, int numChannels) override;
    void reset() override { state.s1 = state.s2 = state.s3 = state.s4 = GroltFloat4 {}; }
    void process (float* const* channels, int numChannels, int numSamples) override;
    float processSample (int channel, float x) override;

    /** Returns true when any coefficient changed. */
    bool setParameters (float cutoffHz, float resonance) noexcept
    {
        const bool cutoffChanged = coefficients.setCutoff (cutoffHz);
        const bool resonanceChanged = coefficients.setResonance (resonance);

        if (cutoffChanged || resonanceChanged)
            updateDerived();

        return cutoffChanged || resonanceChanged;
    }

    /** Runs channels 0 and 1 side by side, one lane each of a vector register, with
        setParameters (cutoff[i], resonance[i]) before each sample. Lane by lane the arithmetic
        is processSample's (the same step), so are the results. */
    void processStereo (float* l, float* r, const float* cutoff, const float* resonance, int numSamples) noexcept;

    const GroltLadderCoefficients& getCoefficients() const noexcept { return coefficients; }

private:
    /** The coefficients one step reads, as floats or splatted across the lanes. */
    template <typename T>
    struct StepCoefficients
    {
        T g, e, k, inputGain, outputGain, h, denominator;
    };

    template <typename T>
    struct States
    {
        T s1, s2, s3, s4;
    };

    template <typename T>
    StepCoefficients<T> stepCoefficients() const noexcept;

    /** One sample of the ladder: on one channel (float) or on each lane (GroltFloat4). */
    template <typename T>
    static T step (T x, States<T>& s, const StepCoefficients<T>& c) noexcept
    {
        const T a = c.inputGain * x;
        const T y = ((((c.h * a - s.s1) * c.h - s.s2) * c.h - s.s3) * c.h - s.s4) / c.denominator;
        const T u = a - c.k * y;

        T t = c.g * u;
        const T o1 = t + s.s1;
        s.s1 = GroltSaturation::shape (t - c.e * o1);
        T w = u - o1;

        t = c.g * w;
        const T o2 = t + s.s2;
        s.s2 = t - c.e * o2;
        w = w - o2;

        t = c.g * w;
        const T o3 = s.s3 + t;
        s.s3 = GroltSaturation::shape (t - c.e * o3);
        w = w - o3;

        t = c.g * w;
        s.s4 = t - (t + s.s4) * c.e;
        return c.outputGain * y;
    }

    void updateDerived() noexcept
    {
        h = 1.0f - coefficients.g;
        const float h4 = h * h * h * h;
        denominator = h4 * coefficients.k + 1.0f;
    }

    GroltLadderCoefficients coefficients;
    float h = 1.0f, denominator = 1.0f;
    States<GroltFloat4> state {}; // lane c: channel c
};

template <typename T>
GroltHiPassFilter::StepCoefficients<T> GroltHiPassFilter::stepCoefficients() const noexcept
{
    auto v = [] (float f)
    {
        if constexpr (std::is_same_v<T, float>)
            return f;
        else
            return groltSplat (f);
    };
    return { v (coefficients.g),          v (coefficients.e), v (coefficients.k), v (coefficients.inputGain),
             v (coefficients.outputGain), v (h),              v (denominator) };
}

// Inline: the processor calls it per sample for both channels side by side.
inline float GroltHiPassFilter::processSample (int channel, float x)
{
    States<float> s { state.s1[channel], state.s2[channel], state.s3[channel], state.s4[channel] };
    const float y = step (x, s, stepCoefficients<float>());
    state.s1[channel] = s.s1, state.s2[channel] = s.s2, state.s3[channel] = s.s3, state.s4[channel] = s.s4;
    return y;
}
