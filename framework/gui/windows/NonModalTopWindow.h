#pragma once

#include "../../base/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** The window of every framework dialog. It lives inside the plugin editor as a child component
    (a host's window holds the editor, so a dialog there moves and closes with it), has a 20-pixel
    title bar with only a close button, closes on Escape and centres itself on a chosen component
    when shown. With an owner, showing it disables the owner's other children (except the
    "dialogWorkaroundTb" child) until it is hidden. With keepOnTop it stays in front of its
    siblings and, where the platform tells, hides while the host is in the background.

    The content is not owned: the creator keeps it alive for as long as the window.
*/
class NonModalTopWindow : public juce::DialogWindow,
                          private juce::Timer
{
public:
    /** Told after the window was closed with its close button or Escape. */
    class CloseListener
    {
    public:
        virtual ~CloseListener() = default;
        virtual void nonModalWindowClosed (NonModalTopWindow* window) = 0;
    };

    /** A fully transparent backgroundColour stands for the look and feel's window colour
        (ResizableWindow::backgroundColourId): a see-through window over the editor would be
        unreadable. */
    NonModalTopWindow (const juce::String& title, juce::Colour backgroundColour, juce::Component* content,
                       juce::Component* centreAround, bool resizeToFitContent, bool keepOnTop, juce::Component* owner);
    ~NonModalTopWindow() override;

    /** Shows or hides the window, with the owner's children disabled while it shows. */
    virtual void setWindowVisible (bool shouldBeVisible);

    /** Whether the window was last asked to show (it may be hidden meanwhile by keepOnTop). */
    bool isWindowWanted() const noexcept { return wantVisible; }

    /** Pixels added around the content, inside the window's own border. */
    void setContentMargins (int left, int top, int right, int bottom);

    void addCloseListener (CloseListener* l) { closeListeners.add (l); }
    void removeCloseListener (CloseListener* l) { closeListeners.remove (l); }

    void closeButtonPressed() override;
    bool escapeKeyPressed() override;
    juce::BorderSize<int> getContentComponentBorder() override;

    static constexpr int titleBarHeight = 20;

private:
    void timerCallback() override;
    void enableOwnerChildren (bool windowShown);
    void centreOnComponent (juce::Component& target);

    juce::Component::SafePointer<juce::Component> content, owner, centreAround;
    juce::Array<juce::Component::SafePointer<juce::Component>> disabledByThis; // given back when the window hides
    juce::BorderSize<int> contentMargins;
    ListenerArray<CloseListener> closeListeners;
    const bool resizeToFitContent;
    const bool keepOnTop;
    bool wantVisible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NonModalTopWindow)
};

} // namespace mirvak
