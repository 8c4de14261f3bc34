#pragma once

#include "framework/dsp/DspUnit.h"
#include "framework/dsp/RandGen.h"

#include <array>

/** A wavetable LFO with outputs in 0..1: sine, square and triangle tables of 1024 points read
    with linear interpolation, and random steps from a RandGen (mode 4).

    Stopping (rate 0) glides the output to 0 over 512 samples; restarting glides back to the last
    running value before the phase moves again. A request for 0 Hz before any other rate is
    ignored, so a fresh LFO at 0 Hz holds the table value at its phase. The phase lives as long as
    the LFO: reset() leaves it, and only the oscillator itself or a host position moves it.
*/
class Lfo : public mirvak::DspUnit
{
public:
    static constexpr int tableSize = 1024;
    static constexpr int randomMode = 4;

    Lfo();

    void prepare (double newSampleRate, int, int) override { setSampleRate ((float) newSampleRate); }
    void reset() override {}

    void setSampleRate (float newSampleRate) noexcept;
    void setRate (float hz) noexcept;

    /** Selects the tables of mode 0 (sine), 1 (square) or 2 (triangle); other modes keep them. */
    void setShape (int mode) noexcept;

    float next() noexcept;

    /** out[i] = next() for i in [0, n), with the running oscillator's state kept in registers. */
    void fill (float* out, int n) noexcept;

    void setPhase (double newPhase) noexcept { phase = newPhase; }
    double getPhase() const noexcept { return phase; }
    mirvak::RandGen& getRandom() noexcept { return random; }
    float getAppliedRate() const noexcept { return appliedRate; }
    bool isStopped() const noexcept { return stopped; }

    /** The mode last requested by the processor (applies the tables unless it is mode 4). */
    int requestedMode = 0;

private:
    struct Glide
    {
        float current = 0.0f, target = 0.0f, increment = 0.0f;
        bool settled = true;

        float advance() noexcept
        {
            if (! settled)
            {
                current += increment;

                if (std::abs (target - current) <= 0.01f)
                {
                    current = target;
                    settled = true;
                }
            }

            return current;
        }

        void glideTo (float newTarget) noexcept
        {
            target = newTarget;
            increment = (newTarget - current) / 512.0f;
            settled = false;
        }
    };

    /** The running table's value at phase p, then p moved on by one sample and wrapped. */
    float readTable (double& p) const noexcept
    {
        const int k = juce::jlimit (0, tableSize - 1, (int) p);
        const float f = (float) (p - k);
        const float output = values[k] + slopes[k] * f;

        p += increment;

        if (p >= tableSize)
            p -= tableSize;
        else if (p < 0.0)
            p += tableSize;

        return output;
    }

    using Table = std::array<float, tableSize + 1>;

    float sampleRate = 0.0f, frequency = 0.0f;
    float minValue = 0.0f, maxValue = 1.0f;
    double phase = 0.0, increment = 0.0;
    const float* values = nullptr;
    const float* slopes = nullptr;
    std::array<Table, 3> valueTables, slopeTables;
    int mode = 0;
    float tablePerHertz = 0.0f;
    Glide glide;
    bool stopToZero = true;
    float lastOutput = 0.0f;
    float appliedRate = -1.0f;
    bool resuming = false, stopped = false;
    mirvak::RandGen random { 10.0f };
    float lastRequestedRate = 0.0f;
};
