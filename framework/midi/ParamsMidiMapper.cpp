/*
 * Maps MIDI controllers to parameters and hands incoming controller values to the mapped ones.
 * Each parameter slot holds one controller number, or -1 for none, and a stamp from a rising
 * counter; several slots can share a controller, and the stamps decide the order in which they are
 * served. The slots are atomics, so handleController reads them without taking a lock. Mapping and
 * unmapping both end in changed, which tells the listeners and reports a state change.
 */
#include "ParamsMidiMapper.h"
#include "../base/NumberText.h"

namespace mirvak
{

ParamsMidiMapper::ParamsMidiMapper (ParamSet& paramsToUse)
    : PresetStateManager ("MIDImapping", {}), params (paramsToUse)
{
    for (auto& c : controllerOf)
        c.store (-1);
    for (auto& a : assignedAt)
        a.store (0);
}

void ParamsMidiMapper::changed (int index, int controller) noexcept
{
    const auto& id = params.getParam (index)->getId();
    listeners.call ([&] (Listener* l) { l->midiMappingChanged (this, id, controller); });
    sendStateChanged();
}

void ParamsMidiMapper::mapControllerToIndex (int controller, int index) noexcept
{
    if (index < 0 || index >= numSlots() || controller < 0 || controller > 127)
        return;

    // Mapping the same controller again keeps the parameter's place in the order and notifies
    // nobody.
    if (controllerOf[(size_t) index].load() == controller)
        return;

    // Appended to the end of the controller's list: the latest assignment applies last.
    assignedAt[(size_t) index].store (nextOrder.fetch_add (1));
    // Stored after the stamp: getParametersFor reads the controller first, so it cannot pair the
    // new controller with the old stamp.
    controllerOf[(size_t) index].store (controller);
    changed (index, controller);
}

void ParamsMidiMapper::mapController (int controller, const juce::String& parameterId)
{
    mapControllerToIndex (controller, params.indexOf (params.getParamById (parameterId)));
}

void ParamsMidiMapper::unmapIndex (int index) noexcept
{
    if (index < 0 || index >= numSlots() || controllerOf[(size_t) index].load() < 0)
        return;

    controllerOf[(size_t) index].store (-1);
    changed (index, -1);
}

void ParamsMidiMapper::unmapParameter (const juce::String& parameterId)
{
    unmapIndex (params.indexOf (params.getParamById (parameterId)));
}

int ParamsMidiMapper::getControllerFor (const juce::String& parameterId) const noexcept
{
    const int index = params.indexOf (params.getParamById (parameterId));
    return index >= 0 && index < numSlots() ? controllerOf[(size_t) index].load() : -1;
}

juce::StringArray ParamsMidiMapper::getParametersFor (int controller) const
{
    std::vector<std::pair<unsigned int, int>> found;

    for (int i = 0; i < numSlots(); ++i)
        if (controllerOf[(size_t) i].load() == controller)
            found.emplace_back (assignedAt[(size_t) i].load(), i);

    std::sort (found.begin(), found.end());
    juce::StringArray ids;

    for (const auto& f : found)
        ids.add (params.getParam (f.second)->getId());

    return ids;
}

void ParamsMidiMapper::handleController (int controller, int value) noexcept
{
    // Collected on the stack and ordered by assignment; no allocation on the audio thread.
    std::array<std::pair<unsigned int, int>, maxParameters> found;
    int count = 0;

    // numSlots() must not exceed maxParameters, the size of found.
    for (int i = 0; i < numSlots(); ++i)
        if (controllerOf[(size_t) i].load (std::memory_order_relaxed) == controller)
            found[(size_t) count++] = { assignedAt[(size_t) i].load (std::memory_order_relaxed), i };

    // Pairs sort by stamp first. If slot 5 and then slot 2 were mapped to controller 7, slot 5 is
    // set first and slot 2 last.
    std::sort (found.begin(), found.begin() + count);

    for (int k = 0; k < count; ++k)
        params.getParam (found[(size_t) k].second)->setValueFromMidi (value, ChangeSource::Midi);
}

void ParamsMidiMapper::saveState (juce::XmlElement& element)
{
    // The stamps are not saved: loaded into an empty mapping, parameters that share a controller
    // rank by slot index.
    for (int i = numSlots(); --i >= 0;)
        if (const int c = controllerOf[(size_t) i].load(); c >= 0)
            element.setAttribute (params.getParam (i)->getId(), c);
}

void ParamsMidiMapper::loadState (const juce::XmlElement& element)
{
    for (int i = 0; i < numSlots(); ++i)
    {
        // A missing attribute, like -1, leaves the parameter unmapped.
        const int c = NumberText::intAttribute (element, params.getParam (i)->getId(), -1);

        // Clearing here removes a mapping left from the previous state. Values other than -1 are
        // clamped: 200 becomes 127 and -5 becomes 0.
        if (c == -1)
            unmapIndex (i);
        else
            mapControllerToIndex (juce::jlimit (0, 127, c), i);
    }
}

} // namespace mirvak
