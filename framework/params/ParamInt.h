#pragma once

#include "Param.h"

namespace mirvak
{

/** A whole-number parameter, also used for choice lists with one label per value. */
class ParamInt : public Param
{
public:
    ParamInt (const juce::String& id, const juce::String& name, ParamSet* set, double defaultValue, double min,
              double max, int step, const juce::String& units, bool automatable);

    double convertToNormalised (double plainValue) const override;
    double convertFromNormalised (double normalisedValue) const override;
    juce::String valueToText (float plainValue, int maximumLength) const override;
};

} // namespace mirvak
