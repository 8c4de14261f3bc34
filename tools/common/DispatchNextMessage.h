#pragma once

namespace juce
{
    /** JUCE's own message pump on Linux (defined in juce_events, not declared in its headers):
        runs one message, timer or X event. Programs that drive the message loop themselves (tests,
        tools, benchmarks) use it; modal loops are off in this build. */
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
