#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PluginEditor;
class PluginProcessor;

/** The bar below the plugin's panel: the tooltip line, the MIDI switch and channel, MIDI learn
    and the MIDI presets, the freezer and the preferences. The editor owns it, gives it the header
    look and feel and its place in the layout.

    So far it holds its place in the frame; its controls come with the footer work.
*/
class PluginFooterComponent : public juce::Component
{
public:
    PluginFooterComponent (PluginEditor& editor, PluginProcessor& processor);
    ~PluginFooterComponent() override;

    void paint (juce::Graphics&) override;

    /** Closes its menus and pop-up windows (the editor is closing or moving). */
    void closePopups();

private:
    PluginEditor& editor;
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginFooterComponent)
};

} // namespace mirvak
