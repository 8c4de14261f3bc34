/*
 * Stacks the recent presets table, a drag bar and the information panel in one column, letting the
 * layout manager share out the height within limits set at construction.
 */
#include "RecentPresetsTableComponent.h"
#include "../../state/PresetFileManager.h"

#include <algorithm>

namespace mirvak
{

RecentPresetsTableComponent::RecentPresetsTableComponent (PresetFileManager& manager)
    : table (manager, manager.getRecentPresets())
{
    // Negative sizes are fractions of the whole height: in 500 pixels the table may take 100 to
    // 450 and prefers 350.
    layout.setItemLayout (0, -0.2, -0.9, -0.7);
    layout.setItemLayout (1, 8, 8, 8);
    layout.setItemLayout (2, -0.1, -0.8, -0.3);

    addAndMakeVisible (table);
    addAndMakeVisible (bar);
    addAndMakeVisible (info);
}

RecentPresetsTableComponent::~RecentPresetsTableComponent() = default;

void RecentPresetsTableComponent::resized()
{
    const auto area = getLocalBounds().withTrimmedTop (5);
    juce::Component* stack[] = { &table, &bar, &info };
    layout.layOutComponents (stack, 3, area.getX(), area.getY(), area.getWidth(), area.getHeight(), true, true);

    // The limits may leave a few pixels over at the bottom: the panel takes them.
    info.setBounds (info.getBounds().withBottom (std::max (info.getBottom(), area.getBottom())));
}

} // namespace mirvak
