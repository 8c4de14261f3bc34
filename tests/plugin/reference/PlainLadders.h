/*
 * Gives a saturation curve and two four-state filters as reference code for comparing audio. Each
 * filter takes its coefficients from a GroltLadderCoefficients that gets its sample rate at
 * construction. Call setParameters before process, which works out the output from the four stored
 * states and then updates them for the next sample, so samples must arrive in order.
 */
#pragma once

#include "plugin/GroltLadderCoefficients.h"

#include <cmath>

/** The plain, one-sample-at-a-time forms of the saturation curve and of the two ladders, written
    as directly as the formulas read. Only the tests use them: the plugin's faster forms must
    render the same audio.
*/
namespace plain
{
    // Works on the magnitude and puts the sign back at the end. The two scales differ by about
    // 2e-5 of their size, so the curve is very slightly steeper below zero.
    inline float shape (float x) noexcept
    {
        constexpr float positiveScale = 2.0f * (1.0f - 0.00001f);
        constexpr float negativeScale = -2.0f * (1.0f + 0.00001f);
        const float magnitudeScale = std::signbit (x) ? -negativeScale : positiveScale;
        const float a = magnitudeScale * std::abs (x);
        const float p = ((a + 3.0f) * a + 6.0f) * a;
        return std::copysign (p / (p + 12.0f), x);
    }

    struct LowPass
    {
        GroltLadderCoefficients c;
        float g4 = 0.0f, n = 1.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

        explicit LowPass (float rate) { c.setSampleRate (rate); }

        void setParameters (float hz, float resonance)
        {
            const bool cutoffChanged = c.setCutoff (hz);
            // Kept apart from the test below because || on the calls themselves would skip
            // setResonance whenever the cutoff had changed.
            const bool resonanceChanged = c.setResonance (resonance);
            if (cutoffChanged)
                g4 = c.g * c.g * c.g * c.g;
            if (cutoffChanged || resonanceChanged)
                n = 1.0f / (1.0f + c.k * g4);
        }

        float process (float x)
        {
            const float g = c.g, e = c.e, in = c.inputGain * x;
            const float y = ((((in + s1) * g + s2) * g + s3) * g + s4) * n;
            const float u = (in - c.k * y) * g;
            const float o1 = u + s1;
            // Only the first and third states go through the curve, here and in HiPass; the other
            // two stay linear.
            s1 = shape (u - e * o1);
            float t = g * o1;
            const float o2 = s2 + t;
            s2 = t - e * o2;
            t = g * o2;
            const float o3 = s3 + t;
            s3 = shape (t - e * o3);
            s4 = g * o3 - e * y;
            return c.outputGain * y;
        }
    };

    struct HiPass
    {
        GroltLadderCoefficients c;
        float h = 1.0f, denominator = 1.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

        explicit HiPass (float rate) { c.setSampleRate (rate); }

        void setParameters (float hz, float resonance)
        {
            // Both are set, whichever changed.
            const bool cutoffChanged = c.setCutoff (hz);
            const bool resonanceChanged = c.setResonance (resonance);

            if (cutoffChanged || resonanceChanged)
            {
                h = 1.0f - c.g;
                denominator = h * h * h * h * c.k + 1.0f;
            }
        }

        float process (float x)
        {
            const float g = c.g, e = c.e, a = c.inputGain * x;
            // Solves the feedback loop for this sample's output before any stage runs. With zero
            // states, h = 0.5, k = 1 and a = 1, y is 0.0625 / 1.0625, about 0.0588; u is then
            // 0.9412, and h^4 times u gives 0.0588 again.
            const float y = ((((h * a - s1) * h - s2) * h - s3) * h - s4) / denominator;
            const float u = a - c.k * y;
            float t = g * u;
            const float o1 = t + s1;
            s1 = shape (t - e * o1);
            // What the stage's low-pass output leaves of its input feeds the next stage.
            float w = u - o1;
            t = g * w;
            const float o2 = t + s2;
            s2 = t - e * o2;
            w = w - o2;
            t = g * w;
            const float o3 = s3 + t;
            s3 = shape (t - e * o3);
            w = w - o3;
            t = g * w;
            s4 = t - (t + s4) * e;
            return c.outputGain * y;
        }
    };
}
