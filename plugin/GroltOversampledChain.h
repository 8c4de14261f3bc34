#pragma once

#include "BitCrusher.h"
#include "DriveStage.h"
#include "GroltFilterSection.h"
#include "GroltParameters.h"
#include "RateReducer.h"

#include "framework/dsp/HalfBandOversampler.h"


#include <array>

/** The drive, crush, downsample and filter stages at factor times the host rate, for the
    oversampled quality modes. The host's samples are upsampled by IIR half-band stages, run
    through stages of their own prepared at the inner rate, decimated again and freed of the DC the
    drive makes from asymmetric material. The LFO and the filter's smoothed controls are made at
    the host rate by the caller and reach the inner rate by linear interpolation, so every control
    means what it means at the host rate. The stages' phase is not linear, so the caller sends the
    dry signal through processDry(), an up/down pair of the same stages, to line it up with the
    wet at every frequency; getLatency() is their low-frequency delay in whole host samples.
*/
class GroltOversampledChain
{
public:
    /** factor: 2, 4 or 8. */
    explicit GroltOversampledChain (int factor);

    int getFactor() const noexcept { return factor; }

    /** Allocates everything for host blocks of up to maximumBlockSize samples at hostRate. */
    void prepare (double hostRate, int maximumBlockSize);

    /** Clears the filters' histories, the stages' state and the DC blocker. */
    void reset() noexcept;

    /** The wet path's low-frequency delay, rounded down to whole host samples. */
    int getLatency() const noexcept { return latency; }

    /** The wet chain in place on numChannels (at most two) host-rate channels. lfo holds the
        block's LFO values while modulated is true; filter holds the filter's controls for the
        block as the host-rate filter section made them. Longer blocks than prepared are run in
        pieces. */
    void process (float* const* channels, int numChannels, int numSamples, const GroltParameters::Cache& cache,
                  const float* lfo, bool modulated, const GroltFilterSection::Controls& filter) noexcept;

    /** In place: the dry signal with the wet path's phase, through the same stages with nothing
        between (numChannels at most two). Longer blocks than prepared are run in pieces. */
    void processDry (float* const* channels, int numChannels, int numSamples) noexcept;

    /** The DC blocker's corner: a first-order high-pass, well below hearing. */
    static constexpr double dcBlockerHz = 3.0;

private:
    /** One control, linear from the last value of the previous piece to each host sample's. */
    struct Interpolator
    {
        float last = 0.0f;
        bool primed = false;

        void run (const float* in, float* out, int numSamples, int factor) noexcept;
    };

    void processPiece (float* const* channels, int numChannels, int numSamples, const GroltParameters::Cache& cache,
                       const float* lfo, bool modulated, const GroltFilterSection::Controls& filter) noexcept;

    static constexpr int maxChannels = 2;

    const int factor;
    mirvak::HalfBandOversampler oversampler, dryOversampler;
    int latency = 0;
    int maxHostBlock = 0;

    DriveStage driveStage;
    BitCrusher bitCrusher;
    RateReducer rateReducer;
    GroltFilterSection filters; // only its ladders: the controls come from the caller's section
    juce::AudioBuffer<float> innerControls; // LFO, cutoff, resonance at the inner rate
    Interpolator lfoLine, cutoffLine, resonanceLine;

    float dcCoefficient = 0.0f;
    std::array<float, maxChannels> dcInput {}, dcOutput {};
};
