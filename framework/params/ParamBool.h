#pragma once

#include "Param.h"

namespace mirvak
{

/** A two-state parameter (0 or 1); its normalised value is its value. */
class ParamBool : public Param
{
public:
    ParamBool (const juce::String& id, const juce::String& name, ParamSet* set, double defaultValue,
               const juce::String& units, bool automatable);

    double convertToNormalised (double plainValue) const override { return plainValue; }
    double convertFromNormalised (double normalisedValue) const override { return normalisedValue; }
    juce::String valueToText (float plainValue, int maximumLength) const override;
};

} // namespace mirvak
