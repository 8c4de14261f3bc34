#pragma once

#include "../base/ListenerArray.h"

#include <juce_core/juce_core.h>

namespace mirvak
{

/** Base of every object that saves and restores one XML element of a preset or host state.

    It knows its element's tag (stored upper case), creates that element inside a parent, finds it
    again in a parent, and tells its listeners when its state changed.
*/
class PresetStateManager
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetStateChanged (PresetStateManager* manager) = 0;
    };

    PresetStateManager (const juce::String& tagName, const juce::String& type);
    virtual ~PresetStateManager() = default;

    /** Writes the manager's state into the given element (attributes and children). */
    virtual void saveState (juce::XmlElement& element) = 0;

    /** Reads the manager's state from the given element. */
    virtual void loadState (const juce::XmlElement& element) = 0;

    /** True when parent has a child element whose tag is this manager's tag. */
    virtual bool canHandle (const juce::XmlElement& parent) const;

    const juce::String& getTagName() const noexcept { return tagName; }
    const juce::String& getType() const noexcept { return type; }

    /** Appends a new element named after the tag, filled by saveState, as parent's last child. */
    void saveInto (juce::XmlElement& parent);

    /** Loads from the first child named after the tag; false (and nothing changed) when absent. */
    bool loadFrom (const juce::XmlElement& parent);

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Tells every listener, last-added first, that this manager's state changed. */
    void sendStateChanged();

    /** The first child of parent whose tag is exactly this manager's tag, or null. */
    const juce::XmlElement* findChild (const juce::XmlElement& parent) const;

private:
    ListenerArray<Listener> listeners;
    const juce::String tagName, type;

    JUCE_DECLARE_NON_COPYABLE (PresetStateManager)
};

} // namespace mirvak
