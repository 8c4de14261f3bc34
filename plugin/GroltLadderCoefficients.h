#pragma once

#include <algorithm>
#include <cmath>

/** Cutoff and resonance state shared by the two ladder filters: the one-pole gain g = D ÷ (D + 2)
    with D = 2 · tan (π · cutoff ÷ SR), its companion e = (D − 2) ÷ (D + 2), and the feedback k with
    the gains that keep the pass band level as k rises. Coefficients change only when asked for a
    different cutoff or resonance.
*/
struct GroltLadderCoefficients
{
    float requestedCutoff = 0.0f, cutoff = 0.0f, resonance = 0.0f;
    float k = 0.0f, inputGain = 1.0f, outputGain = 1.0f;
    float g = 0.0f, e = -1.0f;
    float sampleRate = 0.0f, nyquist = 0.0f, inverseSampleRate = 0.0f;

    /** Returns true when the cutoff coefficients changed. */
    bool setCutoff (float hz) noexcept
    {
        const float c = std::max (hz, 2.0f);

        if (c == requestedCutoff)
            return false;

        requestedCutoff = c;
        updateCutoff();
        return true;
    }

    /** Returns true when the resonance changed. */
    bool setResonance (float r) noexcept
    {
        if (r == resonance)
            return false;

        resonance = r;
        k = feedbackFor (r);
        outputGain = outputGainFor (k);
        inputGain = inputGainFor (k);
        return true;
    }

    /** Returns true when the rate changed (and with it the cutoff coefficients). */
    bool setSampleRate (float newRate) noexcept
    {
        if (newRate == sampleRate)
            return false;

        sampleRate = newRate;
        nyquist = newRate * 0.5f;
        inverseSampleRate = newRate > 0.0f ? 1.0f / newRate : 0.0f;
        updateCutoff();
        return true;
    }

    /** The tan argument updateCutoff() forms for a cutoff in Hz. */
    float argumentFor (float hz) const noexcept
    {
        const float c = std::max (hz, 2.0f);
        const float limited = nyquist > 0.0f ? std::min (c, nyquist) : c;
        return std::min (3.14159265f * inverseSampleRate * limited, maxArgument);
    }

    /** The formulas, on a float or on each lane of a vector, for callers that form the
        coefficients of many samples at once: g and e from tan (argumentFor (cutoff)), the
        feedback from the resonance and the pass-band gains from the feedback. */
    template <typename T>
    static void cutoffGainsFor (T tanOfArgument, T& gOut, T& eOut) noexcept
    {
        const T d = 2.0f * tanOfArgument;
        gOut = d / (d + 2.0f);
        eOut = (d - 2.0f) / (d + 2.0f);
    }

    template <typename T>
    static T feedbackFor (T r) noexcept
    {
        return r * 3.99999f;
    }

    template <typename T>
    static T inputGainFor (T feedback) noexcept
    {
        return 1.0f / (feedback + 1.0f);
    }

    template <typename T>
    static T outputGainFor (T feedback) noexcept
    {
        return feedback + 1.0f;
    }

    // tan reaches infinity at half the sample rate, where g and e would become NaN; stopping
    // the argument just short of π/2 keeps the ladder finite and stable there.
    static constexpr float maxArgument = 1.5677963f; // 0.998 × π/2

private:
    void updateCutoff() noexcept
    {
        cutoff = nyquist > 0.0f ? std::min (requestedCutoff, nyquist) : requestedCutoff;
        cutoffGainsFor (std::tan (argumentFor (requestedCutoff)), g, e);
    }
};
