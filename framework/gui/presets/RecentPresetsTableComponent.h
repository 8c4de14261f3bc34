#pragma once

#include "PresetInfoComponent.h"
#include "PresetsTable.h"
#include "PresetsTableInfoStack.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PresetFileManager;

/** The "recent" tab of the presets browser: the manager's recently loaded presets, newest first,
    above the information panel (PresetsTableInfoStack). The browser refreshes the rows when the
    recent list changes and fills the panel.
*/
class RecentPresetsTableComponent : public juce::Component
{
public:
    explicit RecentPresetsTableComponent (PresetFileManager& manager);
    ~RecentPresetsTableComponent() override;

    PresetsTable& getTable() noexcept { return table; }
    PresetInfoComponent& getInfo() noexcept { return info; }

    void resized() override;

private:
    PresetsTable table;
    PresetInfoComponent info;
    PresetsTableInfoStack stack { table, info };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecentPresetsTableComponent)
};

} // namespace mirvak
