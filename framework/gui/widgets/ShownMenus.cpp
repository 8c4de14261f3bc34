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

    ShownMenus::Opening*& currentOpening()
    {
        static ShownMenus::Opening* opening = nullptr;
        return opening;
    }

    /** Forgets menus that are gone or hidden. */
    std::vector<Shown>& liveMenus()
    {
        auto& menus = shownMenus();
        menus.erase (std::remove_if (menus.begin(), menus.end(),
                                     [] (const Shown& m) { return m.window == nullptr || ! m.window->isVisible(); }),
                     menus.end());
        return menus;
    }

    bool isRecorded (const juce::Component* window)
    {
        for (const auto& m : liveMenus())
            if (m.window.getComponent() == window)
                return true;

        return false;
    }
}

ShownMenus::Opening::Opening (juce::Component& openerToUse)
    : opener (openerToUse),
      outer (currentOpening()),
      modalsBefore (juce::ModalComponentManager::getInstance()->getNumModalComponents())
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    currentOpening() = this;
}

ShownMenus::Opening::~Opening()
{
    currentOpening() = outer;

    // A menu drawn by a look and feel that does not report its windows: the modal component it
    // added in front of the others is its window.
    auto& modal = *juce::ModalComponentManager::getInstance();

    if (! windowSeen && modal.getNumModalComponents() > modalsBefore)
        if (auto* window = modal.getModalComponent (0); window != nullptr && ! isRecorded (window))
            liveMenus().push_back ({ window, &opener });
}

void ShownMenus::menuWindowPrepared (juce::Component& window)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    juce::Component* opener = nullptr;

    if (auto* opening = currentOpening())
    {
        opening->windowSeen = true;
        opener = &opening->opener;
    }
    else
    {
        opener = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();

        if (opener == nullptr)
            opener = juce::Component::getCurrentlyFocusedComponent();
    }

    liveMenus().push_back ({ &window, opener });
}

bool ShownMenus::anyOpenedWithin (const juce::Component& component)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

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

    // JUCE's own way also takes every menu window off the look and feel that may be about to go.
    juce::PopupMenu::dismissAllActiveMenus();
    return true;
}

} // namespace mirvak
