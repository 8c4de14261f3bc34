/*
 * Maps whole numbers linearly to 0..1 and rounds on the way back, so any host position lands on an
 * integer.
 */
#include "ParamInt.h"

namespace mirvak
{

ParamInt::ParamInt (const juce::String& paramId, const juce::String& paramName, ParamSet* set, double defaultPlain, double min,
                    double max, int stepSize, const juce::String& unitText, bool isAutomatable)
    : Param (Kind::Int, paramId, paramName, set, defaultPlain, min, max, (double) stepSize, unitText, isAutomatable)
{
    addToSet (set);
}

double ParamInt::convertToNormalised (double plainValue) const
{
    return (plainValue - getMin()) / getRange();
}

double ParamInt::convertFromNormalised (double normalisedValue) const
{
    // Ties go to the even neighbour: in 0..5, a normalised 0.5 gives 2.5 and becomes 2, while in
    // 0..3 it gives 1.5 and also becomes 2.
    return (double) roundToEvenInt (getRange() * normalisedValue + getMin());
}

juce::String ParamInt::valueToText (float plainValue, int) const
{
    return juce::String (roundToEvenInt (plainValue));
}

} // namespace mirvak
