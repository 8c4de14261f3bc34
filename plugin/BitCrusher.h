#pragma once

#include "framework/dsp/DspUnit.h"

#include <cmath>

/** Bit-depth reduction with a continuous depth: 24 bits at crush 0 down to 1 bit at crush 1,
    quantising to the nearest level (ties to even). It keeps no memory of the signal, so its
    prepare and reset have nothing to do.
*/
class BitCrusher : public mirvak::DspUnit
{
public:
    void prepare (double, int, int) override {}
    void reset() override {}

    /** In place on numChannels channels: one depth for the whole block, or while the modulation
        is active crush · (1 − depth · lfo[i]) per sample (the modulated path). */
    void process (float* const* channels, int numChannels, int numSamples, float crush,
                  mirvak::Modulation modulation = {}) noexcept;

    float getBits() const noexcept { return bits; }
    float getLevels() const noexcept { return levels; }

    /** round (x · levels) ÷ levels: the nearest whole number of levels, ties to even, saturating
        at the 32-bit integer range. */
    static float quantise (float x, float levelsToUse) noexcept;

    /** The bits of the modulated path: 24 − amount^0.25 × 22.999 (22.999, not 23: the modulated
        path stops just above one bit); its levels are 2^bits ÷ 2. */
    static float bitsFor (float amount) noexcept { return 24.0f - std::sqrt (std::sqrt (amount)) * 22.999f; }

    /** The largest float below 2^31: products beyond it saturate instead of wrapping. */
    static constexpr float maxProduct = 2147483520.0f;

private:
    void processBlock (float* const* channels, int numChannels, int numSamples, float crush) noexcept;
    void processModulated (float* const* channels, int numChannels, int numSamples, float crush, float depth,
                           const float* lfo) noexcept;

    float bits = 24.0f;
    float levels = 8388608.0f; // 2^24 × 0.5
};
