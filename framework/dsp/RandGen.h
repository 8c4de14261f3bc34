#pragma once

#include <juce_core/juce_core.h>

namespace mirvak
{

/** Random steps: a new uniform value in 0..1 every period (1 ÷ rate seconds), held in between.
    At rate 0 it outputs 1.
*/
class RandGen
{
public:
    explicit RandGen (float rateHz = 10.0f) noexcept
    {
        random.setSeedRandomly();
        setRate (rateHz);
    }

    void setSampleRate (float newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        inverseSampleRate = newSampleRate > 0.0f ? 1.0f / newSampleRate : 0.0f;
    }

    /** Sets the rate; the period follows only for rates other than 0. */
    void setRate (float rateHz) noexcept
    {
        rate = rateHz;

        if (rateHz != 0.0f)
            period = 1.0f / rateHz;
    }

    /** The next value (one-sample fill). */
    float next() noexcept
    {
        float v;
        fill (&v, 1);
        return v;
    }

    /** The next n values, the state kept in locals (stores to `out` could alias it). */
    void fill (float* out, int n) noexcept
    {
        if (rate == 0.0f)
        {
            std::fill (out, out + n, 1.0f);
            return;
        }

        float e = elapsed, held = current, before = previous;
        const float p = period, step = inverseSampleRate;

        for (int i = 0; i < n; ++i)
        {
            if (e >= p)
            {
                before = held;
                held = random.nextFloat();
                e = 0.0f;
            }

            e += step;
            out[i] = held;
        }

        elapsed = e;
        current = held;
        previous = before;
    }

    float getRate() const noexcept { return rate; }
    float getPeriod() const noexcept { return period; }
    void setElapsed (float seconds) noexcept { elapsed = seconds; }
    float getElapsed() const noexcept { return elapsed; }
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    juce::Random random;
    float sampleRate = 0.0f, inverseSampleRate = 0.0f;
    float rate = 0.0f, period = 0.1f;
    float previous = 0.0f, current = 0.0f, elapsed = 0.0f;
};

} // namespace mirvak
