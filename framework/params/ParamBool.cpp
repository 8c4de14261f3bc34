/*
 * Builds a switch with range 0..1 and step 1 that joins its set once constructed; its text is the
 * rounded number, whatever length is asked for.
 */
#include "ParamBool.h"

namespace mirvak
{

ParamBool::ParamBool (const juce::String& paramId, const juce::String& paramName, ParamSet* set, double defaultPlain,
                      const juce::String& unitText, bool isAutomatable)
    : Param (Kind::Bool, paramId, paramName, set, defaultPlain, 0.0, 1.0, 1.0, unitText, isAutomatable)
{
    addToSet (set);
}

juce::String ParamBool::valueToText (float plainValue, int) const
{
    return juce::String (roundToEvenInt (plainValue));
}

} // namespace mirvak
