#pragma once

#include "MirvakFlatLookAndFeel.h"

namespace mirvak
{

/** The flat style adapted to the framework windows, the change-log overlay and the pop-up windows
    of the header and footer: light backgrounds, dark text. Each editor owns one.
*/
class PluginWindowsLookAndFeel : public MirvakFlatLookAndFeel
{
public:
    PluginWindowsLookAndFeel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindowsLookAndFeel)
};

} // namespace mirvak
