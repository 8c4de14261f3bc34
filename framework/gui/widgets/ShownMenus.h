#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** The pop-up menus showing and the components that opened them, so that an editor can close the
    menus it opened and leave those of another editor in the same host alone: JUCE can only
    dismiss every menu of the process at once. Message thread only, or a thread holding the
    message manager's lock: JUCE's VST3 wrapper on Linux builds and deletes editors on the host's
    thread under that lock before the host's run loop drives JUCE's messages.

    The framework's look and feel reports every menu window it prepares (menuWindowPrepared);
    code that shows a menu says which component opens it with an Opening around the call, and a
    menu opened elsewhere (a text box's own menu, a combo box's list) is taken for the component
    under the mouse or with the keyboard focus.
*/
struct ShownMenus
{
    /** Marks the menus shown while it exists as opened by the given component: made just before
        a menu is shown, let go just after. */
    class Opening
    {
    public:
        explicit Opening (juce::Component& opener);
        ~Opening();

    private:
        friend struct ShownMenus;

        juce::Component& opener;
        Opening* const outer;
        const int modalsBefore;
        bool windowSeen = false;

        JUCE_DECLARE_NON_COPYABLE (Opening)
    };

    /** Called by the look and feel for every menu window it prepares. */
    static void menuWindowPrepared (juce::Component& window);

    /** True while a menu opened by the component, or by one inside it, is showing. */
    static bool anyOpenedWithin (const juce::Component& component);

    /** Dismisses the showing menus when one of them was opened within the component (only one
        menu tree shows at a time: opening a menu closes the one before). Returns true when it
        dismissed any. */
    static bool dismissThoseOpenedWithin (const juce::Component& component);
};

} // namespace mirvak
