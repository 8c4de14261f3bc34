#include "TemporaryFileCleanup.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#if JUCE_WINDOWS

#include <cwchar>
#include <io.h>

// Windows delivers Ctrl+C and Ctrl+Break to C signal handlers (on a thread of their own) and has
// no sigaction; the path is kept in UTF-16, as the system's own file names are.
namespace
{
    constexpr std::size_t maxPath = 32767;
    wchar_t pendingPath[maxPath + 1] = {};
    volatile std::sig_atomic_t armed = 0;

    constexpr int handledSignals[] = { SIGINT, SIGTERM, SIGBREAK };

    extern "C" void removeTemporaryFileAndReraise (int sig);

    extern "C" void removeTemporaryFileAndReraise (int sig)
    {
        if (armed != 0)
            _wunlink (pendingPath);

        signal (sig, SIG_DFL);
        raise (sig);
    }
}

void TemporaryFileCleanup::installSignalHandlers()
{
    for (const int sig : handledSignals)
        if (signal (sig, removeTemporaryFileAndReraise) == SIG_IGN)
            signal (sig, SIG_IGN);
}

TemporaryFileCleanup::Scope::Scope (const juce::File& file)
{
    const auto path = file.getFullPathName();
    const auto* wide = path.toWideCharPointer();
    const auto length = std::wcslen (wide);

    if (length > maxPath)
        return;

    armed = 0;
    std::atomic_signal_fence (std::memory_order_seq_cst);
    std::wmemcpy (pendingPath, wide, length + 1);
    std::atomic_signal_fence (std::memory_order_seq_cst);
    armed = 1;
}

#else

#include <unistd.h>

namespace
{
    // Written only while no file is armed; the handler reads it only when one is.
    char pendingPath[PATH_MAX + 1] = {};
    volatile std::sig_atomic_t armed = 0;

    constexpr int handledSignals[] = { SIGINT, SIGTERM, SIGHUP };

    // A signal handler has C linkage.
    extern "C" void removeTemporaryFileAndReraise (int sig);

    extern "C" void removeTemporaryFileAndReraise (int sig)
    {
        if (armed != 0)
            unlink (pendingPath);

        signal (sig, SIG_DFL);
        raise (sig); // delivered as soon as the handler returns
    }
}

void TemporaryFileCleanup::installSignalHandlers()
{
    for (const int sig : handledSignals)
    {
        struct sigaction previous;

        if (sigaction (sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;

        struct sigaction action;
        std::memset (&action, 0, sizeof (action));
        action.sa_handler = removeTemporaryFileAndReraise;
        sigemptyset (&action.sa_mask);

        for (const int other : handledSignals)
            sigaddset (&action.sa_mask, other); // one cleanup at a time

        sigaction (sig, &action, nullptr);
    }
}

TemporaryFileCleanup::Scope::Scope (const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();

    if (path.size() > PATH_MAX)
        return;

    armed = 0;
    std::atomic_signal_fence (std::memory_order_seq_cst);
    std::memcpy (pendingPath, path.c_str(), path.size() + 1);
    std::atomic_signal_fence (std::memory_order_seq_cst);
    armed = 1;
}

#endif

TemporaryFileCleanup::Scope::~Scope()
{
    armed = 0;
    std::atomic_signal_fence (std::memory_order_seq_cst);
}
