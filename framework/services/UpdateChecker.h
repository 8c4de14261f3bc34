#pragma once

#include "../params/ListenerArray.h"

#include <juce_events/juce_events.h>

namespace mirvak
{

class PluginProcessor;

/** Asks the maker's update service, at most once a day, whether a newer version exists and
    fetches its release notes. The editor owns one, starts it when a check is due and hears the
    result on the message thread.

    The network side comes with the update service work; until then startCheck() records that a
    check was asked for and reports nothing, so an editor never waits for it.
*/
class UpdateChecker
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The check ended (on the message thread). releaseTime is the latest version's release
            time in milliseconds since 1970. */
        virtual void versionCheckFinished (bool newVersionAvailable, juce::int64 releaseTime,
                                           const juce::String& changeLog) = 0;
    };

    explicit UpdateChecker (PluginProcessor& processor);
    ~UpdateChecker();

    /** The address the request pages are relative to. */
    void setBaseUrl (const juce::String& url) { baseUrl = url; }
    const juce::String& getBaseUrl() const noexcept { return baseUrl; }

    void startCheck();

    /** Stops a running check, waiting a bounded time for it. */
    void stop();

    /** How many checks were started (for diagnostics and tests). */
    int getNumChecksStarted() const noexcept { return checksStarted; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

private:
    PluginProcessor& processor;
    juce::String baseUrl;
    int checksStarted = 0;
    ListenerArray<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};

} // namespace mirvak
