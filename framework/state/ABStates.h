#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

namespace mirvak
{

class PresetFileManager;

/** The two plugin states the header's A/B buttons compare. One of them is active: it is what
    the plugin plays now, and its slot is only written when the user switches away from it; the
    other slot holds the settings to come back to. Switching stores the live settings (current
    preset and modified mark included) in the slot being left and loads the other one; a slot
    never stored yet leaves the settings as they are, so both states start equal.

    The processor owns it, so that switches in the undo history keep working after the editor
    that made them has closed, and a new editor shows the same A/B state. Listeners (the
    headers) hear of every change synchronously. Message thread only.
*/
class ABStates : public juce::ChangeBroadcaster
{
public:
    /** One switch as an undo step; undoing switches back. It refers to the states and the
        preset manager, which the processor owns together with the undo history. */
    class SwitchActiveStateAction : public juce::UndoableAction
    {
    public:
        SwitchActiveStateAction (ABStates& statesToSwitch, PresetFileManager& managerToUse)
            : states (statesToSwitch), manager (managerToUse)
        {
        }

        bool perform() override;
        bool undo() override;

    private:
        ABStates& states;
        PresetFileManager& manager;
    };

    ABStates() = default;

    bool isStateAActive() const noexcept { return stateAIsActive; }

    /** Makes the other state active: the live settings go into the slot being left, and the
        slot becoming active is loaded if it was ever stored. */
    void switchActive (PresetFileManager& manager);

    /** Copies the active slot, as it was last stored, into the inactive one. The live settings
        are not read: they reach the active slot when the user switches away from it. */
    void copyActiveToInactive();

private:
    juce::XmlElement& activeSlot() noexcept { return stateAIsActive ? stateA : stateB; }
    juce::XmlElement& inactiveSlot() noexcept { return stateAIsActive ? stateB : stateA; }

    juce::XmlElement stateA { "stateAxml" }, stateB { "stateBxml" };
    bool stateAIsActive = true;

    JUCE_DECLARE_NON_COPYABLE (ABStates)
};

} // namespace mirvak
