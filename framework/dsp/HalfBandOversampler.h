#pragma once

#include <array>
#include <vector>

namespace mirvak
{

/** Up- and downsampling by 2, 4 or 8 as a cascade of 2x polyphase IIR half-band stages. Each
    stage is two parallel chains of first-order all-pass sections in z^-2, the elliptic half-band
    design, so a stage costs one multiply per coefficient and sample at its lower rate on each
    channel; both chains of both channels run side by side in four SIMD lanes. It delays the low
    frequencies by only a few samples. The stage next to the host rate is the sharp one (it
    passes 23/24 of the host's Nyquist and stops from the mirror of that); the later ones
    only keep the host's band and remove what would fold into it. The phase is not linear: a dry
    signal mixed with the wet one must go through an up/down pair of its own (nothing between) to
    line up at every frequency. getLatency() is the low-frequency group delay of an up/down pair in
    host samples. prepare() designs the coefficients and allocates; nothing else allocates.
*/
class HalfBandOversampler
{
public:
    /** factor: 2, 4 or 8 (anything else is taken as the nearest of those). */
    explicit HalfBandOversampler (int factor);

    int getFactor() const noexcept { return factor; }

    /** For blocks of up to maximumBlockSize host samples on up to numChannels (at most two)
        channels. The design depends on the rate's ratios only, so the rate is not used. */
    void prepare (double sampleRate, int maximumBlockSize, int numChannels);

    /** Clears every section's state. */
    void reset() noexcept;

    /** numSamples (at most the prepared block) host samples of each channel into the inner
        buffers, numSamples × factor long; returns them for processing in place. */
    float* const* upsample (const float* const* input, int numChannels, int numSamples) noexcept;

    /** The inner buffers (numSamples × factor samples) back to numSamples host samples. */
    void downsample (float* const* output, int numChannels, int numSamples) noexcept;

    /** The low-frequency group delay of upsample then downsample, in host samples. */
    double getLatency() const noexcept { return latency; }

    /** The all-pass coefficients of an elliptic half-band stage whose passband ends at
        passbandEdge (a fraction of the rate the stage runs at, below 0.25) and whose stopband,
        from 0.5 − passbandEdge, is at least stopbandDb (positive) down: the fewest that reach it,
        ascending. Alternate ones belong to the two chains, the first to the undelayed one. */
    static std::vector<double> design (double passbandEdge, double stopbandDb);

    /** The gain of one stage of those coefficients at frequency (a fraction of its rate). */
    static double magnitude (const std::vector<double>& coefficients, double frequency);

    static constexpr int maxChannels = 2;

private:
    /** Four lanes, one per chain and channel: left A0, left A1, right A0, right A1. */
    struct alignas (16) Quad
    {
        float v[4] = {};
    };

    /** The up and the down filter of one stage: section i of both chains, for both channels, in
        one Quad. state[i] is the input section i saw last; state[count] the chains' last output. */
    struct Filter
    {
        std::vector<Quad> a, state;
    };

    struct Stage
    {
        Filter up, down;
        float downHeld[maxChannels] = {}; // each channel's odd sample waiting for the next pair
    };

    static void flushTiny (Filter& filter) noexcept;

    int factor = 2;
    int numStages = 1;
    int maxBlock = 0;
    int channels = 0;
    double latency = 0.0;
    std::vector<Stage> stages;
    // buffers[s]: the signal at host rate × 2^(s+1), per channel.
    std::vector<std::array<std::vector<float>, maxChannels>> buffers;
    std::vector<std::array<float*, maxChannels>> pointers;
    std::vector<float> spare; // the second channel's host-rate output when only one is asked for
};

} // namespace mirvak
