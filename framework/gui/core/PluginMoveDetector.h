#pragma once

#include "../../base/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** Watches an editor's window: its position on the screen, whether the host process is in the
    foreground, and whether the display it sits on asks for hi-res drawing. Menus and pop-ups close
    when the window moves or the host loses the foreground; the look and feels follow the hi-res
    state. The editor polls it at each of its 40 ms ticks, so an open editor wakes its host's
    message loop for one timer only.
*/
class PluginMoveDetector
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void pluginMoved() {}
        virtual void pluginForegroundChanged (bool /*lostForeground*/) {}
        virtual void pluginHiResChanged (bool /*hiRes*/) {}
    };

    /** Computes the current state at once. */
    explicit PluginMoveDetector (juce::Component& editor);

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    bool isHiRes() const noexcept { return hiRes; }

    /** One look at the window; the editor calls it at every tick. */
    void poll();

    /** True when the display holding the centre of the component's screen bounds has a scale of
        2, 4, ... (1.5 and 3 do not count). Hosts pass their scale to plugins on Linux, so the
        component's own scale factor is part of it. */
    static bool computeHiRes (juce::Component& component);

    /** Whether the host process is in the foreground. On Linux a plugin window embedded in a host
        rarely receives the focus events this would need, so the host counts as always in front. */
    static bool isHostInForeground();

private:
    juce::Component::SafePointer<juce::Component> editor;
    juce::Component::SafePointer<juce::Component> topLevel;
    ListenerArray<Listener> listeners;
    juce::Point<int> position;
    bool foreground = true;
    bool hiRes = false;

    JUCE_DECLARE_NON_COPYABLE (PluginMoveDetector)
};

} // namespace mirvak
