/*
 * Shows one main button that looks like the currently selected option and opens a popup menu of
 * the option buttons when clicked. A choice in the menu comes back through optionChosen() to
 * setSelectedIndex(), which copies the option's look to the main button, updates the menu and then
 * tells the listeners. The kind of the main button is fixed at construction from the first option,
 * and copyLookOf() branches on that kind. Colours set on the list are passed on to the main button
 * and the options by colourChanged().
 */
#include "ButtonsDropDownList.h"
#include "FilledPathButton.h"

namespace mirvak
{

namespace
{
    std::unique_ptr<juce::Drawable> copyOf (const juce::Drawable* d)
    {
        return d != nullptr ? d->createCopy() : nullptr;
    }
}

ButtonsDropDownList::ButtonsDropDownList (const juce::Array<juce::Button*>& optionButtons, const juce::String& name)
    : juce::Component (name), popupMenu (optionButtons), options (optionButtons)
{
    popupMenu.addListener (this);
    auto* first = options.getFirst();

    // The main button is of the first option's kind.
    if (auto* drawable = dynamic_cast<juce::DrawableButton*> (first))
    {
        mainButton = std::make_unique<juce::DrawableButton> (drawable->getName(), drawable->getStyle());

        for (auto* o : options)
        {
            // Each option adds one entry to all four arrays, null images included, so that an
            // option's index also finds its images and style. An option of another kind gets nulls
            // and ImageFitted as placeholders.
            auto* d = dynamic_cast<juce::DrawableButton*> (o);
            normalImages.add (d != nullptr ? copyOf (d->getNormalImage()).release() : nullptr);
            overImages.add (d != nullptr ? copyOf (d->getOverImage()).release() : nullptr);
            downImages.add (d != nullptr ? copyOf (d->getDownImage()).release() : nullptr);
            styles.add (d != nullptr ? d->getStyle() : juce::DrawableButton::ImageFitted);
        }
    }
    else if (auto* path = dynamic_cast<FilledPathButton*> (first))
    {
        mainButton = std::make_unique<FilledPathButton> (path->getName(), path->getNormalPath(), path->getOverPath(),
                                                         path->getDownPath());
    }
    else
    {
        // An empty option list also ends up here, since getFirst() then gives null and both casts
        // fail; the button takes the list's own name.
        mainButton = std::make_unique<juce::TextButton> (first != nullptr ? first->getName() : name);
    }

    mainButton->setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (*mainButton);
    mainButton->addListener (this);
    // Nothing has triggered a colour change yet, so the first hand-over of colours is made by
    // hand; it needs mainButton to exist.
    colourChanged();
}

ButtonsDropDownList::~ButtonsDropDownList()
{
    mainButton->removeListener (this);
    popupMenu.removeListener (this);
}

const juce::Array<int>& ButtonsDropDownList::getPropagatedColourIds()
{
    static const juce::Array<int> ids {
        juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId, juce::TextButton::textColourOffId,
        juce::TextButton::textColourOnId, juce::DrawableButton::textColourId, juce::DrawableButton::textColourOnId,
        juce::DrawableButton::backgroundColourId, juce::DrawableButton::backgroundOnColourId,
        FilledPathButton::backgroundDownColourId, FilledPathButton::backgroundNormalColourId,
        FilledPathButton::backgroundOverColourId, FilledPathButton::pathOnColourId, FilledPathButton::pathNormalColourId,
        FilledPathButton::pathOverColourId
    };
    return ids;
}

void ButtonsDropDownList::resized()
{
    mainButton->setBounds (getLocalBounds());
}

void ButtonsDropDownList::colourChanged()
{
    auto setOptionsColour = [this] (int id, juce::Colour colour)
    {
        // An option that already resolves to the colour is left alone, which avoids a needless
        // override and another colourChanged() on it.
        for (auto* o : options)
            if (o->findColour (id) != colour)
                o->setColour (id, colour);
    };

    for (const int id : getPropagatedColourIds())
    {
        const auto colour = findColour (id);
        mainButton->setColour (id, colour);

        // The options' two text colours are left out here because they come from the popup menu's
        // colours after the loop.
        if (id != juce::TextButton::textColourOffId && id != juce::TextButton::textColourOnId)
            setOptionsColour (id, colour);
    }

    // The options' text takes the colours of the list's menus, not those of the buttons beside
    // it: on the menu's background, the text of the panel's buttons could hardly be read.
    setOptionsColour (juce::TextButton::textColourOffId, findColour (juce::PopupMenu::textColourId, true));
    setOptionsColour (juce::TextButton::textColourOnId, findColour (juce::PopupMenu::highlightedTextColourId, true));

    // These two must follow the loop, which has just given the main button the general colours for
    // the same ids.
    mainButton->setColour (juce::TextButton::textColourOffId, findColour (mainTextColourId));
    mainButton->setColour (juce::TextButton::buttonColourId, findColour (mainButtonColourId));
    repaint();
}

void ButtonsDropDownList::buttonClicked (juce::Button* button)
{
    if (button == mainButton.get())
        popupMenu.show (*this, getWidth(), getHeight());
}

void ButtonsDropDownList::optionChosen (ButtonsPopupMenu*, int index)
{
    setSelectedIndex (index, juce::sendNotificationSync);
}

void ButtonsDropDownList::setSelectedIndex (int index, juce::NotificationType notification)
{
    // Choosing the current option again does nothing and notifies nobody. The range check also
    // guarantees copyLookOf() a valid index: with 3 options, -1 and 3 are both turned away.
    if (index == selectedIndex || ! juce::isPositiveAndBelow (index, options.size()))
        return;

    selectedIndex = index;

    copyLookOf (index);

    popupMenu.setSelected (index, juce::dontSendNotification);

    // The selection, the main button and the menu are already up to date here, so a listener that
    // queries the list sees the new state. Listeners are called before this method returns,
    // whichever sending type was passed.
    if (notification != juce::dontSendNotification)
        listeners.call ([this] (Listener* l) { l->selectionChanged (this, selectedIndex); });
}

void ButtonsDropDownList::copyLookOf (int index)
{
    auto* option = options[index];

    if (auto* drawable = dynamic_cast<juce::DrawableButton*> (mainButton.get()))
    {
        // DrawableButton makes its own copies of the images, so the arrays keep theirs for the
        // next time this option is chosen.
        drawable->setImages (normalImages[index], overImages[index], downImages[index]);
        drawable->setButtonStyle (styles[index]);
    }
    else if (auto* path = dynamic_cast<FilledPathButton*> (mainButton.get()))
    {
        // An option that is not a FilledPathButton leaves the main button with the paths and
        // insets it had.
        if (auto* from = dynamic_cast<FilledPathButton*> (option))
        {
            path->setPaths (from->getNormalPath(), from->getOverPath(), from->getDownPath());
            path->setInsets (from->getLeftInset(), from->getTopInset(), from->getRightInset(), from->getBottomInset());
        }
    }
    else
    {
        mainButton->setButtonText (option->getButtonText());
    }

    mainButton->repaint();
}

} // namespace mirvak
