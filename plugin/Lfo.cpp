/*
 * Produces a control signal by stepping a phase through one of three precomputed wave tables. A
 * rate of 0 hands the output to a glide, and a later nonzero rate glides back to the last table
 * value before the table resumes. The phase and that last value are held meanwhile, so the wave
 * continues where it stopped.
 */
#include "Lfo.h"

#include <cmath>

Lfo::Lfo()
{
    auto scaled = [this] (double v) { return (float) (minValue + (maxValue - minValue) * v); };

    for (int i = 0; i < tableSize; ++i)
    {
        valueTables[0][(size_t) i] = scaled (0.5 + 0.5 * std::sin (juce::MathConstants<double>::twoPi * i / tableSize));
        valueTables[1][(size_t) i] = i < tableSize / 2 ? maxValue : minValue;

        // The breakpoints are literal: the last segment would reach 0.5 at i = 1024, the value the
        // first one starts from.
        double tri;
        // clang-format off
        if (i < 256)      tri = 0.5 + i / 512.0;
        else if (i < 512) tri = 1.0 - (i - 256) / 512.0;
        else if (i < 768) tri = 0.5 - (i - 512) / 512.0;
        else              tri = (i - 768) / 512.0;
        // clang-format on

        valueTables[2][(size_t) i] = scaled (tri);
    }

    for (size_t t = 0; t < valueTables.size(); ++t)
    {
        auto& v = valueTables[t];
        auto& s = slopeTables[t];
        // This wrap entry must be written before the slopes, because the last slope reads it to
        // lead back to the start.
        v[tableSize] = v[0];

        for (int i = 0; i < tableSize; ++i)
            s[(size_t) i] = v[(size_t) i + 1] - v[(size_t) i];

        s[tableSize] = s[0];
    }

    setShape (0);
}

void Lfo::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    tablePerHertz = newSampleRate > 0.0f ? (float) tableSize / newSampleRate : 0.0f;
    // The increment is in table entries per sample: 2 Hz at 48000 crosses the table in 24000
    // samples.
    increment = (double) (tablePerHertz * frequency);
    random.setSampleRate (newSampleRate);
}

void Lfo::setShape (int newMode) noexcept
{
    // Other modes leave the current tables selected.
    if (newMode < 0 || newMode > 2)
        return;

    mode = newMode;
    values = valueTables[(size_t) newMode].data();
    slopes = slopeTables[(size_t) newMode].data();
}

void Lfo::setRate (float r) noexcept
{
    if (r == lastRequestedRate)
        return;

    lastRequestedRate = r;

    if (r != random.getRate())
        random.setRate (r);

    if (r == appliedRate)
        return;

    appliedRate = r;

    if (r != frequency)
    {
        frequency = r;
        increment = (double) (tablePerHertz * r);
    }

    if (r == 0.0f)
    {
        // The glide to 0 starts from the glide's own value, as it always has.
        if (stopToZero)
        {
            if (glide.target != 0.0f)
                glide.target = 0.0f;

            // Spreads the fall over 512 steps: from 0.5 that is about -0.00098 each.
            glide.increment = (0.0f - glide.current) / 512.0f;
            glide.settled = false;
        }

        stopped = true;
    }
    else if (stopped)
    {
        resuming = true;

        if (glide.target != lastOutput)
            glide.glideTo (lastOutput);

        stopped = false;
    }
}

float Lfo::next() noexcept
{
    if (appliedRate == 0.0f)
        return glide.advance();

    if (resuming)
    {
        const float v = glide.advance();

        // Glides never write lastOutput, so it stays a fixed target to compare with.
        if (v == lastOutput)
            resuming = false;

        return v;
    }

    lastOutput = readTable (phase);
    return lastOutput;
}

void Lfo::fill (float* out, int n) noexcept
{
    int i = 0;

    // The glides sample by sample; then the table, its phase held in a local (the stores to
    // `out` could otherwise alias the members and force them through memory every sample).
    while (i < n && (appliedRate == 0.0f || resuming))
        out[i++] = next();

    if (i == n)
        return;

    double p = phase;
    float output = lastOutput;

    for (; i < n; ++i)
        out[i] = output = readTable (p);

    phase = p;
    lastOutput = output;
}
