#include "ABStates.h"

#include "PresetFileManager.h"

namespace mirvak
{

bool ABStates::SwitchActiveStateAction::perform()
{
    states.switchActive (manager);
    return true;
}

bool ABStates::SwitchActiveStateAction::undo()
{
    // A switch is its own inverse: the slot just left now holds the settings to go back to.
    states.switchActive (manager);
    return true;
}

void ABStates::switchActive (PresetFileManager& manager)
{
    auto& left = activeSlot();
    stateAIsActive = ! stateAIsActive;

    left.deleteAllChildElements();
    manager.writeState (left);

    const auto& entered = activeSlot();

    if (entered.getNumChildElements() > 0)
        manager.loadStateFromXml (entered, {});

    sendSynchronousChangeMessage();
}

void ABStates::copyActiveToInactive()
{
    inactiveSlot() = activeSlot();
    sendSynchronousChangeMessage();
}

} // namespace mirvak
