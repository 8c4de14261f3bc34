#include "PresetStateManager.h"

namespace mirvak
{

PresetStateManager::PresetStateManager (const juce::String& tagNameToUse, const juce::String& typeToUse)
    : tagName (tagNameToUse.toUpperCase()), type (typeToUse.toUpperCase())
{
}

bool PresetStateManager::canHandle (const juce::XmlElement& parent) const
{
    return parent.getChildByName (tagName) != nullptr;
}

void PresetStateManager::saveInto (juce::XmlElement& parent)
{
    auto* element = new juce::XmlElement (tagName);
    saveState (*element);
    parent.addChildElement (element);
}

bool PresetStateManager::loadFrom (const juce::XmlElement& parent)
{
    if (! canHandle (parent))
        return false;

    if (auto* element = parent.getChildByName (tagName))
    {
        loadState (*element);
        return true;
    }

    return false;
}

void PresetStateManager::sendStateChanged()
{
    listeners.call ([this] (Listener* l) { l->presetStateChanged (this); });
}

} // namespace mirvak
