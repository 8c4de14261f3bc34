#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

/** Mouse events as the window system would deliver them to a window on the desktop, in the
    window's coordinates: times follow the clock and never repeat (JUCE takes two events at the
    same time for one), and the buttons held are JUCE's current modifiers, where JUCE looks for
    them (Alt-clicks, drags). */
class SyntheticMouse
{
public:
    void send (juce::Component& window, juce::Point<float> position, juce::ModifierKeys mods = {})
    {
        time = std::max (time + 20, juce::Time::currentTimeMillis());
        juce::ModifierKeys::currentModifiers = mods;
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                            juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation, time);
    }

    /** Lets time pass between two events (so that they are not read as a double click). */
    void advance (juce::int64 milliseconds) { time += milliseconds; }

    static juce::Point<float> centreOf (juce::Component& window, juce::Component& c)
    {
        return window.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

private:
    juce::int64 time = juce::Time::currentTimeMillis();
};
