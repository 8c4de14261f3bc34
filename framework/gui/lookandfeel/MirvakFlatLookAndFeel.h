#pragma once

#include "MirvakLookAndFeel.h"

namespace mirvak
{

/** The flat dark style of the plugin editor: buttons that show a background only under the
    mouse, LED tick boxes, disc-shaped slider knobs on thin tracks, arc rotary sliders. Its
    colour entries replace those of MirvakLookAndFeel where the flat style differs.
*/
class MirvakFlatLookAndFeel : public MirvakLookAndFeel
{
public:
    MirvakFlatLookAndFeel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirvakFlatLookAndFeel)
};

} // namespace mirvak
