#pragma once

#include "PluginWindowsLookAndFeel.h"

namespace mirvak
{

/** The windows style for the tabs of the About, Preferences and Tips window: a two-tone window
    (darker upper half) and tabs that sit edge to edge, framed above and below the bar by
    hairlines. Each editor owns one.
*/
class AboutAndPrefsLookAndFeel : public PluginWindowsLookAndFeel
{
public:
    AboutAndPrefsLookAndFeel();

    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;

    int getTabButtonOverlap (int tabDepth) override;

    /** The flat tab without its left hairline: neighbours share one line. */
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutAndPrefsLookAndFeel)
};

} // namespace mirvak
