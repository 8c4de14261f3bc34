#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PluginProcessor;
class PluginWidget;

/** What the parts of an editor ask of the editor they sit in: its processor, its component (the
    parent of menus and windows, whose size fonts follow), its 40 ms tick, the widget list and
    MIDI-learn mode, the framework windows and the update-check switch. PluginEditor implements
    it; the bars, panels, widgets and look and feels below the editor see the editor only through
    it, so none of them depends on the editor frame, and a plugin's panels are handed it.
*/
class EditorContext
{
public:
    /** Work a panel does at every 40 ms tick of the editor, on the message thread. The panels
        share the editor's timer rather than running their own: an idle editor wakes its host's
        message loop once per tick, not once per panel. */
    class TickListener
    {
    public:
        virtual ~TickListener() = default;
        virtual void editorTick() = 0;
    };

    /** The framework windows a part may open (About has its own call, with its tab). */
    enum class Window
    {
        savePreset,
        presetsBrowser,
        freezer,
        saveMidiPreset,
        midiPresetsBrowser
    };

    /** The zero-size child that framework windows leave enabled while they disable the others. */
    static constexpr const char* dialogWorkaroundName = "dialogWorkaroundTb";

    virtual ~EditorContext() = default;

    /** The editor a component lies inside, or nullptr. */
    static EditorContext* findFor (const juce::Component& component)
    {
        return component.findParentComponentOfClass<EditorContext>();
    }

    virtual juce::Component& getEditorComponent() noexcept = 0;
    virtual PluginProcessor& getPluginProcessor() const noexcept = 0;

    /** Panels that follow their parameters at every tick (they unregister when destroyed). */
    virtual void addTickListener (TickListener* listener) = 0;
    virtual void removeTickListener (TickListener* listener) = 0;

    /** Registers a parameter widget (once, by the panel that built it). */
    virtual void addWidget (PluginWidget* widget) = 0;

    /** Switches all registered widgets into or out of MIDI-learn mode (disabling them while it
        lasts). */
    virtual void setMidiLearnActive (bool active) = 0;

    /** True between setMidiLearnActive (true) and (false): panels leave enablement alone then. */
    virtual bool isMidiLearnActive() const noexcept = 0;

    /** Shows a framework window (nothing when the editor has none of that kind). */
    virtual void showWindow (Window window) = 0;

    /** Shows the About window at the given tab (the first one when there is no such tab) and
        hides the other windows. */
    virtual void showAboutWindow (int tabIndex) = 0;

    /** The "check for new versions when the editor opens" switch, kept in the settings. */
    virtual bool getCheckVersionOnStartup() const noexcept = 0;
    virtual void setCheckVersionOnStartup (bool shouldCheck) = 0;
};

} // namespace mirvak
