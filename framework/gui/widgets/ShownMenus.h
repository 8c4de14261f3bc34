#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** The pop-up menus still showing and the components that opened them, so that an editor can
    close the menus it opened and leave those of another editor in the same host alone: JUCE can
    only dismiss every menu of the process at once. Message thread only.
*/
struct ShownMenus
{
    /** Call right after showing a menu asynchronously: the menu now on top belongs to opener. */
    static void menuShownBy (juce::Component& opener);

    /** True while a menu opened by the component, or by one inside it, is showing. */
    static bool anyOpenedWithin (const juce::Component& component);

    /** Dismisses the showing menus when one of them was opened within the component (only one
        menu tree shows at a time: opening a menu closes the one before). Returns true when it
        dismissed any. */
    static bool dismissThoseOpenedWithin (const juce::Component& component);
};

} // namespace mirvak
