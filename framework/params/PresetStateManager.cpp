/*
 * Ties an object to one XML element by its tag: saving creates and appends the element, loading
 * looks it up and hands it to the subclass's loadState.
 */
#include "PresetStateManager.h"

namespace mirvak
{

PresetStateManager::PresetStateManager (const juce::String& tagNameToUse, const juce::String& typeToUse)
    : tagName (tagNameToUse.toUpperCase()), type (typeToUse.toUpperCase())
{
}

const juce::XmlElement* PresetStateManager::findChild (const juce::XmlElement& parent) const
{
    // XmlElement::getChildByName ignores case; tags here are matched exactly.
    for (auto* child : parent.getChildIterator())
        if (child->getTagName() == tagName)
            return child;

    return nullptr;
}

bool PresetStateManager::canHandle (const juce::XmlElement& parent) const
{
    return findChild (parent) != nullptr;
}

void PresetStateManager::saveInto (juce::XmlElement& parent)
{
    // The parent takes ownership of the element when it is added.
    auto* element = new juce::XmlElement (tagName);
    saveState (*element);
    parent.addChildElement (element);
}

bool PresetStateManager::loadFrom (const juce::XmlElement& parent)
{
    // canHandle is virtual, so a subclass can refuse a parent here; the separate lookup below
    // still covers an override that accepts a parent without the element.
    if (! canHandle (parent))
        return false;

    if (auto* element = findChild (parent))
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
