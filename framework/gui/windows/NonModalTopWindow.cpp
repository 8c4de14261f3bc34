#include "NonModalTopWindow.h"

#include "../core/EditorContext.h"
#include "../core/PluginMoveDetector.h"

namespace mirvak
{

namespace
{
    constexpr int keepOnTopIntervalMs = 61;
}

NonModalTopWindow::NonModalTopWindow (const juce::String& title, juce::Colour backgroundColour,
                                      juce::Component* contentToShow, juce::Component* centreAroundComponent,
                                      bool shouldResizeToFitContent, bool shouldKeepOnTop, juce::Component* ownerComponent)
    // Never on the desktop: a host owns the editor's window, and a dialog of its own would outlive
    // or hide behind it. Escape is handled by escapeKeyPressed, not by a shortcut on the close
    // button, which would listen to keys on the whole editor.
    : juce::DialogWindow (title, backgroundColour, false, false),
      content (contentToShow),
      owner (ownerComponent),
      centreAround (centreAroundComponent),
      resizeToFitContent (shouldResizeToFitContent),
      keepOnTop (shouldKeepOnTop)
{
    setDropShadowEnabled (false);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (titleBarHeight);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);

    if (backgroundColour.isTransparent())
    {
        removeColour (juce::ResizableWindow::backgroundColourId);
        setOpaque (false); // the window look and feels round the corners
    }

    if (contentToShow != nullptr)
        setContentNonOwned (contentToShow, resizeToFitContent);

    if (keepOnTop)
        startTimer (keepOnTopIntervalMs);
}

NonModalTopWindow::~NonModalTopWindow()
{
    stopTimer();

    // Destroyed while shown: the owner's children must not stay disabled.
    if (wantVisible || isVisible())
        enableOwnerChildren (false);

    clearContentComponent();
}

//==============================================================================
void NonModalTopWindow::setWindowVisible (bool shouldBeVisible)
{
    if (shouldBeVisible)
    {
        if (! isVisible() || ! wantVisible)
        {
            if (keepOnTop)
                setAlwaysOnTop (true);

            if (auto* target = centreAround.getComponent())
                centreOnComponent (*target);

            enableOwnerChildren (true);
            toFront (false);
            wantVisible = true;
            setVisible (true);
        }

        if (isShowing())
            grabKeyboardFocus();

        return;
    }

    if (! isVisible() && ! wantVisible)
        return;

    if (keepOnTop)
        setAlwaysOnTop (false);

    wantVisible = false;
    setVisible (false);
    enableOwnerChildren (false);
}

void NonModalTopWindow::setContentMargins (int left, int top, int right, int bottom)
{
    contentMargins = juce::BorderSize<int> (top, left, bottom, right);

    // Either the window grows around its content or the content shrinks inside the window.
    if (auto* c = getContentComponent(); c != nullptr && resizeToFitContent)
        childBoundsChanged (c);
    else
        resized();
}

juce::BorderSize<int> NonModalTopWindow::getContentComponentBorder()
{
    return juce::DialogWindow::getContentComponentBorder().addedTo (contentMargins);
}

void NonModalTopWindow::closeButtonPressed()
{
    juce::Component::SafePointer<NonModalTopWindow> self (this);
    setWindowVisible (false);

    if (self != nullptr)
        closeListeners.call ([this] (CloseListener* l) { l->nonModalWindowClosed (this); });
}

bool NonModalTopWindow::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

//==============================================================================
void NonModalTopWindow::timerCallback()
{
    // A keep-on-top window would float over whatever the user switched to.
    if (! wantVisible)
        return;

    const bool shouldShow = PluginMoveDetector::isHostInForeground();

    if (isVisible() != shouldShow)
        setVisible (shouldShow);
}

void NonModalTopWindow::centreOnComponent (juce::Component& target)
{
    const auto targetCentre = target.getLocalBounds().getCentre();

    if (auto* parent = getParentComponent())
        setBounds (getBounds().withCentre (parent->getLocalPoint (&target, targetCentre)));
    else
        setBounds (getBounds().withCentre (target.localPointToGlobal (targetCentre)));
}

void NonModalTopWindow::enableOwnerChildren (bool windowShown)
{
    auto* ownerComponent = owner.getComponent();

    if (! windowShown)
    {
        // Only what this window disabled: a child disabled for another reason (the change-log
        // overlay, another dialog) stays as it was.
        for (auto& c : disabledByThis)
            if (c != nullptr)
                c->setEnabled (true);

        disabledByThis.clear();
        return;
    }

    if (ownerComponent == nullptr)
        return;

    auto disable = [this] (juce::Component& c)
    {
        if (! c.isEnabled())
            return;

        c.setEnabled (false);
        disabledByThis.addIfNotAlreadyThere (&c);
    };

    if (! ownerComponent->isParentOf (this))
    {
        disable (*ownerComponent);
        return;
    }

    for (auto* child : ownerComponent->getChildren())
    {
        if (child == this || child->isParentOf (this))
        {
            if (! child->isEnabled())
            {
                child->setEnabled (true);
                child->repaint();
            }
        }
        else if (child->getName() != EditorContext::dialogWorkaroundName)
        {
            disable (*child);
        }
    }
}

} // namespace mirvak
