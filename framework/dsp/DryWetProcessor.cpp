/*
 * Mixes a dry signal into the channels that hold the wet one, with a gain and a mute for each side
 * and an optional link that moves both gains together. Parameter changes arrive in
 * paramValueChanged, which turns them into atomic gains, flags and a link offset. process reads
 * the gains and mutes for each block, hands them to the smoothers, sums the two signals and runs a
 * limiter on each output.
 */
#include "DryWetProcessor.h"

#include <cmath>

namespace mirvak
{

DryWetProcessor::DryWetProcessor (ParamSet& set, double minimumDbToUse, double maximumDb, int numOutputChannels)
    : minimumDb (minimumDbToUse), limiters ((size_t) std::max (numOutputChannels, 0))
{
    const int silenceLabelValue = Param::roundToEvenInt (minimumDb);

    dry = new ParamFloat ("dry", "Dry", &set, -3.0, minimumDb, maximumDb, 0.1, "dB", true);
    dry->setValueLabel (silenceLabelValue, "-inf");
    wet = new ParamFloat ("wet", "Wet", &set, -3.0, minimumDb, maximumDb, 0.1, "dB", true);
    wet->setValueLabel (silenceLabelValue, "-inf");
    bypassDrySignal = new ParamBool ("bypassDrySignal", "Bypass Dry Signal", &set, 0.0, {}, true);
    bypassWetSignal = new ParamBool ("bypassWetSignal", "Bypass Wet Signal", &set, 0.0, {}, true);
    dryWetLink = new ParamBool ("dryWetLink", "Dry Wet Link", &set, 0.0, {}, true);
    dryWetLink->setMeta (true);
    dryWetLink->setValueLabel (0, "unlinked");
    dryWetLink->setValueLabel (1, "linked");

    for (auto* p : { dry, wet, dryWetLink, bypassDrySignal, bypassWetSignal })
        p->addListener (this);
}

DryWetProcessor::~DryWetProcessor()
{
    for (auto* p : { dry, wet, dryWetLink, bypassDrySignal, bypassWetSignal })
        p->removeListener (this);
}

float DryWetProcessor::gainFor (double db) const noexcept
{
    // The comparison is strict, so the minimum itself gives true silence, not a very small gain;
    // above it, -20 dB gives 0.1.
    return db > minimumDb ? (float) std::pow (10.0, db / 20.0) : 0.0f;
}

void DryWetProcessor::paramValueChanged (Param* param, double value, double normalised, int source)
{
    if (param == dry || param == wet)
    {
        (param == dry ? dryGain : wetGain).store (gainFor (value), std::memory_order_relaxed);

        // The gain is stored before this return, so a partner moved by the link still updates its
        // own. Stopping at Secondary keeps the two parameters from setting each other endlessly.
        if (! isLinked() || source == ChangeSource::Secondary)
            return;

        // A restore brings both stored gains: it never drags the partner, and the offset follows
        // the stored pair so that later linked moves keep it.
        if (source == ChangeSource::Restore)
        {
            linkOffset.store (dry->getValue() - wet->getValue(), std::memory_order_relaxed);
            return;
        }

        // The offset is dry minus wet: with dry at -3 and wet at -9 it is 6, so moving dry to 0
        // puts wet at -6.
        if (param == dry)
            wet->setValue (value - getLinkOffset(), ChangeSource::Secondary, nullptr);
        else
            dry->setValue (value + getLinkOffset(), ChangeSource::Secondary, nullptr);
    }
    else if (param == bypassDrySignal)
    {
        dryMuted.store (normalised > 0.5, std::memory_order_relaxed);
    }
    else if (param == bypassWetSignal)
    {
        wetMuted.store (normalised > 0.5, std::memory_order_relaxed);
    }
    else if (param == dryWetLink)
    {
        linked.store (normalised > 0.5, std::memory_order_relaxed);

        if (isLinked())
            linkOffset.store (dry->getValue() - wet->getValue(), std::memory_order_relaxed);
    }
}

void DryWetProcessor::process (float* const* channels, int numChannels, int numSamples, float* const* drySignal,
                               int numDryChannels, bool dryFeedsEveryOutput) noexcept
{
    const int outputs = std::min (numChannels, (int) limiters.size());
    const int dryChannels = std::min ({ outputs, numDryChannels, 2 });

    wetSmoother.applyBlock (channels, outputs, numSamples, isWetMuted() ? 0.0f : getWetGain());
    // Scaled before the loop, so a dry channel that feeds several outputs gets its gain once.
    drySmoother.applyBlock (drySignal, dryChannels, numSamples, isDryMuted() ? 0.0f : getDryGain());

    for (int ch = 0; ch < outputs; ++ch)
    {
        // Outputs beyond the dry channels reuse the last one; with no dry channels this gives -1
        // and the add is skipped.
        const int source = dryFeedsEveryOutput ? 0 : std::min (ch, dryChannels - 1);

        if (source >= 0 && source < numDryChannels)
            juce::FloatVectorOperations::add (channels[ch], drySignal[source], numSamples);

        limiters[(size_t) ch].process (channels[ch], numSamples);
    }
}

} // namespace mirvak
