/*
 * Copies each parameter's frozen flag to and from an XML attribute named after the parameter's
 * identifier.
 */
#include "FrozenPresetStateManager.h"

namespace mirvak
{

void FrozenPresetStateManager::saveState (juce::XmlElement& element)
{
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params.getParam (i);
        element.setAttribute (p->getId(), p->isFrozen() ? "1" : "0");
    }
}

void FrozenPresetStateManager::loadState (const juce::XmlElement& element)
{
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = params.getParam (i);

        // A parameter the element does not mention, such as one added since the state was saved,
        // keeps its present flag.
        if (element.hasAttribute (p->getId()))
            p->setFrozen (element.getBoolAttribute (p->getId(), p->isFrozen()));
    }
}

void FrozenPresetStateManager::clearFrozen()
{
    for (int i = 0; i < params.size(); ++i)
        params.getParam (i)->setFrozen (false);
}

} // namespace mirvak
