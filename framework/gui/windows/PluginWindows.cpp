/*
 * Binds the four objects given to the constructor by reference and owns none of them, so each must
 * outlive this one; no window is made or shown here.
 */
#include "PluginWindows.h"

namespace mirvak
{

PluginWindows::PluginWindows (PluginEditor& editorToUse, PluginProcessor& processorToUse,
                              PluginWindowsLookAndFeel& windowsLookAndFeelToUse, AboutAndPrefsLookAndFeel& aboutLookAndFeelToUse)
    : editor (editorToUse), processor (processorToUse), windowsLookAndFeel (windowsLookAndFeelToUse),
      aboutLookAndFeel (aboutLookAndFeelToUse)
{
    juce::ignoreUnused (editor, processor, windowsLookAndFeel, aboutLookAndFeel);
}

PluginWindows::~PluginWindows() = default;

void PluginWindows::updateBounds() {}

void PluginWindows::closeAll() {}

} // namespace mirvak
