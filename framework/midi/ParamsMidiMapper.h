#pragma once

#include "../base/ListenerArray.h"
#include "../params/ParamSet.h"

#include <array>
#include <atomic>

namespace mirvak
{

/** Assigns MIDI controllers (CC 0..127) to parameters and applies incoming controller values.

    A parameter has at most one controller; a controller may drive several parameters, applied
    in the order they were assigned. The assignment is saved as the "MIDIMAPPING" element. Learning
    assigns controllers on the audio thread while the message thread may load a mapping, so the
    assignment is kept in fixed per-parameter atomics: neither side locks or allocates.
*/
class ParamsMidiMapper : public PresetStateManager
{
public:
    /** Told after every change of a parameter's controller (-1: none). Called on the thread that
        made the change, the audio thread when learning: record it, act later. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void midiMappingChanged (ParamsMidiMapper* mapper, const juce::String& parameterId, int controller) = 0;
    };

    static constexpr int maxParameters = 512;

    explicit ParamsMidiMapper (ParamSet& paramsToUse);

    void mapController (int controller, const juce::String& parameterId);
    void mapControllerToIndex (int controller, int parameterIndex) noexcept;
    void unmapParameter (const juce::String& parameterId);
    int getControllerFor (const juce::String& parameterId) const noexcept;
    juce::StringArray getParametersFor (int controller) const;

    /** Sets every parameter on the controller, in assignment order, from a 7-bit value. */
    void handleController (int controller, int value) noexcept;

    void saveState (juce::XmlElement& element) override;
    void loadState (const juce::XmlElement& element) override;

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

private:
    void unmapIndex (int index) noexcept;
    void changed (int index, int controller) noexcept;
    int numSlots() const noexcept { return std::min (params.size(), maxParameters); }

    ParamSet& params;
    std::array<std::atomic<int>, maxParameters> controllerOf;
    std::array<std::atomic<unsigned int>, maxParameters> assignedAt; // order of assignment
    std::atomic<unsigned int> nextOrder { 1 };
    ListenerArray<Listener> listeners;
};

} // namespace mirvak
