#pragma once

#include "HostParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace mirvak
{

/** Tells the host about every change it did not make itself, exactly once, from where its
    wrapper takes such reports.

    A change made while a host write is being applied (inside a HostWriteScope), while a state is
    being restored, or off the thread the host listens on (a VST3 host: the message thread only; an
    LV2 host: processBlock only, inside a ProcessScope) waits as a pending report until flush()
    runs where the host hears it. Where the host plays reports back as writes of its own (VST3),
    the last few reported values of each parameter are remembered so that their echoes are
    dropped. Marking, flushing and the echo check run on any thread, the audio thread included,
    and never lock or allocate; prepare() allocates, once, before the host sees the processor.
*/
class HostReporter
{
public:
    HostReporter() = default;

    /** Counts the host writes being applied on the calling thread. */
    struct HostWriteScope
    {
        HostWriteScope() noexcept;
        ~HostWriteScope();
        JUCE_DECLARE_NON_COPYABLE (HostWriteScope)
    };

    /** Marks the calling thread as the host's audio thread for a block. */
    struct ProcessScope
    {
        ProcessScope() noexcept;
        ~ProcessScope();
        JUCE_DECLARE_NON_COPYABLE (ProcessScope)
    };

    /** Takes the host parameters (owned by the processor; index = parameter index) and makes the
        pending flags and the awaited echoes for them. */
    void prepare (std::vector<HostParameter*> parameters);

    HostParameter* getHostParameter (int index) const noexcept;

    /** Which threads the host takes reports from; set from the processor's wrapper type (and a
        behaviour chosen for tests) before the host sees the processor. */
    void setHostThreads (bool onlyFromMessageThread, bool onlyFromAudioThread) noexcept;

    /** True for hosts that hear of the plugin's own changes only from the message thread: a
        VST3 host takes them as edits of the plugin's controller there, and off it (as output
        changes of a block) many a host, JUCE's own among them, only passes them on. */
    bool reportsOnlyFromMessageThread() const noexcept { return onlyMessageThread.load (std::memory_order_relaxed); }

    /** True for hosts that must hear of the plugin's own changes from processBlock only: an LV2
        wrapper drops reports that come from another thread while its audio thread applies a
        host's write, and sends what it hears only with a block's output anyway. */
    bool reportsOnlyFromAudioThread() const noexcept { return onlyAudioThread.load (std::memory_order_relaxed); }

    /** Called before a host write is applied: false when it is the host playing back one of the
        plugin's own reports (to be dropped). Otherwise a change of that parameter still waiting
        to be reported is dropped, since the host knows the value now. */
    bool acceptHostWrite (size_t index, float normalisedValue) noexcept;

    /** A change that did not come from the host: reported now, or held for flush(). */
    void changedByPlugin (size_t index, float normalisedValue) noexcept;

    bool hasPendingReports() const noexcept { return anyPending.load(); }

    /** Reports the changes held back, with their current values; nothing while a restore on
        another thread is still setting values. */
    void flush() noexcept;

    /** Brackets a state restore: the values it sets wait, then go together. With
        reportEveryValue every parameter is reported again afterwards (the wrapper may have
        dropped what came meanwhile). */
    void beginRestore() noexcept { ++restoresInProgress; }
    void finishRestore (bool reportEveryValue) noexcept;

private:
    bool isEchoOfAReport (size_t index, float normalisedValue) noexcept;
    void reportToHost (size_t index, float normalisedValue);

    std::vector<HostParameter*> hostParameters; // owned by juce::AudioProcessor

    // One flag per host parameter, made at prepare(), so marking and flushing never allocate.
    std::unique_ptr<std::atomic<bool>[]> pendingReports;
    std::atomic<bool> anyPending { false };

    // Restores setting values right now (on any thread).
    std::atomic<int> restoresInProgress { 0 };

    // Where the host plays reports back to the plugin as writes of its own (VST3), the values of
    // the last few reports per host parameter, newest first, whose echoes are awaited: a write
    // that brings back exactly one of them is taken for its echo and dropped, with the older
    // ones, which the host played back before it. An echo can come late (in a block the host
    // began before a newer report or before a write of its own) and must not undo what came
    // after it. NaN where none is awaited.
    static constexpr size_t awaitedEchoes = 4;
    std::unique_ptr<std::atomic<float>[]> reportedValues; // awaitedEchoes per host parameter

    std::atomic<bool> onlyMessageThread { false }, onlyAudioThread { false };

    JUCE_DECLARE_NON_COPYABLE (HostReporter)
};

} // namespace mirvak
