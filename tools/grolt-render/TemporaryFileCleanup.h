#pragma once

#include <juce_core/juce_core.h>

/** Removes the temporary file being written when grolt-render is ended by SIGINT, SIGTERM or
    SIGHUP, so a stopped run leaves nothing behind (it may be gigabytes).

    The handler does only async-signal-safe work: it unlinks the path stored beforehand, puts back
    the signal's default action and raises the signal again, so the process still ends as the
    sender asked. One file at a time, the one a Scope names; a signal the process ignores (nohup)
    stays ignored.
*/
class TemporaryFileCleanup
{
public:
    /** Installs the handlers; call after JUCE's initialiser, which sets its own for SIGINT. */
    static void installSignalHandlers();

    /** While it lives, a signal removes its file. */
    class Scope
    {
    public:
        explicit Scope (const juce::File& file);
        ~Scope();

        JUCE_DECLARE_NON_COPYABLE (Scope)
    };
};
