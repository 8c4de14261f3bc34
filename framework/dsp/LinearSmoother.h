#pragma once

#include <algorithm>
#include <cmath>

namespace mirvak
{

/** A value that moves to its target in a fixed number of equal steps and then stays there. */
class LinearSmoother
{
public:
    explicit LinearSmoother (int stepsToUse = 128) noexcept : steps (stepsToUse) {}

    void setTarget (float newTarget) noexcept
    {
        if (newTarget == target)
            return;

        target = newTarget;
        settled = false;
        increment = (target - current) / (float) steps;
    }

    /** Writes the next n values. */
    void fill (float* out, int n) noexcept
    {
        if (settled)
        {
            std::fill (out, out + n, target);
            return;
        }

        const float remaining = increment != 0.0f ? std::nearbyint ((target - current) / increment) - 1.0f : 0.0f;
        const int r = (int) std::max (remaining, 0.0f);
        const int ramped = std::min (n, r);

        float value = current; // a local: stores to `out` could alias the member

        for (int i = 0; i < ramped; ++i)
        {
            value += increment;
            out[i] = value;
        }

        current = value;

        if (r <= n)
        {
            current = target;
            increment = 0.0f;
            settled = true;
            std::fill (out + ramped, out + n, target);
        }
    }

    /** The next value (one-sample fill). */
    float next() noexcept
    {
        float v;
        fill (&v, 1);
        return v;
    }

    float getCurrent() const noexcept { return current; }
    bool isSettled() const noexcept { return settled; }

private:
    int steps;
    float current = 0.0f, target = 0.0f, increment = 0.0f;
    bool settled = true;
};

} // namespace mirvak
