#pragma once

#include "../params/PresetStateManager.h"

namespace mirvak
{

/** Per-instance string preferences (key, value), saved as the "INSTANCEPREFS" element of the
    host state. Loading merges: keys missing from the element keep their values. Keys ignore case.
    A state may bring keys this version does not know (from a newer one, or from anywhere): up to
    maxUnknownKeys of them are kept and saved again, the rest dropped, so a state padded with
    thousands of them neither slows every restore and save nor travels on into later sessions.
    Hosts save and restore their state from threads of their own, so every access takes a short
    lock (never taken by the audio thread).
*/
class PreferencesStateManager : public PresetStateManager
{
public:
    /** How many keys outside knownKeys a loaded state may add. */
    static constexpr int maxUnknownKeys = 64;

    /** knownKeys: the preferences this version reads, always taken from a state. */
    explicit PreferencesStateManager (const juce::StringArray& knownKeysToUse = {})
        : PresetStateManager ("instancePrefs", {}), knownKeys (knownKeysToUse)
    {
    }

    void saveState (juce::XmlElement& element) override
    {
        const auto copy = getAll();
        const auto& keys = copy.getAllKeys();
        const auto& values = copy.getAllValues();

        for (int i = 0; i < keys.size(); ++i)
            if (juce::XmlElement::isValidXmlName (keys[i]))
                element.setAttribute (keys[i], values[i]);
    }

    void loadState (const juce::XmlElement& element) override
    {
        const juce::SpinLock::ScopedLockType sl (lock);

        // The known keys by name, as they are written. Then the element's attributes in order,
        // but only as far as a state of ours reaches (each known key once, and the unknown ones
        // kept): reading an attribute by its position walks the list up to it, so going on
        // through a long list would cost its length squared for keys that would be dropped.
        for (const auto& key : knownKeys)
            if (element.hasAttribute (key))
                preferences.set (key, element.getStringAttribute (key));

        const int examined = std::min (element.getNumAttributes(), knownKeys.size() + maxUnknownKeys);

        for (int i = 0; i < examined; ++i)
        {
            const auto& key = element.getAttributeName (i);
            const bool known = knownKeys.contains (key, true);

            if (known || preferences.containsKey (key) || countUnknown() < maxUnknownKeys)
                preferences.set (key, element.getAttributeValue (i));
        }
    }

    juce::String getValue (const juce::String& key, const juce::String& defaultValue = {}) const
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return preferences.containsKey (key) ? preferences[key] : defaultValue;
    }

    /** Sets a preference; the instance's own code may set any key, known or not. */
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
    int countUnknown() const
    {
        int count = 0;

        for (const auto& key : preferences.getAllKeys())
            count += knownKeys.contains (key, true) ? 0 : 1;

        return count;
    }

    const juce::StringArray knownKeys;
    mutable juce::SpinLock lock;
    juce::StringPairArray preferences { true }; // case-insensitive keys, insertion order kept
};

} // namespace mirvak
