#pragma once

#include "framework/dsp/DspUnit.h"

#include <array>

/** Sample-rate reduction by sample and hold: each captured sample is held for the smallest whole
    number of samples not below 1 ÷ ratio, from every sample (downsamp 0) to SR ÷ 100 samples
    (downsamp 1, an effective rate of 100 Hz). The countdown is reloaded, not accumulated.
    It works on the first two channels of a buffer (the chain is stereo).
*/
class RateReducer : public mirvak::DspUnit
{
public:
    static constexpr int maxChannels = 2;

    /** Takes the rate the hold lengths are reckoned at; the held samples live in the object. */
    void prepare (double sampleRate, int, int) override { rate = (float) sampleRate; }

    /** The next sample is captured at once. */
    void reset() override { resetCountdown(); }

    /** In place on up to two channels: one downsamp for the block, or while the modulation is
        active downsamp · (1 − depth · lfo[i]) per sample (the modulated path). */
    void process (float* const* channels, int numChannels, int numSamples, float downsamp,
                  mirvak::Modulation modulation = {}) noexcept;

    /** The next sample is captured at once (after prepareToPlay and transport jumps). */
    void resetCountdown() noexcept { countdown = 1.0f; }

    /** 1 ÷ ratio: the hold length before rounding up. */
    static float holdLength (float downsamp, float sampleRate) noexcept
    {
        return downsamp * downsamp * downsamp * (sampleRate / 100.0f - 1.0f) + 1.0f;
    }

private:
    template <typename HoldFn>
    void run (float* const* channels, int numChannels, int numSamples, HoldFn&& holdAt) noexcept;

    float rate = 44100.0f;
    float countdown = 1.0f;
    std::array<float, maxChannels> held {};
};
