/*
 * Presents borrowed buttons as a pop-up grid and reports which one was chosen. show() sizes the
 * buttons, groups them into MultipleButtonMenuItem rows and opens the menu asynchronously; each
 * row takes its buttons as children until it is destroyed. A click reaches buttonClicked(), which
 * passes through setSelected() to the listeners and then dismisses the menu. The showing flag is
 * held from show() to the menu's completion callback, so two menus never compete for the same
 * buttons.
 */
#include "ButtonsPopupMenu.h"
#include "ShownMenus.h"

#include "../core/EditorContext.h"

namespace mirvak
{

// Passing false turns off automatic triggering, so clicks are left to the buttons and the menu
// closes through buttonClicked().
ButtonsPopupMenu::MultipleButtonMenuItem::MultipleButtonMenuItem (const juce::Array<juce::Button*>& rowButtons)
    : juce::PopupMenu::CustomComponent (false)
{
    for (auto* b : rowButtons)
    {
        buttons.add (b);
        addAndMakeVisible (b);
    }
}

ButtonsPopupMenu::MultipleButtonMenuItem::~MultipleButtonMenuItem()
{
    stopTimer();
    setNormalStates();

    // The buttons are not ours: they go back to having no parent.
    for (auto& b : buttons)
        if (auto* button = b.getComponent())
            removeChildComponent (button);
}

void ButtonsPopupMenu::MultipleButtonMenuItem::getIdealSize (int& idealWidth, int& idealHeight)
{
    // The first button stands for the whole row, as show() gives the options one size beforehand:
    // three buttons of 60 by 20 ask for 180 by 20.
    auto* first = buttons.isEmpty() ? nullptr : buttons.getFirst().getComponent();
    idealWidth = first != nullptr ? buttons.size() * first->getWidth() : 0;
    idealHeight = first != nullptr ? first->getHeight() : 0;
}

void ButtonsPopupMenu::MultipleButtonMenuItem::resized()
{
    const int n = buttons.size();

    if (n == 0)
        return;

    const int w = getWidth() / n;

    for (int i = 0; i < n; ++i)
        if (auto* b = buttons[i].getComponent())
            b->setBounds (i * w, 0, w, getHeight());
}

void ButtonsPopupMenu::MultipleButtonMenuItem::setNormalStates()
{
    // A button held down keeps its state, because resetting it would lose the click before the
    // mouse is released.
    for (auto& b : buttons)
        if (auto* button = b.getComponent(); button != nullptr && button->getState() != juce::Button::buttonDown)
            button->setState (juce::Button::buttonNormal);
}

void ButtonsPopupMenu::MultipleButtonMenuItem::paint (juce::Graphics&)
{
    if (! isItemHighlighted())
    {
        stopTimer();
        setNormalStates();
        return;
    }

    // The menu highlights whole items; within a row, the button under the mouse lights up.
    const auto mouse = getMouseXYRelative();
    const int n = buttons.size();

    for (int i = 0; i < n; ++i)
    {
        auto* button = buttons[i].getComponent();

        if (button == nullptr || button->getState() == juce::Button::buttonDown)
            continue;

        // Cell edges lie at i * width / n: for 200 pixels and three buttons they are 0, 66, 133
        // and 200, so x = 133 lights the third.
        const bool under = n > 0 && mouse.x >= i * getWidth() / n && mouse.x < (i + 1) * getWidth() / n;
        button->setState (under ? juce::Button::buttonOver : juce::Button::buttonNormal);
    }

    // The mouse can move between buttons while the same item stays highlighted, so the timer
    // repaints to read its position again.
    if (! isTimerRunning())
        startTimer (40);
}

//==============================================================================
ButtonsPopupMenu::ButtonsPopupMenu (const juce::Array<juce::Button*>& optionButtons, int) : options (optionButtons)
{
    for (auto* b : options)
    {
        b->addListener (this);
        addChildComponent (b);
    }
}

ButtonsPopupMenu::~ButtonsPopupMenu()
{
    for (auto* b : options)
        b->removeListener (this);
}

void ButtonsPopupMenu::show (juce::Component& target, int minimumWidth, int itemHeight)
{
    if (showing || options.isEmpty())
        return;

    // Inside the editor, like its other menus, so that it moves and closes with it; the rows
    // get lower when all of them would not fit the editor's height.
    auto menuOptions = juce::PopupMenu::Options()
                           .withTargetComponent (&target)
                           .withMinimumWidth (minimumWidth)
                           .withMaximumNumColumns (numColumns);
    // Rounds up, so 7 options in 3 columns give (7 + 2) / 3 = 3 rows; the early return for no
    // options keeps the divisor below above zero.
    const int numRows = (options.size() + numColumns - 1) / numColumns;

    if (auto* editor = EditorContext::findFor (target))
    {
        auto& parent = editor->getEditorComponent();
        menuOptions = menuOptions.withParentComponent (&parent);
        const int border = target.getLookAndFeel().getPopupMenuBorderSizeWithOptions (menuOptions);
        // With ten rows, a border of 2 and a parent 300 high, a requested 40 becomes (300 - 4 - 2)
        // / 10 = 29.
        itemHeight = std::max (1, std::min (itemHeight, (parent.getHeight() - 2 * border - 2) / numRows));
    }

    for (auto* b : options)
    {
        b->setSize (target.getWidth(), itemHeight);
        b->setVisible (true);
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (&target.getLookAndFeel());
    int itemId = 1;

    for (int start = 0; start < options.size(); start += numColumns)
    {
        juce::Array<juce::Button*> row;

        for (int i = start; i < std::min (start + numColumns, options.size()); ++i)
            row.add (options[i]);

        // Ids start at 1 because a menu result of 0 means that nothing was picked.
        menu.addCustomItem (itemId++, std::make_unique<MultipleButtonMenuItem> (row), nullptr);
    }

    showing = true;
    // The callback may run after this object is gone, hence the weak reference.
    juce::WeakReference<ButtonsPopupMenu> self (this);
    const ShownMenus::Opening opening (target);
    menu.showMenuAsync (menuOptions.withStandardItemHeight (itemHeight),
                        [self] (int)
                        {
                            if (auto* m = self.get())
                                m->showing = false;
                        });
}

void ButtonsPopupMenu::setSelected (int index, juce::NotificationType notification)
{
    if (! juce::isPositiveAndBelow (index, options.size()))
        return;

    if (index == selected)
    {
        // A button that toggles on clicks may have just switched itself off, so its state is set
        // again without telling the listeners.
        options[index]->setToggleState (true, juce::dontSendNotification);
        return;
    }

    // Stored before the listeners run, so one that selects the same index again ends in the branch
    // above instead of recursing.
    selected = index;

    for (int i = 0; i < options.size(); ++i)
        options[i]->setToggleState (i == index, juce::dontSendNotification);

    if (notification != juce::dontSendNotification)
        listeners.call ([this] (Listener* l) { l->optionChosen (this, selected); });
}

void ButtonsPopupMenu::buttonClicked (juce::Button* button)
{
    const int index = options.indexOf (button);

    if (index < 0)
        return;

    setSelected (index, juce::sendNotificationSync);
    juce::PopupMenu::dismissAllActiveMenus(); // a choice closes the menu
}

} // namespace mirvak
