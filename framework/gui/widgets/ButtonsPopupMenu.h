#pragma once

#include "../../base/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A pop-up menu whose items are rows of buttons (a grid of choices, such as musical periods).
    The buttons belong to whoever made them; the menu shows them in rows of `columns` and tells its
    listeners which one was chosen.
*/
class ButtonsPopupMenu : public juce::Component,
                         public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void optionChosen (ButtonsPopupMenu* menu, int index) = 0;
    };

    /** One row of option buttons as a single menu item; the button under the mouse lights up. */
    class MultipleButtonMenuItem : public juce::PopupMenu::CustomComponent,
                                   private juce::Timer
    {
    public:
        explicit MultipleButtonMenuItem (const juce::Array<juce::Button*>& rowButtons);
        ~MultipleButtonMenuItem() override;

        void getIdealSize (int& idealWidth, int& idealHeight) override;
        void resized() override;
        void paint (juce::Graphics&) override;

    private:
        void timerCallback() override { repaint(); }
        void setNormalStates();

        juce::Array<juce::Component::SafePointer<juce::Button>> buttons;
    };

    ButtonsPopupMenu (const juce::Array<juce::Button*>& optionButtons, int unused = 0);
    ~ButtonsPopupMenu() override;

    /** Shows the menu below the target (once; a second call while it shows does nothing). */
    void show (juce::Component& target, int minimumWidth, int itemHeight);
    bool isShowingMenu() const noexcept { return showing; }

    /** Selects an option (its button on, the others off); notifies only when it changed. */
    void setSelected (int index, juce::NotificationType notification);
    int getNumColumns() const noexcept { return numColumns; }
    const juce::Array<juce::Button*>& getOptions() const noexcept { return options; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void buttonClicked (juce::Button*) override;

private:
    juce::Array<juce::Button*> options;
    ListenerArray<Listener> listeners;
    int selected = -1;
    int numColumns = 3;
    bool showing = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ButtonsPopupMenu)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonsPopupMenu)
};

} // namespace mirvak
