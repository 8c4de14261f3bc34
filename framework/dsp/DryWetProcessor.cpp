#include "DryWetProcessor.h"

#include <cmath>

namespace mirvak
{

DryWetProcessor::DryWetProcessor (ParamSet& set, double minimumDbToUse, double maximumDb)
    : minimumDb (minimumDbToUse)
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
    return db > minimumDb ? (float) std::pow (10.0, db / 20.0) : 0.0f;
}

void DryWetProcessor::paramValueChanged (Param* param, double value, double normalised, int source)
{
    if (param == dry)
    {
        dryGain.store (gainFor (value), std::memory_order_relaxed);

        if (isLinked() && source != ChangeSource::Secondary)
            wet->setValue (value - getLinkOffset(), ChangeSource::Secondary, nullptr);
    }
    else if (param == wet)
    {
        wetGain.store (gainFor (value), std::memory_order_relaxed);

        if (isLinked() && source != ChangeSource::Secondary)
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

} // namespace mirvak
