#include "ParamInt.h"

namespace mirvak
{

ParamInt::ParamInt (const juce::String& id, const juce::String& name, ParamSet* set, double defaultValue, double min,
                    double max, int step, const juce::String& units, bool automatable)
    : Param (Kind::Int, id, name, set, defaultValue, min, max, (double) step, units, automatable)
{
    addToSet (set);
}

double ParamInt::convertToNormalised (double plainValue) const
{
    return (plainValue - getMin()) / getRange();
}

double ParamInt::convertFromNormalised (double normalisedValue) const
{
    return (double) roundToEvenInt (getRange() * normalisedValue + getMin());
}

juce::String ParamInt::valueToText (float plainValue, int) const
{
    return juce::String (roundToEvenInt (plainValue));
}

} // namespace mirvak
