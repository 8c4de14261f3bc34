/*
 * Shows a text bubble beside its owner once a delay has run out. The timer first makes the bubble
 * visible, which sets the showing flag and refreshes the font, and then positions it through
 * showAt. That order matters because getContentSize reports an empty size until the flag is set.
 */
#include "PopupBubbleComponent.h"

namespace mirvak
{

PopupBubbleComponent::PopupBubbleComponent (juce::Component& ownerToUse)
    : owner (&ownerToUse)
{
    setAlwaysOnTop (true);

    if (dynamic_cast<MirvakLookAndFeelMethods*> (&ownerToUse.getLookAndFeel()) != nullptr)
        setLookAndFeel (&ownerToUse.getLookAndFeel());

    takeFontFromLookAndFeel();
}

PopupBubbleComponent::~PopupBubbleComponent()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void PopupBubbleComponent::takeFontFromLookAndFeel()
{
    if (auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
    {
        // Once the owner is deleted the pointer reads null, and the previous font and placement
        // stay in use.
        if (auto* o = owner.getComponent())
        {
            font = methods->getBubbleFont (*this, *o);
            setAllowedPlacement (methods->getBubblePlacements (*this, *o));
        }
    }
}

void PopupBubbleComponent::lookAndFeelChanged()
{
    takeFontFromLookAndFeel();
    repaint();
}

void PopupBubbleComponent::visibilityChanged()
{
    showing = isVisible();

    if (showing)
        takeFontFromLookAndFeel();
}

void PopupBubbleComponent::startHoverDelay()
{
    hoverBubble = true;
    // Calling this again before the timer fires restarts the full delay.
    startTimer (hoverDelayMs);
}

void PopupBubbleComponent::showAt (juce::Component& target, const juce::String& newText)
{
    text = newText;
    setPosition (&target, 10, 10);
    repaint();
}

void PopupBubbleComponent::timerCallback()
{
    stopTimer();
    setVisible (hoverBubble);

    // Shows the text already stored by showAt; with the owner gone, nothing is positioned.
    if (auto* o = owner.getComponent())
        showAt (*o, text);
}

void PopupBubbleComponent::getContentSize (int& width, int& height)
{
    if (! showing)
    {
        width = height = 0;
        return;
    }

    // Rounding up avoids cutting the text, and the 18 extra pixels are shared by both sides: a
    // text 40.3 wide gives 41 + 18 = 59. A font height of 14 gives 22.
    width = (int) std::ceil (font.getStringWidthFloat (text)) + 18;
    height = (int) (font.getHeight() * 1.6f);
}

void PopupBubbleComponent::paintContent (juce::Graphics& g, int width, int height)
{
    if (! showing)
        return;

    // The text colour is the owner's (looked up through its parents), not the bubble's.
    auto* o = owner.getComponent();
    g.setColour (o != nullptr ? o->findColour (juce::TooltipWindow::textColourId, true) : juce::Colours::lightgrey);
    g.setFont (font);
    g.drawText (text, 0, 0, width, height, juce::Justification::centred, false);
}

} // namespace mirvak
