#include "UpdateChecker.h"

#include "../processor/PluginProcessor.h"
#include "NumberText.h"

#include <atomic>
#include <limits>

namespace mirvak
{

namespace
{
    std::atomic<bool> onlyLoopbackAllowed { false };

    constexpr int maxVersionField = 9999;
    constexpr int maxBetaNumber = 98; // 99 is a release's: every beta stays below its release
    constexpr int connectionTimeoutMs = 4000;
    constexpr int maxRedirects = 5;

    /** Room for the editor's "release date + one day" sums. */
    constexpr juce::int64 maxReleaseDate = std::numeric_limits<juce::int64>::max() / 2;

    bool isNoNetworkRequested()
    {
        const auto value = juce::SystemStats::getEnvironmentVariable ("MIRVAK_NO_NETWORK", {});
        return value.isNotEmpty() && value != "0";
    }

    int versionField (const juce::String& text, int maxValue)
    {
        return juce::jlimit (0, maxValue, NumberText::leadingInt (text));
    }

#if MIRVAK_UPDATE_CHECK
    bool isTextControlCharacter (juce::juce_wchar c) noexcept
    {
        if (c == '\n' || c == '\r' || c == '\t')
            return false;

        return c < 0x20 || (c >= 0x7f && c < 0xa0);
    }

    /** The answer as plain text: well-formed UTF-8 only (malformed bytes, surrogates and a
        sequence cut off at the size limit are dropped) and no control characters other than
        line breaks and tabs. JUCE's own conversion asserts on malformed input instead. */
    juce::String toPlainText (const juce::MemoryBlock& data)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data.getData());
        const size_t size = data.getSize();
        juce::Array<juce::juce_wchar> chars;
        chars.ensureStorageAllocated ((int) size + 1);

        for (size_t i = 0; i < size;)
        {
            const auto lead = bytes[i];
            int extra = 0;
            juce::juce_wchar c = lead, minimum = 0;

            if (lead >= 0xf0 && lead <= 0xf4)
            {
                extra = 3;
                c = lead & 0x07;
                minimum = 0x10000;
            }
            else if (lead >= 0xe0 && lead <= 0xef)
            {
                extra = 2;
                c = lead & 0x0f;
                minimum = 0x800;
            }
            else if (lead >= 0xc2 && lead <= 0xdf)
            {
                extra = 1;
                c = lead & 0x1f;
                minimum = 0x80;
            }
            else if (lead >= 0x80)
            {
                ++i; // a continuation byte or an invalid lead
                continue;
            }

            bool valid = i + (size_t) extra < size;

            for (int k = 1; valid && k <= extra; ++k)
            {
                const auto next = bytes[i + (size_t) k];
                valid = (next & 0xc0) == 0x80;
                c = (c << 6) | (next & 0x3f);
            }

            if (! valid || c < minimum || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            {
                ++i;
                continue;
            }

            i += (size_t) extra + 1;

            if (! isTextControlCharacter (c))
                chars.add (c);
        }

        chars.add (0);
        return juce::String (juce::CharPointer_UTF32 (chars.getRawDataPointer()));
    }
#endif
} // namespace

//==============================================================================
UpdateChecker::Version UpdateChecker::Version::parse (const juce::String& text)
{
    Version v;
    auto numberPart = text;

    if (text.contains ("beta"))
    {
        v.isBeta = true;
        v.beta = versionField (text.fromFirstOccurrenceOf ("beta", false, false).trim(), maxBetaNumber);
        numberPart = text.upToFirstOccurrenceOf ("beta", false, false).trim();
    }
    else
    {
        v.beta = 99;
    }

    juce::StringArray fields;
    fields.addTokens (numberPart, ".", "\"");
    v.major = versionField (fields[0], maxVersionField);
    v.minor = versionField (fields[1], maxVersionField);
    v.patch = versionField (fields[2], maxVersionField);
    return v;
}

juce::int64 UpdateChecker::Version::getValue() const noexcept
{
    // The fields may have been set directly: clamp here too.
    auto field = [] (int value, int maxValue) { return (juce::int64) juce::jlimit (0, maxValue, value); };
    return field (major, maxVersionField) * 10000 + field (minor, maxVersionField) * 1000 +
           field (patch, maxVersionField) * 100 + field (beta, 99);
}

//==============================================================================
UpdateChecker::UpdateChecker (PluginProcessor& processor) : UpdateChecker (processor.getVersionString())
{
}

UpdateChecker::UpdateChecker (const juce::String& runningVersionText)
    : juce::Thread ("Web Updater"),
      runningVersion (Version::parse (runningVersionText)),
      noNetworkRequested (isNoNetworkRequested())
{
}

UpdateChecker::~UpdateChecker()
{
    stop();
}

void UpdateChecker::setBaseUrl (const juce::URL& url)
{
    // Moved from a copy: JUCE's URL copy-assignment passes a null pointer to memcpy when the
    // address has no post data (undefined behaviour); copy-construction and moving do not.
    const juce::ScopedLock sl (resultLock);
    baseUrl = juce::URL (url);
}

juce::URL UpdateChecker::getBaseUrl() const
{
    const juce::ScopedLock sl (resultLock);
    return baseUrl;
}

void UpdateChecker::allowOnlyLoopback (bool shouldAllowOnlyLoopback) noexcept
{
    onlyLoopbackAllowed = shouldAllowOnlyLoopback;
}

bool UpdateChecker::isAddressAllowed (const juce::URL& url, bool onlyLoopback)
{
    const auto text = url.toString (true);

    // Blanks, control characters and backslashes are read differently by different URL parsers.
    for (auto c : text)
        if (c <= ' ' || c == 0x7f || c == '\\')
            return false;

    const auto scheme = text.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    const auto authority = text.fromFirstOccurrenceOf ("://", false, false).initialSectionNotContaining ("/?#");

    if (! text.contains ("://") || authority.isEmpty())
        return false;

    if (scheme == "http")
    {
        // Exactly the loopback address: no user part, no other host, a port of digits only.
        if (authority == "127.0.0.1")
            return true;

        const auto port = authority.fromFirstOccurrenceOf ("127.0.0.1:", false, false);
        return authority.startsWith ("127.0.0.1:") && port.isNotEmpty() && port.length() <= 5 &&
               port.containsOnly ("0123456789");
    }

    return scheme == "https" && ! onlyLoopback;
}

//==============================================================================
void UpdateChecker::startCheck()
{
    if constexpr (! isAvailable)
        return;

    if (isThreadRunning())
        return;

    ++checksStarted;
    cancelPendingUpdate(); // a result of an earlier check that nobody heard yet is stale now
    startThread (juce::Thread::Priority::low);
}

void UpdateChecker::stop()
{
    {
        // Under the lock: either the thread has published its stream (and it is cancelled here)
        // or it sees the exit flag before opening one.
        const juce::ScopedLock sl (streamLock);
        signalThreadShouldExit();

        if (activeStream != nullptr)
            activeStream->cancel();
    }

    notify(); // ends the start-up wait at once

    // No time limit and so never JUCE's forced kill: a cancelled request returns when curl next
    // wakes up (at most its one-second tick, or the connection time-out while connecting).
    waitForThreadToExit (-1);
    cancelPendingUpdate();
}

//==============================================================================
UpdateChecker::Version UpdateChecker::getLatestVersion() const
{
    const juce::ScopedLock sl (resultLock);
    return results.latest;
}

juce::String UpdateChecker::getLatestVersionText() const
{
    const juce::ScopedLock sl (resultLock);
    return results.latestText;
}

juce::int64 UpdateChecker::getLatestReleaseDate() const
{
    const juce::ScopedLock sl (resultLock);
    return results.releaseDate;
}

juce::String UpdateChecker::getReleaseNotes() const
{
    const juce::ScopedLock sl (resultLock);
    return results.notes;
}

bool UpdateChecker::isNewerVersionAvailable() const
{
    const juce::ScopedLock sl (resultLock);
    return results.newer;
}

//==============================================================================
void UpdateChecker::run()
{
    juce::URL base;

    {
        const juce::ScopedLock sl (resultLock);
        results = {};
        base = juce::URL (baseUrl);
    }

    // A short pause first, so that opening the editor is not slowed by the request.
    for (int i = 0; i < 49 && ! threadShouldExit(); ++i)
        wait (5);

    if (threadShouldExit())
        return;

    Results found;

    if (const auto answer = fetch (base, "lastVersion.php"))
    {
        // Items "key:value" separated by ';'; keys in any case; a later item replaces an earlier one.
        juce::StringArray items;
        items.addTokens (*answer, ";", "\"");
        juce::StringPairArray values (true);

        for (const auto& item : items)
            values.set (item.upToFirstOccurrenceOf (":", false, false).trim(),
                        item.fromFirstOccurrenceOf (":", false, false));

        found.latestText = values.getValue ("winVersion", "0.0.0");
        found.latest = Version::parse (found.latestText);
        found.releaseDate = juce::jlimit<juce::int64> (0, maxReleaseDate,
                                                       NumberText::leadingInt64 (values.getValue ("winReleaseDate", "0")));
    }

    found.newer = runningVersion.getValue() < found.latest.getValue();

    if (found.newer)
        if (const auto notes = fetch (base, "changeLogWin.php"))
            if (! notes->contains ("the page you're looking for is not available"))
                found.notes = *notes;

    {
        const juce::ScopedLock sl (resultLock);
        results = found;
    }

    if (! threadShouldExit())
        triggerAsyncUpdate();
}

std::optional<juce::String> UpdateChecker::fetch (const juce::URL& base, const juce::String& page)
{
#if MIRVAK_UPDATE_CHECK
    const auto url = base.getChildURL (page);
    const bool onlyLoopback = onlyLoopbackAllowed.load() || noNetworkRequested;

    if (! isAddressAllowed (url, onlyLoopback))
        return {};

    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (onlyLoopback ? 0 : maxRedirects);

    {
        const juce::ScopedLock sl (streamLock);

        if (threadShouldExit())
            return {};

        activeStream = &stream;
    }

    auto answer = readAnswer (stream);

    {
        const juce::ScopedLock sl (streamLock);
        activeStream = nullptr;
    }

    return answer;
#else
    juce::ignoreUnused (base, page, noNetworkRequested);
    return {};
#endif
}

#if MIRVAK_UPDATE_CHECK
std::optional<juce::String> UpdateChecker::readAnswer (juce::WebInputStream& stream)
{
    if (! stream.connect (nullptr) || stream.getStatusCode() != 200)
        return {};

    juce::MemoryBlock data;
    char buffer[8192];

    while (data.getSize() < (size_t) maxAnswerBytes && ! threadShouldExit())
    {
        const int wanted = juce::jmin ((int) sizeof (buffer), maxAnswerBytes - (int) data.getSize());
        const int got = stream.read (buffer, wanted);

        if (got <= 0)
            break;

        data.append (buffer, (size_t) got);
    }

    // Cut off at the limit is fine; broken off by an error or a stop is no answer.
    if (threadShouldExit() || (data.getSize() < (size_t) maxAnswerBytes && stream.isError()))
        return {};

    return toPlainText (data);
}
#endif

void UpdateChecker::handleAsyncUpdate()
{
    const auto found = [this]
    {
        const juce::ScopedLock sl (resultLock);
        return results;
    }();

    listeners.call ([&] (Listener* l) { l->updateCheckFinished (this, found.newer, found.releaseDate, found.notes); });
}

} // namespace mirvak
