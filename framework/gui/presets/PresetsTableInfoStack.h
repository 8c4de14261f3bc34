#pragma once

#include "PresetInfoComponent.h"
#include "PresetsTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A presets table above its information panel, with a bar between them that moves the boundary
    (70 % above, 30 % below at first). Neither is made smaller than it needs to be read: the table
    keeps its header and two rows, the panel its three rows. Where both do not fit, the panel is
    hidden and the table takes the whole height; the panel only repeats what the rows and the
    tree already tell.
*/
class PresetsTableInfoStack : public juce::Component
{
public:
    PresetsTableInfoStack (PresetsTable& table, PresetInfoComponent& info);

    void resized() override;

private:
    static constexpr int barHeight = 8;

    /** The height below which the panel is hidden. */
    static int getHeightForBoth() noexcept;

    PresetsTable& table;
    PresetInfoComponent& info;
    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar bar { &layout, 1, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsTableInfoStack)
};

} // namespace mirvak
