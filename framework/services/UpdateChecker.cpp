#include "UpdateChecker.h"

#include "../base/NumberText.h"

#include <atomic>

#if JUCE_LINUX || JUCE_BSD
#include <dlfcn.h>
#endif

#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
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
/** The check's thread. Everything it needs is its own (the address, the versions, the fetcher,
    the stream in progress); it reaches the checker only to publish, under ownerLock, and only
    while the checker holds it. */
class UpdateChecker::Request : public juce::Thread
{
public:
    Request (UpdateChecker& checker, const juce::URL& baseToUse, bool onlyLoopbackToUse, PageFetcher fetcher)
        : juce::Thread ("Web Updater"),
          owner (&checker),
          base (baseToUse),
          runningVersion (checker.runningVersion),
          onlyLoopback (onlyLoopbackToUse),
          pageFetcher (std::move (fetcher))
    {
    }

    ~Request() override { stopThread (-1); } // only ever reached once the thread has ended

    /** The checker lets go: after this the thread never touches it. */
    void release()
    {
        {
            const juce::ScopedLock sl (ownerLock);
            owner = nullptr;
        }

        signalThreadShouldExit();
        notify(); // ends the start-up pause at once
    }

    /** Cancels the request in progress. JUCE's stream cancels through the network library, which
        may wait for a name lookup to time out: never called on the message thread. */
    void cancelStream()
    {
        // Under the lock: either the thread has published its stream (cancelled here, and not
        // destroyed before this returns) or it sees the exit flag before opening one.
        const juce::ScopedLock sl (streamLock);

        if (activeStream != nullptr)
            activeStream->cancel();
    }

    void run() override
    {
        // A short pause first, so that opening the editor is not slowed by the request.
        for (int i = 0; i < 49 && ! threadShouldExit(); ++i)
            wait (5);

        if (threadShouldExit())
            return;

        Results found;

        if (const auto answer = fetch ("lastVersion.php"))
        {
            // Items "key:value" separated by ';'; keys in any case; a later item replaces an
            // earlier one.
            juce::StringArray items;
            items.addTokens (*answer, ";", "\"");
            juce::StringPairArray values (true);

            for (const auto& item : items)
                values.set (item.upToFirstOccurrenceOf (":", false, false).trim(),
                            item.fromFirstOccurrenceOf (":", false, false));

            found.latestText = values.getValue ("winVersion", "0.0.0");
            found.latest = Version::parse (found.latestText);
            found.releaseDate = juce::jlimit<juce::int64> (
                0, maxReleaseDate, NumberText::leadingInt64 (values.getValue ("winReleaseDate", "0")));
        }

        found.newer = runningVersion.getValue() < found.latest.getValue();

        if (found.newer)
            if (const auto notes = fetch ("changeLogWin.php"))
                if (! notes->contains ("the page you're looking for is not available"))
                    found.notes = *notes;

        const juce::ScopedLock sl (ownerLock);

        if (owner != nullptr && ! threadShouldExit())
            owner->publish (found);
    }

private:
    /** The answer of one page, or nothing when it could not be had (refused address, no
        connection, an answer other than 200, a failed read, or the thread asked to stop). */
    std::optional<juce::String> fetch (const juce::String& page)
    {
        const auto url = base.getChildURL (page);

        if (! isAddressAllowed (url, onlyLoopback))
            return {};

        if (pageFetcher)
            return pageFetcher (url, *this);

#if MIRVAK_UPDATE_CHECK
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
        return {};
#endif
    }

#if MIRVAK_UPDATE_CHECK
    std::optional<juce::String> readAnswer (juce::WebInputStream& stream)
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

    juce::CriticalSection ownerLock;
    UpdateChecker* owner;
    const juce::URL base;
    const Version runningVersion;
    const bool onlyLoopback;
    const PageFetcher pageFetcher;

    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Request)
};

namespace
{
    /** Keeps the library this code is in loaded until the process ends. A host unloads a plugin
        holding the loader's lock, and a request still waiting for a name lookup may need that
        lock (the lookup loads its modules) before it can end: waiting for it then would hang the
        host. Kept loaded, the library is left alone by the unload, and its requests are waited
        for at the process's end, when the lock is free. */
    void keepThisLibraryLoaded()
    {
#if JUCE_LINUX || JUCE_BSD
        static const bool kept = []
        {
            Dl_info info;

            if (dladdr (reinterpret_cast<void*> (&keepThisLibraryLoaded), &info) == 0 || info.dli_fname == nullptr)
                return false;

            return dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr; // never closed
        }();
        juce::ignoreUnused (kept);
#endif
    }

    /** Checks whose checker stopped waiting for them: each is cancelled and waited for on a thread
        of its own, and all are waited for at the process's end (this object's destruction), so
        none runs on in code that is gone. */
    class AbandonedRequests
    {
    public:
        static AbandonedRequests& get()
        {
            static AbandonedRequests requests;
            return requests;
        }

        ~AbandonedRequests()
        {
            const std::lock_guard<std::mutex> lock (mutex);

            for (auto& e : entries)
                e->canceller.join();
        }

        template <typename RequestType>
        void take (std::unique_ptr<RequestType> request)
        {
            keepThisLibraryLoaded();

            const std::lock_guard<std::mutex> lock (mutex);
            forgetFinished();

            auto entry = std::make_unique<Entry>();
            auto* raw = request.get();
            auto* done = &entry->done;
            const auto cancelAndWait = [raw, done]
            {
                raw->cancelStream();
                raw->waitForThreadToExit (-1);
                done->store (true);
            };

            try
            {
                entry->canceller = std::thread (cancelAndWait);
            }
            catch (const std::system_error&)
            {
                cancelAndWait(); // no thread to be had: the wait happens here, late rather than never
                return;
            }

            entry->request = std::move (request);
            entries.push_back (std::move (entry));
        }

    private:
        struct Entry
        {
            std::unique_ptr<juce::Thread> request;
            std::thread canceller;
            std::atomic<bool> done { false };
        };

        void forgetFinished()
        {
            for (auto it = entries.begin(); it != entries.end();)
            {
                if ((*it)->done.load())
                {
                    (*it)->canceller.join();
                    it = entries.erase (it);
                }
                else
                {
                    ++it;
                }
            }
        }

        std::mutex mutex;
        std::vector<std::unique_ptr<Entry>> entries;
    };
}

//==============================================================================
UpdateChecker::UpdateChecker (const juce::String& runningVersionText)
    : runningVersion (Version::parse (runningVersionText)), noNetworkRequested (isNoNetworkRequested())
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

    if (isChecking())
        return;

    ++checksStarted;
    cancelPendingUpdate(); // a result of an earlier check that nobody heard yet is stale now

    const bool onlyLoopback = onlyLoopbackAllowed.load() || noNetworkRequested;
    request = std::make_unique<Request> (*this, getBaseUrl(), onlyLoopback, pageFetcher);
    request->startThread (juce::Thread::Priority::low);
}

bool UpdateChecker::isChecking() const
{
    return request != nullptr && request->isThreadRunning();
}

void UpdateChecker::stop()
{
    if (request != nullptr)
    {
        request->release();

        // Most stops land in the start-up pause and end at once. A request on the network ends
        // when its stream is cancelled, which the network library may hold up for the length of a
        // name lookup: that waits elsewhere, never on the closing editor.
        if (! request->waitForThreadToExit (stopWaitMs))
            AbandonedRequests::get().take (std::move (request));

        request.reset();
    }

    cancelPendingUpdate();
}

void UpdateChecker::publish (const Results& found)
{
    {
        const juce::ScopedLock sl (resultLock);
        results = found;
    }

    triggerAsyncUpdate();
}

//==============================================================================
UpdateChecker::Version UpdateChecker::getLatestVersion() const
{
    const juce::ScopedLock sl (resultLock);
    return results.latest;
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
