/*
 * Feeds a presets table with the manager's recent presets and gives the stack that shows it
 * everything below a 5-pixel gap.
 */
#include "RecentPresetsTableComponent.h"
#include "../../state/PresetFileManager.h"

namespace mirvak
{

RecentPresetsTableComponent::RecentPresetsTableComponent (PresetFileManager& manager)
    : table (manager, manager.getRecentPresets())
{
    addAndMakeVisible (stack);
}

RecentPresetsTableComponent::~RecentPresetsTableComponent() = default;

void RecentPresetsTableComponent::resized()
{
    stack.setBounds (getLocalBounds().withTrimmedTop (5));
}

} // namespace mirvak
