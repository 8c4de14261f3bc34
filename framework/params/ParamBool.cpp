#include "ParamBool.h"

namespace mirvak
{

ParamBool::ParamBool (const juce::String& id, const juce::String& name, ParamSet* set, double defaultValue,
                      const juce::String& units, bool automatable)
    : Param (Kind::Bool, id, name, set, defaultValue, 0.0, 1.0, 1.0, units, automatable)
{
    addToSet (set);
}

juce::String ParamBool::valueToText (float plainValue, int) const
{
    return juce::String (roundToEvenInt (plainValue));
}

} // namespace mirvak
