#pragma once

#include "DispatchNextMessage.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Lets a hosted plugin editor settle before the host deletes it.

    JUCE's hosting of a plugin window on Linux answers X's resize notices with callbacks that do
    not check that the window still exists, and a resize goes back and forth between the host's
    window and the plugin's (which keeps its own aspect ratio) before both agree. Deleting the
    editor while one such callback is queued makes it run on freed memory. So the message loop
    runs until the editor's size has held for quietMs and no message is waiting, at least minMs in
    all, at most maxMs.
*/
inline void settleHostedEditor (juce::Component& editor, int quietMs = 150, int minMs = 200, int maxMs = 3000)
{
    const auto start = juce::Time::getMillisecondCounter();
    auto lastChange = start;
    auto bounds = editor.getBounds();

    for (;;)
    {
        // Only a call that found nothing to do says the queue is empty: the X notice handled by
        // the call before may just have queued one of those callbacks.
        const bool idle = ! juce::dispatchNextMessageOnSystemQueue (true);

        if (idle)
            juce::Thread::sleep (1);

        const auto now = juce::Time::getMillisecondCounter();

        if (editor.getBounds() != bounds)
        {
            bounds = editor.getBounds();
            lastChange = now;
        }

        if (now - start >= (juce::uint32) maxMs
            || (idle && now - start >= (juce::uint32) minMs && now - lastChange >= (juce::uint32) quietMs))
            return;
    }
}
