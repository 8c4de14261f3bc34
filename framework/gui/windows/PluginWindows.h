#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PluginEditor;
class PluginProcessor;
class PluginWindowsLookAndFeel;
class AboutAndPrefsLookAndFeel;

/** The editor's framework windows (save preset, presets browser, freezer, the MIDI preset windows
    and About), made once, hidden, with the editor and shown inside it on demand. Their bounds
    follow every resize of the editor.

    So far it holds their place in the editor's life; the windows come with the presets work.
*/
class PluginWindows
{
public:
    PluginWindows (PluginEditor& editor, PluginProcessor& processor, PluginWindowsLookAndFeel& windowsLookAndFeel,
                   AboutAndPrefsLookAndFeel& aboutLookAndFeel);
    ~PluginWindows();

    /** Fits every window to the editor's new size. */
    void updateBounds();

    /** Hides every window (the editor is closing). */
    void closeAll();

private:
    PluginEditor& editor;
    PluginProcessor& processor;
    PluginWindowsLookAndFeel& windowsLookAndFeel;
    AboutAndPrefsLookAndFeel& aboutLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (PluginWindows)
};

} // namespace mirvak
