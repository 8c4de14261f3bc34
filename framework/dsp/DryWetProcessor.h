#pragma once

#include "DspUnit.h"
#include "GainSmoother.h"
#include "SafetyLimiter.h"

#include "../params/ParamBool.h"
#include "../params/ParamFloat.h"
#include "../params/ParamSet.h"

#include <atomic>
#include <vector>

namespace mirvak
{

/** The last stage of the chain: dry and wet gains in dB, a mute for each, and a link that moves
    one gain by the same number of dB as the other.

    It creates its five parameters in the given set ("dry", "wet", "bypassDrySignal",
    "bypassWetSignal", "dryWetLink") and listens to them; the gains and flags it derives are read
    by the audio thread. It mixes up to the number of output channels it was made for; the gains
    and limiters carry over from block to block for its whole life, so prepare and reset leave them.
*/
class DryWetProcessor : public Param::Listener,
                        public DspUnit
{
public:
    DryWetProcessor (ParamSet& set, double minimumDb, double maximumDb, int numOutputChannels = 2);
    ~DryWetProcessor() override;

    void prepare (double, int, int) override {}
    void reset() override {}

    /** out = wetGain · wet + dryGain · dry, each gain ramped over 256 samples, then a safety
        limiter per output channel. channels (the wet signal, numChannels of them: the outputs)
        receive the result; drySignal is scaled in place. With dryFeedsEveryOutput (the input and
        output channel counts differ) dry channel 0 feeds every output. Channels beyond the number the
        processor was made for are left alone. */
    void process (float* const* channels, int numChannels, int numSamples, float* const* drySignal, int numDryChannels,
                  bool dryFeedsEveryOutput) noexcept;

    void paramValueChanged (Param* param, double value, double normalisedValue, int source) override;

    float getDryGain() const noexcept { return dryGain.load (std::memory_order_relaxed); }
    float getWetGain() const noexcept { return wetGain.load (std::memory_order_relaxed); }
    bool isDryMuted() const noexcept { return dryMuted.load (std::memory_order_relaxed); }
    bool isWetMuted() const noexcept { return wetMuted.load (std::memory_order_relaxed); }
    bool isLinked() const noexcept { return linked.load (std::memory_order_relaxed); }
    double getLinkOffset() const noexcept { return linkOffset.load (std::memory_order_relaxed); }

private:
    float gainFor (double db) const noexcept;

    const double minimumDb;
    std::atomic<float> dryGain { 1.0f }, wetGain { 1.0f };
    std::atomic<bool> dryMuted { false }, wetMuted { false };
    Param* dry = nullptr;
    Param* wet = nullptr;
    Param* bypassDrySignal = nullptr;
    Param* bypassWetSignal = nullptr;
    Param* dryWetLink = nullptr;
    GainSmoother drySmoother { 256, 1.0f }, wetSmoother { 256, 1.0f };
    std::vector<SafetyLimiter> limiters;
    std::atomic<bool> linked { false };
    std::atomic<double> linkOffset { 0.0 };

    JUCE_DECLARE_NON_COPYABLE (DryWetProcessor)
};

} // namespace mirvak
