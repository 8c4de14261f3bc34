/*
 * Translates between the normalised values and text of JUCE's wrappers and the plain values of a
 * Param. Reads go straight to the Param, so no value is cached here. Writes go through the
 * processor instead, with the parameter's index.
 */
#include "HostParameter.h"
#include "PluginProcessor.h"
#include "../base/NumberText.h"

namespace mirvak
{

// Both references are kept, so the processor and the Param must outlive this object.
HostParameter::HostParameter (PluginProcessor& ownerToUse, Param& paramToUse, int indexToUse)
    : juce::AudioProcessorParameterWithID (juce::ParameterID (paramToUse.getId(), 1), paramToUse.getName()),
      owner (ownerToUse),
      param (paramToUse),
      index (indexToUse)
{
}

float HostParameter::getValue() const
{
    return (float) param.getNormalisedValue();
}

void HostParameter::setValue (float newValue)
{
    owner.setParameterFromHost (index, newValue);
}

float HostParameter::getDefaultValue() const
{
    return (float) param.convertToNormalised (param.getDefault());
}

juce::String HostParameter::getName (int maximumStringLength) const
{
    // Zero or a negative length means no limit.
    return maximumStringLength > 0 ? param.getName().substring (0, maximumStringLength) : param.getName();
}

juce::String HostParameter::getLabel() const
{
    return param.getUnits();
}

int HostParameter::getNumSteps() const
{
    return param.getNumSteps();
}

bool HostParameter::isDiscrete() const
{
    // Bool counts as discrete too, so a switch answers true here and in isBoolean().
    return param.getKind() != Param::Kind::Float;
}

bool HostParameter::isBoolean() const
{
    return param.getKind() == Param::Kind::Bool;
}

juce::String HostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    return param.getText ((float) param.convertFromNormalised (normalisedValue), maximumStringLength);
}

float HostParameter::getValueForText (const juce::String& text) const
{
    const auto trimmed = text.trim();

    // A label ("hipass", "-inf", "1/4") stands for the value it is attached to.
    if (const auto labelled = param.findValueForLabel (trimmed, true))
        return (float) param.convertToNormalised ((double) *labelled);

    // The bounds are sorted because jlimit needs the lower one first, even where min exceeds max:
    // with min 10 and max -10, a parsed 25 is held to 10.
    const double plain = juce::jlimit (std::min (param.getMin(), param.getMax()),
                                       std::max (param.getMin(), param.getMax()), NumberText::leadingDouble (trimmed));
    return (float) param.convertToNormalised (plain);
}

bool HostParameter::isAutomatable() const
{
    return param.isAutomatable();
}

bool HostParameter::isMetaParameter() const
{
    return param.isMeta();
}

} // namespace mirvak
