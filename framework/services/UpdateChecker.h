#pragma once

#include "../params/ListenerArray.h"

#include <juce_events/juce_events.h>

#include <optional>

// Packagers may build without the update check: no request is ever made then.
#ifndef MIRVAK_UPDATE_CHECK
#define MIRVAK_UPDATE_CHECK 1
#endif

namespace mirvak
{

class PluginProcessor;

/** Asks the maker's update service whether a newer version exists and, when one does, fetches
    its release notes. The editor owns one, sets the product's address, starts it when a check is
    due and hears the result on the message thread; one check runs per start of the thread and
    its results stay readable afterwards.

    Answers are untrusted text: only an HTTP 200 answer counts, at most 64 KiB of it is read,
    control characters are dropped and nothing downloaded is ever run. Requests go over HTTPS
    only (plain http only to 127.0.0.1, for tests). stop() cancels a request in progress, so an
    editor can close while the server is silent.
*/
class UpdateChecker : private juce::Thread,
                      private juce::AsyncUpdater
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

    /** Reads the running version from the processor (the plugin's version text). */
    explicit UpdateChecker (PluginProcessor& processor);

    /** For tests: a running version given as text. */
    explicit UpdateChecker (const juce::String& runningVersionText);

    ~UpdateChecker() override;

    /** The address the two request pages are relative to (the product's release-notes address). */
    void setBaseUrl (const juce::URL& url);
    juce::URL getBaseUrl() const;

    /** Starts one check on the checker's thread ("Web Updater"). Does nothing while a check runs,
        or in builds without the update check. */
    void startCheck();

    /** Cancels a request in progress and waits for the thread to end. Listeners hear nothing of
        a stopped check. Message thread; also called by the destructor. */
    void stop();

    bool isChecking() const { return isThreadRunning(); }

    /** How many checks were started (for diagnostics and tests). */
    int getNumChecksStarted() const noexcept { return checksStarted; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    //==============================================================================
    // The results of the last check (all zero or empty until a check has read them).
    Version getRunningVersion() const noexcept { return runningVersion; }
    Version getLatestVersion() const;
    juce::String getLatestVersionText() const;
    juce::int64 getLatestReleaseDate() const;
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

private:
    struct Results
    {
        Version latest;
        juce::String latestText;
        juce::int64 releaseDate = 0;
        juce::String notes;
        bool newer = false;
    };

    void run() override;
    void handleAsyncUpdate() override;

    /** The answer of one page, or nothing when it could not be had (refused address, no
        connection, an answer other than 200, a failed read, or the thread asked to stop). */
    std::optional<juce::String> fetch (const juce::URL& base, const juce::String& page);
    std::optional<juce::String> readAnswer (juce::WebInputStream& stream);

    const Version runningVersion;
    const bool noNetworkRequested; // MIRVAK_NO_NETWORK, read once on the message thread
    int checksStarted = 0;
    ListenerArray<Listener> listeners;

    juce::CriticalSection resultLock; // results and base address: written and read on two threads
    juce::URL baseUrl;
    Results results;

    // The request in progress, reachable from stop() on the message thread so that it can be
    // cancelled there; the checker's thread sets and clears it under the lock.
    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};

} // namespace mirvak
