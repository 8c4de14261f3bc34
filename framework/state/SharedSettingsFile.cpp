#include "SharedSettingsFile.h"

#include "../base/PlatformFolders.h"
#include "../base/XmlInput.h"

#include <cstring>
#include <mutex>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mirvak
{

namespace
{
    const char* const rootTag = "PROPERTIES";
    const char* const valueTag = "VALUE";

    juce::String asText (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    bool hasElementAfterText (const juce::XmlElement& element)
    {
        bool sawText = false;

        for (auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
            {
                sawText = sawText || child->getText().isNotEmpty();
                continue;
            }

            if (sawText || hasElementAfterText (*child))
                return true;
        }

        return false;
    }

    /** Held while one process reads, merges and writes the settings: an exclusive flock() (on
        Windows, LockFileEx) on a small file beside them, in the user's own folder (JUCE's
        InterProcessLock keeps its files in a folder shared by every user of the machine). Another
        process holds it only for the few milliseconds of a save; the system releases it if its
        holder dies. */
    class ProcessFileLock
    {
    public:
        enum class State
        {
            locked,
            busy,        // another process holds it
            unavailable, // the lock file cannot be opened or locked at all
        };

        /** Tries for the lock for at most waitMs (0: once, without waiting). */
        ProcessFileLock (const juce::File& lockFile, int waitMs)
        {
#if ! JUCE_WINDOWS
            lockFile.getParentDirectory().createDirectory();
            const auto path = lockFile.getFullPathName();
            handle = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

            // flock() needs no write access: a lock file left read-only by another user still serves.
            if (handle < 0 && errno == EACCES)
                handle = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC);

            if (handle < 0)
                return;

            const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, waitMs);

            for (;;)
            {
                if (::flock (handle, LOCK_EX | LOCK_NB) == 0)
                {
                    state = State::locked;
                    return;
                }

                if (errno == EINTR)
                    continue;

                if (errno != EWOULDBLOCK)
                    return; // locks not supported there (some network file systems)

                if (juce::Time::getMillisecondCounter() >= giveUpAt)
                {
                    state = State::busy;
                    return;
                }

                juce::Thread::sleep (1);
            }
#else
            // Two processes merging at once would each write what it read before the other's save.
            lockFile.getParentDirectory().createDirectory();
            file = CreateFileW (lockFile.getFullPathName().toWideCharPointer(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);

            // A lock file left read-only by another user still serves for a lock.
            if (file == INVALID_HANDLE_VALUE)
                file = CreateFileW (lockFile.getFullPathName().toWideCharPointer(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);

            if (file == INVALID_HANDLE_VALUE)
                return;

            const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, waitMs);

            for (;;)
            {
                OVERLAPPED whole {};

                if (LockFileEx (file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
                {
                    state = State::locked;
                    return;
                }

                if (GetLastError() != ERROR_LOCK_VIOLATION)
                    return; // locks not supported there

                if (juce::Time::getMillisecondCounter() >= giveUpAt)
                {
                    state = State::busy;
                    return;
                }

                juce::Thread::sleep (1);
            }
#endif
        }

        ~ProcessFileLock()
        {
#if ! JUCE_WINDOWS
            if (handle >= 0)
                ::close (handle); // releases the lock
#else
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle (file); // releases the lock
#endif
        }

        State getState() const noexcept
        {
            return state;
        }

    private:
#if JUCE_WINDOWS
        HANDLE file = INVALID_HANDLE_VALUE;
#else
        int handle = -1;
#endif
        State state = State::unavailable;

        JUCE_DECLARE_NON_COPYABLE (ProcessFileLock)
    };

    // A save on the message thread never waits for the lock; it tries again this much later.
    constexpr int retryAfterMs = 250;

    // The last save, as the instance goes, is the only one that waits, and only this long.
    constexpr int lastSaveWaitMs = 40;

    using Registry = std::map<juce::String, std::weak_ptr<SharedSettingsFile>>;

    std::mutex& registryLock()
    {
        static std::mutex lock;
        return lock;
    }

    Registry& registry()
    {
        static Registry files;
        return files;
    }
}

/** True when every stored value that will be taken for XML can be parsed safely: a value that
    starts with '<' is parsed again when it is read as an element and when it is saved, after the
    file's own escapes are decoded ("&lt;a&gt;&amp;#x41" becomes "<a>&#x41"), which the check of
    the file as a whole cannot see. More values than any settings file holds count as unsafe too:
    such a file is damaged (or not ours), and is kept aside like one. */
static bool valuesAreSafeToParse (const juce::XmlElement& document)
{
    int count = 0;

    for (auto* value : document.getChildWithTagNameIterator (valueTag))
    {
        if (++count > SharedSettingsFile::maxValues)
            return false;

        const auto text = value->getStringAttribute ("val").trimStart();

        if (text.startsWithChar ('<'))
        {
            const auto* utf8 = text.toRawUTF8();

            if (! XmlInput::isSafeToParse (utf8, std::strlen (utf8)))
                return false;
        }
    }

    return true;
}

//==============================================================================
const juce::String* SharedSettingsFile::Values::find (const juce::String& key) const
{
    const auto it = positions.find (key);
    return it != positions.end() ? &entries[it->second].second : nullptr;
}

void SharedSettingsFile::Values::set (const juce::String& key, const juce::String& value)
{
    // A key listed twice keeps its first place and its last value, as JUCE's own reading does.
    const auto [it, added] = positions.emplace (key, entries.size());

    if (added)
        entries.emplace_back (key, value);
    else
        entries[it->second].second = value;
}

void SharedSettingsFile::Values::remove (const juce::String& key)
{
    const auto it = positions.find (key);

    if (it == positions.end())
        return;

    const auto position = it->second;
    positions.erase (it);
    entries.erase (entries.begin() + (std::ptrdiff_t) position);

    for (auto& [otherKey, otherPosition] : positions)
        if (otherPosition > position)
            --otherPosition;
}

void SharedSettingsFile::Values::clear()
{
    entries.clear();
    positions.clear();
}

//==============================================================================
std::shared_ptr<SharedSettingsFile> SharedSettingsFile::open (const juce::File& file,
                                                              const juce::PropertiesFile::Options& options)
{
    if (file == juce::File() || options.doNotSave)
        return std::shared_ptr<SharedSettingsFile> (new SharedSettingsFile (file, options));

    const std::lock_guard<std::mutex> sl (registryLock());
    auto& files = registry();

    for (auto it = files.begin(); it != files.end();)
        it = it->second.expired() ? files.erase (it) : std::next (it);

    const auto key = file.getFullPathName();

    if (auto existing = files[key].lock())
        return existing;

    std::shared_ptr<SharedSettingsFile> created (new SharedSettingsFile (file, options));
    files[key] = created;
    return created;
}

SharedSettingsFile::SharedSettingsFile (const juce::File& fileToUse, const juce::PropertiesFile::Options& optionsToUse)
    : file (fileToUse), options (optionsToUse)
{
    if (file == juce::File())
        return;

    // A file that cannot be read safely is kept aside, so the user starts with defaults and the
    // old bytes are not lost; when it cannot be moved, the values live in memory only, so that
    // file is neither parsed nor overwritten.
    if (options.doNotSave ? readDisk (values) == DiskRead::damaged : readOrSetAside (values) == DiskRead::damaged)
    {
        values.clear();
        file = juce::File();
    }

    lastSeen = stampOf (file);
}

SharedSettingsFile::~SharedSettingsFile()
{
    stopTimer();

    // The last chance to keep this process's changes: after a brief wait for the lock, they are
    // merged into the file even without it.
    save (true);
}

juce::File SharedSettingsFile::getBackupFileFor (const juce::File& settingsFile)
{
    // "Grolt.settings.damaged", then "Grolt.settings (2).damaged" and so on: an earlier backup is
    // never replaced.
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".damaged").getNonexistentSibling();
}

juce::File SharedSettingsFile::getLockFileFor (const juce::File& settingsFile)
{
    // Beside the path every process opens, a link included: a dotfiles folder that the link
    // points into gets no lock files.
    return settingsFile.getSiblingFile ("." + settingsFile.getFileName() + ".lock");
}

juce::File SharedSettingsFile::getFile() const
{
    const juce::ScopedLock sl (lock);
    return file;
}

juce::File SharedSettingsFile::onDisk() const
{
    // Looked up each time: the link may be pointed elsewhere while the plugin runs.
    return PlatformFolders::followLinks (file);
}

//==============================================================================
juce::String SharedSettingsFile::getValue (const juce::String& key, const juce::String& defaultValue)
{
    const juce::ScopedLock sl (lock);
    takeInOtherSaves();
    const auto* value = values.find (key);
    return value != nullptr ? *value : defaultValue;
}

bool SharedSettingsFile::containsKey (const juce::String& key)
{
    const juce::ScopedLock sl (lock);
    takeInOtherSaves();
    return values.find (key) != nullptr;
}

void SharedSettingsFile::setValue (const juce::String& key, const juce::String& value)
{
    store (key, value, {});
}

void SharedSettingsFile::store (const juce::String& key, const juce::String& value, const juce::String& changedChildTag)
{
    if (key.isEmpty())
        return;

    const juce::ScopedLock sl (lock);
    takeInOtherSaves();
    const auto* existing = values.find (key);

    if (existing != nullptr && *existing == value)
        return;

    // A file with more values would be taken for damaged when read again.
    if (existing == nullptr && values.size() >= maxValues)
        return;

    values.set (key, value);
    changed (key, changedChildTag);
}

void SharedSettingsFile::removeValue (const juce::String& key)
{
    const juce::ScopedLock sl (lock);
    takeInOtherSaves();

    if (values.find (key) == nullptr)
        return;

    values.remove (key);
    changed (key, {});
}

std::unique_ptr<juce::XmlElement> SharedSettingsFile::getXmlValue (const juce::String& key)
{
    return XmlInput::parseText (getValue (key, {}));
}

void SharedSettingsFile::setXmlValue (const juce::String& key, const juce::XmlElement& element,
                                      const juce::String& changedChildTag)
{
    store (key, asText (element), changedChildTag);
}

void SharedSettingsFile::changed (const juce::String& key, const juce::String& childTag)
{
    if (file == juce::File() || options.doNotSave)
        return;

    changes[key].insert (childTag);

    if (options.millisecondsBeforeSaving > 0)
        startTimer (options.millisecondsBeforeSaving);
    else if (options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void SharedSettingsFile::timerCallback()
{
    stopTimer();
    saveIfNeeded();
}

//==============================================================================
bool SharedSettingsFile::saveIfNeeded()
{
    return save (false);
}

bool SharedSettingsFile::save (bool isLastSave)
{
    const juce::ScopedLock sl (lock);

    if (changes.empty())
        return true;

    if (file == juce::File() || options.doNotSave)
    {
        changes.clear();
        return true;
    }

    // Saves run on the message thread, which must never stall on another process: one try, and
    // while the lock is busy another a moment later. Only the last save waits, briefly, and then
    // merges without the lock: the holder is stuck (its save takes milliseconds), and the changes
    // would otherwise be lost with this process. A lock file that cannot be opened at all (left
    // by another user, or a folder) would stop every save for good, so then the save goes ahead
    // without the lock between processes; the merge with the file as it is on disk and the
    // rename over it still keep other processes' saves, short of two landing at the same instant.
    const ProcessFileLock processLock (getLockFileFor (file), isLastSave ? lastSaveWaitMs : 0);

    if (processLock.getState() == ProcessFileLock::State::busy && ! isLastSave)
    {
        startTimer (retryAfterMs);
        return false;
    }

    Values merged;
    const auto read = readOrSetAside (merged);

    if (read == DiskRead::damaged)
    {
        // Damaged, and it cannot be moved aside: it is neither read nor overwritten.
        file = juce::File();
        changes.clear();
        return false;
    }

    // Damaged since it was read (by hand, or by another program) and now kept aside: this
    // process's copy is the best there is.
    if (read == DiskRead::setAside)
        merged = values;

    applyChanges (merged);

    if (! writeDisk (merged))
        return false; // the changes wait for the next save

    values = std::move (merged);
    changes.clear();
    lastSeen = stampOf (file);
    return true;
}

SharedSettingsFile::DiskRead SharedSettingsFile::readOrSetAside (Values& into) const
{
    // Twice: another process may have moved the damaged file first, and written a sound one.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (readDisk (into) == DiskRead::ok)
            return DiskRead::ok;

        into.clear();

        // The file a link points to is the one set aside; the link stays, for the next save.
        const auto damaged = onDisk();

        if (damaged.moveFileTo (getBackupFileFor (damaged)))
            return DiskRead::setAside;
    }

    return DiskRead::damaged;
}

void SharedSettingsFile::applyChanges (Values& target) const
{
    for (const auto& [key, childTags] : changes)
    {
        const auto* value = values.find (key);
        std::unique_ptr<juce::XmlElement> mine, theirs;

        if (value != nullptr && ! childTags.count ({}))
        {
            mine = XmlInput::parseText (*value);

            if (const auto* other = target.find (key))
                theirs = XmlInput::parseText (*other);
        }

        // The whole value is ours unless only some children of an element on both sides changed.
        if (mine == nullptr || theirs == nullptr || theirs->getTagName() != mine->getTagName())
        {
            if (value == nullptr)
                target.remove (key);
            else if (target.find (key) != nullptr || target.size() < maxValues)
                target.set (key, *value);

            continue;
        }

        for (const auto& tag : childTags)
        {
            theirs->deleteAllChildElementsWithTagName (tag);

            for (auto* child : mine->getChildWithTagNameIterator (tag))
                theirs->addChildElement (new juce::XmlElement (*child));
        }

        target.set (key, asText (*theirs));
    }
}

void SharedSettingsFile::takeInOtherSaves()
{
    if (file == juce::File())
        return;

    const auto stamp = stampOf (file);

    if (stamp == lastSeen)
        return;

    lastSeen = stamp;
    Values fresh;

    // A damaged file is left to the next save, which keeps it aside.
    if (readDisk (fresh) == DiskRead::ok)
    {
        applyChanges (fresh);
        values = std::move (fresh);
    }
}

//==============================================================================
SharedSettingsFile::DiskRead SharedSettingsFile::readDisk (Values& into) const
{
    into.clear();
    const auto source = onDisk();

    if (! source.existsAsFile())
        return DiskRead::ok;

    juce::MemoryBlock data;

    if (! XmlInput::loadFile (source, data))
        return DiskRead::damaged;

    if (data.getSize() == 0)
        return DiskRead::ok;

    // Beyond what the reader checks: no element after text, which JUCE 7.0.5 crashes writing as
    // single-line XML, and no stored value that would be unsafe to parse again.
    auto xml = XmlInput::parse (data.getData(), data.getSize());

    if (xml == nullptr || ! xml->hasTagName (rootTag) || hasElementAfterText (*xml) || ! valuesAreSafeToParse (*xml))
        return DiskRead::damaged;

    for (auto* value : xml->getChildWithTagNameIterator (valueTag))
    {
        const auto name = value->getStringAttribute ("name");

        if (name.isEmpty())
            continue;

        if (auto* element = value->getFirstChildElement())
            into.set (name, asText (*element));
        else
            into.set (name, value->getStringAttribute ("val"));
    }

    return DiskRead::ok;
}

bool SharedSettingsFile::writeDisk (const Values& toWrite) const
{
    juce::XmlElement document (rootTag);
    const auto& entries = toWrite.getEntries();

    // Prepended from the last, since appending walks the whole list of children each time.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        auto* value = new juce::XmlElement (valueTag);
        document.prependChildElement (value);
        value->setAttribute ("name", it->first);
        const auto& text = it->second;

        // A value that is an element is stored as one, as JUCE's properties files do.
        std::unique_ptr<juce::XmlElement> element;

        if (text.trimStart().startsWithChar ('<'))
            element = XmlInput::parseText (text);

        if (element != nullptr)
            value->addChildElement (element.release());
        else
            value->setAttribute ("val", text);
    }

    // writeTo writes a temporary file beside the target and renames it over the old one; for a
    // link, beside and over the file it links to, so the link stays.
    const auto target = onDisk();
    return target.getParentDirectory().createDirectory().wasOk() && document.writeTo (target);
}

//==============================================================================
bool SharedSettingsFile::DiskStamp::operator== (const DiskStamp& other) const noexcept
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNanoseconds == other.modifiedNanoseconds;
}

SharedSettingsFile::DiskStamp SharedSettingsFile::stampOf (const juce::File& f)
{
    DiskStamp stamp;

    if (f == juce::File())
        return stamp;

#if ! JUCE_WINDOWS
    // Every save renames a new file over the old one, so the inode tells a save apart even within
    // the clock's resolution. stat() follows a link to the file it names.
    struct stat info;

    if (::stat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return stamp;

    stamp.exists = true;
    stamp.device = (juce::uint64) info.st_dev;
    stamp.inode = (juce::uint64) info.st_ino;
    stamp.size = (juce::uint64) info.st_size;
#if JUCE_MAC
    const auto& modified = info.st_mtimespec;
#else
    const auto& modified = info.st_mtim;
#endif
    stamp.modifiedNanoseconds = (juce::int64) modified.tv_sec * 1000000000 + (juce::int64) modified.tv_nsec;
#else
    // As above: the file index tells a save (a rename over the old file) apart, and the time
    // comes in 100 ns steps. Opened without any access, the file stays free for others.
    const auto handle = CreateFileW (f.getFullPathName().toWideCharPointer(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return stamp;

    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle (handle, &info) != 0;
    CloseHandle (handle);

    if (! known)
        return stamp;

    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = ((juce::uint64) info.nFileIndexHigh << 32) | info.nFileIndexLow;
    stamp.size = ((juce::uint64) info.nFileSizeHigh << 32) | info.nFileSizeLow;
    const auto ticks = ((juce::uint64) info.ftLastWriteTime.dwHighDateTime << 32) | info.ftLastWriteTime.dwLowDateTime;
    stamp.modifiedNanoseconds = (juce::int64) ticks * 100;
#endif

    return stamp;
}

} // namespace mirvak
