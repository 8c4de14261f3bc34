#pragma once

#include "../params/PresetStateManager.h"

namespace mirvak
{

/** Per-instance string preferences (key, value), saved as the "INSTANCEPREFS" element of the
    host state. Loading merges: keys missing from the element keep their values.
*/
class PreferencesStateManager : public PresetStateManager
{
public:
    PreferencesStateManager() : PresetStateManager ("instancePrefs", {}) {}

    void saveState (juce::XmlElement& element) override
    {
        const auto& keys = preferences.getAllKeys();

        for (const auto& key : keys)
            if (juce::XmlElement::isValidXmlName (key))
                element.setAttribute (key, preferences[key]);
    }

    void loadState (const juce::XmlElement& element) override
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
            preferences.set (element.getAttributeName (i), element.getAttributeValue (i));
    }

    juce::StringPairArray& getPreferences() noexcept { return preferences; }

private:
    juce::StringPairArray preferences { true }; // case-insensitive keys, insertion order kept
};

} // namespace mirvak
