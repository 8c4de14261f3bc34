#pragma once

#include "ButtonsPopupMenu.h"

namespace mirvak
{

/** A drop-down choice whose options are buttons: the main button shows the chosen option's look
    and opens a ButtonsPopupMenu of all options in rows. The option buttons belong to whoever made
    them and must outlive the list.
*/
class ButtonsDropDownList : public juce::Component,
                            public juce::Button::Listener,
                            public ButtonsPopupMenu::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void selectionChanged (ButtonsDropDownList* list, int index) = 0;
    };

    enum ColourIds
    {
        mainButtonColourId = 0x0ae02310, ///< the main button's background (TextButton::buttonColourId)
        mainTextColourId = 0x0ae0a910    ///< the main button's text (TextButton::textColourOffId)
    };

    ButtonsDropDownList (const juce::Array<juce::Button*>& optionButtons, const juce::String& name);
    ~ButtonsDropDownList() override;

    void setSelectedIndex (int index, juce::NotificationType notification);

    juce::Button& getMainButton() noexcept { return *mainButton; }
    ButtonsPopupMenu& getPopupMenu() noexcept { return popupMenu; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void resized() override;
    void colourChanged() override;
    void buttonClicked (juce::Button*) override;
    void optionChosen (ButtonsPopupMenu*, int index) override;

    /** The button colour ids the list passes on to its buttons; the options' two text colours
        are the list's menu colours instead (PopupMenu::textColourId, highlightedTextColourId). */
    static const juce::Array<int>& getPropagatedColourIds();

private:
    void copyLookOf (int index);

    ListenerArray<Listener> listeners;
    ButtonsPopupMenu popupMenu;
    std::unique_ptr<juce::Button> mainButton;
    juce::Array<juce::Button*> options;
    juce::OwnedArray<juce::Drawable> normalImages, overImages, downImages; // copies, for drawable options
    juce::Array<juce::DrawableButton::ButtonStyle> styles;
    int selectedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonsDropDownList)
};

} // namespace mirvak
