#include "ShownMenus.h"

#include <vector>

namespace mirvak
{

namespace
{
    struct Shown
    {
        juce::Component::SafePointer<juce::Component> window, opener;
    };

    std::vector<Shown>& shownMenus()
    {
        static std::vector<Shown> menus;
        return menus;
    }

    /** Forgets menus that are gone or no longer showing. */
    std::vector<Shown>& liveMenus()
    {
        auto& menus = shownMenus();
        menus.erase (std::remove_if (menus.begin(), menus.end(),
                                     [] (const Shown& m)
                                     { return m.window == nullptr || ! m.window->isCurrentlyModal (false); }),
                     menus.end());
        return menus;
    }
}

void ShownMenus::menuShownBy (juce::Component& opener)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // showMenuAsync puts the new menu's window in front of every other modal component.
    if (auto* window = juce::ModalComponentManager::getInstance()->getModalComponent (0))
        liveMenus().push_back ({ window, &opener });
}

bool ShownMenus::anyOpenedWithin (const juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_THREAD

    for (const auto& m : liveMenus())
        if (auto* opener = m.opener.getComponent())
            if (opener == &component || component.isParentOf (opener))
                return true;

    return false;
}

bool ShownMenus::dismissThoseOpenedWithin (const juce::Component& component)
{
    if (! anyOpenedWithin (component))
        return false;

    // JUCE's own way also takes every menu window off the look and feel that is about to go.
    juce::PopupMenu::dismissAllActiveMenus();
    return true;
}

} // namespace mirvak
