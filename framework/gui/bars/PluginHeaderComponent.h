#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PluginEditor;
class PluginProcessor;

/** The bar above the plugin's panel: the current preset and its modified mark, stepping through
    presets, the presets and clipboard menus, undo and redo, and the A/B comparison. The editor
    owns it, gives it the header look and feel and its place in the layout.

    So far it holds its place in the frame; its controls come with the header work.
*/
class PluginHeaderComponent : public juce::Component
{
public:
    PluginHeaderComponent (PluginEditor& editor, PluginProcessor& processor);
    ~PluginHeaderComponent() override;

    void paint (juce::Graphics&) override;

    /** Closes its menus and pop-up windows (the editor is closing or moving). */
    void closePopups();

private:
    PluginEditor& editor;
    PluginProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeaderComponent)
};

} // namespace mirvak
