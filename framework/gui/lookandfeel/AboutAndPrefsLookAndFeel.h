#pragma once

#include "PluginWindowsLookAndFeel.h"

namespace mirvak
{

/** The windows style for the tabs of the About, Preferences and Tips window. Each editor owns one. */
class AboutAndPrefsLookAndFeel : public PluginWindowsLookAndFeel
{
public:
    AboutAndPrefsLookAndFeel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutAndPrefsLookAndFeel)
};

} // namespace mirvak
