#pragma once

#include "../base/ListenerArray.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>

// Packagers may build without the update check: no request is ever made then.
#ifndef MIRVAK_UPDATE_CHECK
#define MIRVAK_UPDATE_CHECK 1
#endif

namespace mirvak
{

/** Asks the maker's update service whether a newer version exists and, when one does, fetches
    its release notes. The editor owns one, sets the product's address, starts it when a check is
    due and hears the result on the message thread; one check runs per start of the thread and
    its results stay readable afterwards.

    Answers are untrusted text: only an HTTP 200 answer counts, at most 64 KiB of it is read,
    control characters are dropped and nothing downloaded is ever run. Requests go over HTTPS
    only (plain http only to 127.0.0.1, for tests). stop() cancels a request in progress, so an
    editor can close while the server is silent.
*/
class UpdateChecker : private juce::AsyncUpdater
{
public:
    /** False in builds made without the update check (its switch is hidden then). */
    static constexpr bool isAvailable = MIRVAK_UPDATE_CHECK != 0;

    /** The most of one answer that is read; the rest is ignored. */
    static constexpr int maxAnswerBytes = 64 * 1024;

    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The check ended, also when it failed (on the message thread). releaseDate is the
            latest version's release time in milliseconds since 1970 (0 when unknown); the notes
            are plain text, empty when there are none. */
        virtual void updateCheckFinished (UpdateChecker* checker, bool newerAvailable, juce::int64 releaseDate,
                                          const juce::String& releaseNotes) = 0;
    };

    /** A version as the update service writes it: "major.minor.patch", optionally followed by
        "beta" and a beta number ("1.2.0 beta 3"). */
    struct Version
    {
        int major = 0, minor = 0, patch = 0, beta = 0;
        bool isBeta = false;

        /** Never fails: missing or unreadable numbers read as 0, negative ones as 0, long ones
            are clamped. A version without "beta" gets beta number 99. */
        static Version parse (const juce::String& text);

        /** The ranking value: major × 10000 + minor × 1000 + patch × 100 + beta, so a release
            ranks above each of its betas. The fields are clamped (major, minor and patch to
            0..9999, a beta number to 0..98), which keeps the value far from overflowing. */
        juce::int64 getValue() const noexcept;
    };

    /** The running version is the plugin's version text ("1.1.0"). */
    explicit UpdateChecker (const juce::String& runningVersionText);

    ~UpdateChecker() override;

    /** The address the two request pages are relative to (the product's release-notes address). */
    void setBaseUrl (const juce::URL& url);
    juce::URL getBaseUrl() const;

    /** Starts one check on the checker's thread ("Web Updater"). Does nothing while a check runs,
        or in builds without the update check. */
    void startCheck();

    /** Ends the check in progress: listeners hear nothing of it. Waits at most stopWaitMs for its
        thread; a request that cannot end so soon (a name lookup that the network library only
        ends at its own time-out) is cancelled and waited for off the message thread, touching
        nothing of this checker; the plugin's code then stays loaded until the process ends, when
        any such request still running is waited for. Message thread; also called by the
        destructor. */
    void stop();

    /** The longest stop() waits for the check's thread. */
    static constexpr int stopWaitMs = 100;

    bool isChecking() const;

    /** How many checks were started (for diagnostics and tests). */
    int getNumChecksStarted() const noexcept { return checksStarted; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    //==============================================================================
    // The results of the last check (all zero or empty until a check has read them).
    Version getLatestVersion() const;
    juce::String getReleaseNotes() const;
    bool isNewerVersionAvailable() const;

    //==============================================================================
    /** With true, only http://127.0.0.1 addresses are ever requested, in this whole process: the
        test programs set it so that no test reaches the network. Only code can set it.

        A plugin binary loaded by a test, or a tool or app the tests start, has its own copy of
        this switch: for them the environment variable MIRVAK_NO_NETWORK (set, and not "0") has the
        same effect, read when a checker is made. Either can only take requests away. */
    static void allowOnlyLoopback (bool shouldAllowOnlyLoopback) noexcept;

    /** Whether an address may be requested: https anywhere (unless only loopback is allowed), or
        plain http to 127.0.0.1 with an optional port. */
    static bool isAddressAllowed (const juce::URL& url, bool onlyLoopback);

    /** How a page is fetched, for tests that need a request to behave in ways a loopback server
        cannot (one that ignores being cancelled, say). It runs on the check's thread, which may
        outlive the checker; the default makes the HTTPS request. */
    using PageFetcher = std::function<std::optional<juce::String> (const juce::URL& page, const juce::Thread& checkThread)>;
    void setPageFetcher (PageFetcher fetcher) { pageFetcher = std::move (fetcher); }

private:
    struct Results
    {
        Version latest;
        juce::String latestText;
        juce::int64 releaseDate = 0;
        juce::String notes;
        bool newer = false;
    };

    /** One check on a thread of its own; it reaches the checker only through publish(), and not
        once the checker has let it go. */
    class Request;

    void handleAsyncUpdate() override;

    /** Called by the check's thread with what it found, while the checker still holds it. */
    void publish (const Results& found);

    const Version runningVersion;
    const bool noNetworkRequested; // MIRVAK_NO_NETWORK, read once on the message thread
    int checksStarted = 0;
    ListenerArray<Listener> listeners;
    PageFetcher pageFetcher;

    juce::CriticalSection resultLock; // results and base address: written and read on two threads
    juce::URL baseUrl;
    Results results;

    std::unique_ptr<Request> request; // the check running or last run

    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};

} // namespace mirvak
