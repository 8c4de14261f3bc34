#include "PresetsTableInfoStack.h"

#include <algorithm>

namespace mirvak
{

PresetsTableInfoStack::PresetsTableInfoStack (PresetsTable& tableToUse, PresetInfoComponent& infoToUse)
    : table (tableToUse), info (infoToUse)
{
    // Proportions, but never below what each needs: the layout manager takes a positive limit as
    // pixels.
    layout.setItemLayout (0, PresetsTable::getMinimumHeight(), -0.9, -0.7);
    layout.setItemLayout (1, barHeight, barHeight, barHeight);
    layout.setItemLayout (2, PresetInfoComponent::getIdealHeight(), -0.8, -0.3);

    addAndMakeVisible (table);
    addAndMakeVisible (bar);
    addAndMakeVisible (info);
}

int PresetsTableInfoStack::getHeightForBoth() noexcept
{
    return PresetsTable::getMinimumHeight() + barHeight + PresetInfoComponent::getIdealHeight();
}

void PresetsTableInfoStack::resized()
{
    const bool infoShown = getHeight() >= getHeightForBoth();
    bar.setVisible (infoShown);
    info.setVisible (infoShown);

    if (! infoShown)
    {
        table.setBounds (getLocalBounds());
        return;
    }

    juce::Component* stack[] = { &table, &bar, &info };
    layout.layOutComponents (stack, 3, 0, 0, getWidth(), getHeight(), true, true);

    // The limits may leave a few pixels over at the bottom: the panel takes them.
    info.setBounds (info.getBounds().withBottom (std::max (info.getBottom(), getHeight())));
}

} // namespace mirvak
