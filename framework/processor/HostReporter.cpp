#include "HostReporter.h"

#include <limits>

namespace mirvak
{

namespace
{
    // Depth of host writes being applied on this thread. Initial-exec storage exists before a
    // host's audio thread first runs our code, so the first host write there never allocates it
    // (see ListenerArray.cpp).
    thread_local int hostWriteDepth __attribute__ ((tls_model ("initial-exec"))) = 0;

    // Depth of processBlock calls on this thread (the host's audio thread while it is nonzero).
    thread_local int processDepth __attribute__ ((tls_model ("initial-exec"))) = 0;
}

HostReporter::HostWriteScope::HostWriteScope() noexcept { ++hostWriteDepth; }
HostReporter::HostWriteScope::~HostWriteScope() { --hostWriteDepth; }
HostReporter::ProcessScope::ProcessScope() noexcept { ++processDepth; }
HostReporter::ProcessScope::~ProcessScope() { --processDepth; }

void HostReporter::prepare (std::vector<HostParameter*> parameters)
{
    hostParameters = std::move (parameters);
    pendingReports = std::make_unique<std::atomic<bool>[]> (hostParameters.size());
    const auto reportSlots = hostParameters.size() * awaitedEchoes;
    reportedValues = std::make_unique<std::atomic<float>[]> (reportSlots);

    for (size_t i = 0; i < reportSlots; ++i)
        reportedValues[i].store (std::numeric_limits<float>::quiet_NaN());
}

HostParameter* HostReporter::getHostParameter (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) hostParameters.size()) ? hostParameters[(size_t) index] : nullptr;
}

void HostReporter::setHostThreads (bool onlyFromMessageThread, bool onlyFromAudioThread) noexcept
{
    onlyMessageThread.store (onlyFromMessageThread, std::memory_order_relaxed);
    onlyAudioThread.store (onlyFromAudioThread, std::memory_order_relaxed);
}

bool HostReporter::acceptHostWrite (size_t index, float normalisedValue) noexcept
{
    if (reportsOnlyFromMessageThread() && isEchoOfAReport (index, normalisedValue))
        return false;

    pendingReports[index].store (false);
    return true;
}

void HostReporter::changedByPlugin (size_t index, float normalisedValue) noexcept
{
    if (hostWriteDepth > 0 || restoresInProgress.load() > 0
        || (reportsOnlyFromMessageThread() && ! juce::MessageManager::existsAndIsCurrentThread())
        || (reportsOnlyFromAudioThread() && processDepth == 0))
    {
        pendingReports[index].store (true);
        anyPending.store (true);
    }
    else
    {
        reportToHost (index, normalisedValue);
    }
}

void HostReporter::flush() noexcept
{
    // A restore on another thread is still setting values: they are reported once it is done.
    if (restoresInProgress.load() > 0 || ! anyPending.exchange (false))
        return;

    for (size_t i = 0; i < hostParameters.size(); ++i)
        if (pendingReports[i].exchange (false))
            reportToHost (i, (float) hostParameters[i]->getParam().getNormalisedValue());
}

void HostReporter::finishRestore (bool reportEveryValue) noexcept
{
    if (reportEveryValue)
    {
        for (size_t i = 0; i < hostParameters.size(); ++i)
            pendingReports[i].store (true);

        anyPending.store (true);
    }

    --restoresInProgress;

    // The VST3 timer reports within 30 ms; an LV2 host hears them with the next block. On the
    // message thread, what the restore changed goes now, as before.
    if (! reportEveryValue && juce::MessageManager::existsAndIsCurrentThread())
        flush();
}

bool HostReporter::isEchoOfAReport (size_t index, float normalisedValue) noexcept
{
    auto* awaited = &reportedValues[index * awaitedEchoes];

    for (size_t k = 0; k < awaitedEchoes; ++k)
    {
        if (awaited[k].load() == normalisedValue)
        {
            // This echo, and those of older reports, which the host played back before it.
            for (size_t older = k; older < awaitedEchoes; ++older)
                awaited[older].store (std::numeric_limits<float>::quiet_NaN());

            return true;
        }
    }

    return false; // a write of the host's own: the echoes awaited may still come
}

void HostReporter::reportToHost (size_t index, float normalisedValue)
{
    if (reportsOnlyFromMessageThread())
    {
        auto* awaited = &reportedValues[index * awaitedEchoes];

        for (size_t k = awaitedEchoes - 1; k > 0; --k)
            awaited[k].store (awaited[k - 1].load());

        awaited[0].store (normalisedValue);
    }

    hostParameters[index]->reportChangeToHost (normalisedValue);
}

} // namespace mirvak
