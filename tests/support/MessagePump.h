#pragma once

#include "tools/common/DispatchNextMessage.h"

#include <juce_events/juce_events.h>

/** Runs the message thread's work from a test: posted messages, asynchronous updates, timers. */
namespace messagepump
{
    /** Dispatches every message already waiting, without waiting for more. */
    inline void drain()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    /** Dispatches messages (timers included) until the condition holds or the deadline passes;
        returns whether it held. Waits only as long as needed, so tests stay fast and never rely
        on a fixed delay being long enough. */
    template <typename Condition>
    bool until (Condition&& condition, int timeoutMilliseconds = 5000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return condition();

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }
}
