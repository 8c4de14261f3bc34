#include "ParamFloat.h"

#include <cmath>

namespace mirvak
{

ParamFloat::ParamFloat (const juce::String& id, const juce::String& name, ParamSet* set, double defaultValue,
                        double min, double max, double step, const juce::String& units, bool automatable)
    : Param (Kind::Float, id, name, set, defaultValue, min, max, step, units, automatable)
{
    addToSet (set);
}

double ParamFloat::convertToNormalised (double plainValue) const
{
    const double proportion = (plainValue - getMin()) / getRange();

    if (skew == 1.0)
        return proportion;

    return std::pow (proportion, skew);
}

double ParamFloat::convertFromNormalised (double n) const
{
    const double shaped = (skew != 1.0 && n > 0.0) ? std::exp (std::log (n) / skew) : n;
    return getRange() * shaped + getMin();
}

juce::String ParamFloat::valueToText (float plainValue, int maximumLength) const
{
    auto text = juce::String (plainValue, 2);

    if (maximumLength > 0)
        text = text.substring (0, maximumLength);

    return text;
}

void ParamFloat::setSkewForCentre (double centreValue)
{
    if (getMax() > getMin())
        skew = std::log (0.5) / std::log ((centreValue - getMin()) / getRange());
}

} // namespace mirvak
