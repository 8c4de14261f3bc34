#pragma once

#include "Param.h"

namespace mirvak
{

/** A continuous parameter with an optional skew of its normalised range. Its numeric text has
    exactly two decimals ("50.00", "-3.00").
*/
class ParamFloat : public Param
{
public:
    ParamFloat (const juce::String& id, const juce::String& name, ParamSet* set, double defaultValue, double min,
                double max, double step, const juce::String& units, bool automatable);

    double convertToNormalised (double plainValue) const override;
    double convertFromNormalised (double normalisedValue) const override;
    juce::String valueToText (float plainValue, int maximumLength) const override;

    /** Sets the skew so that centreValue maps to normalised 0.5. */
    void setSkewForCentre (double centreValue);
};

} // namespace mirvak
