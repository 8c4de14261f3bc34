#pragma once

#include "../params/Param.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mirvak
{

class PluginProcessor;

/** Shows one mirvak::Param to JUCE's plugin wrappers (VST 2, VST3, LV2, Standalone).

    Values, text, steps, default, label and flags are read from the parameter; a value the host
    writes is handed to the processor, which applies it with source Host. Changes made anywhere
    else are reported by the processor through reportChangeToHost(), which goes straight to the
    wrappers' listeners and so can never come back as a host write.
*/
class HostParameter : public juce::AudioProcessorParameterWithID
{
public:
    HostParameter (PluginProcessor& owner, Param& param, int index);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;

    /** Tells the host about a change that did not come from it. */
    void reportChangeToHost (float normalisedValue) { sendValueChangedMessageToListeners (normalisedValue); }

    Param& getParam() const noexcept { return param; }

private:
    PluginProcessor& owner;
    Param& param;
    const int index;
};

} // namespace mirvak
