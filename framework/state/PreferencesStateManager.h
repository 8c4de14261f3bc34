#pragma once

#include "../params/PresetStateManager.h"

namespace mirvak
{

/** Per-instance string preferences (key, value), saved as the "INSTANCEPREFS" element of the
    host state. Loading merges: keys missing from the element keep their values. Keys ignore case.
    Hosts save and restore their state from threads of their own, so every access takes a short
    lock (never taken by the audio thread).
*/
class PreferencesStateManager : public PresetStateManager
{
public:
    PreferencesStateManager() : PresetStateManager ("instancePrefs", {}) {}

    void saveState (juce::XmlElement& element) override
    {
        const auto copy = getAll();
        const auto& keys = copy.getAllKeys();

        for (const auto& key : keys)
            if (juce::XmlElement::isValidXmlName (key))
                element.setAttribute (key, copy[key]);
    }

    void loadState (const juce::XmlElement& element) override
    {
        const juce::SpinLock::ScopedLockType sl (lock);

        for (int i = 0; i < element.getNumAttributes(); ++i)
            preferences.set (element.getAttributeName (i), element.getAttributeValue (i));
    }

    juce::String getValue (const juce::String& key, const juce::String& defaultValue = {}) const
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return preferences.containsKey (key) ? preferences[key] : defaultValue;
    }

    void setValue (const juce::String& key, const juce::String& value)
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        preferences.set (key, value);
    }

    /** A copy of every preference, in insertion order. */
    juce::StringPairArray getAll() const
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return preferences;
    }

private:
    mutable juce::SpinLock lock;
    juce::StringPairArray preferences { true }; // case-insensitive keys, insertion order kept
};

} // namespace mirvak
