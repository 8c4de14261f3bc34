#include "SharedSettingsFile.h"

#include "../services/XmlInput.h"

#include <cstring>
#include <mutex>

#if ! JUCE_WINDOWS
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

    /** Held while one process reads, merges and writes the settings: an exclusive lock on a small
        file beside them, in the user's own folder (JUCE's InterProcessLock keeps its files in a
        folder shared by every user of the machine). Another process holds it only for the few
        milliseconds of a save, so a wait of seconds means that process is stuck (stopped in a
        debugger, say); the system releases the lock if its holder dies. */
    class ProcessFileLock
    {
    public:
        ProcessFileLock (const juce::File& lockFile, int timeoutMs)
        {
#if ! JUCE_WINDOWS
            lockFile.getParentDirectory().createDirectory();
            handle = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

            if (handle < 0)
                return;

            const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            for (;;)
            {
                if (::flock (handle, LOCK_EX | LOCK_NB) == 0)
                {
                    locked = true;
                    return;
                }

                if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() > giveUpAt)
                    return;

                juce::Thread::sleep (1);
            }
#else
            // No lock between processes here: the merge alone keeps other processes' changes.
            juce::ignoreUnused (lockFile, timeoutMs);
            locked = true;
#endif
        }

        ~ProcessFileLock()
        {
#if ! JUCE_WINDOWS
            if (handle >= 0)
                ::close (handle); // releases the lock
#endif
        }

        bool isLocked() const noexcept
        {
            return locked;
        }

    private:
        int handle = -1;
        bool locked = false;

        JUCE_DECLARE_NON_COPYABLE (ProcessFileLock)
    };

    constexpr int lockTimeoutMs = 5000;
    constexpr int retryAfterMs = 1000;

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
    the file as a whole cannot see. */
static bool valuesAreSafeToParse (const juce::XmlElement& document)
{
    for (auto* value : document.getChildWithTagNameIterator (valueTag))
    {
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

    // The last chance to keep this process's changes: after a wait for the lock, they are merged
    // into the file even without it.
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
    return settingsFile.getSiblingFile ("." + settingsFile.getFileName() + ".lock");
}

juce::File SharedSettingsFile::getFile() const
{
    const juce::ScopedLock sl (lock);
    return file;
}

//==============================================================================
juce::String SharedSettingsFile::getValue (const juce::String& key, const juce::String& defaultValue)
{
    const juce::ScopedLock sl (lock);
    takeInOtherSaves();
    const auto index = values.getAllKeys().indexOf (key);
    return index >= 0 ? values.getAllValues()[index] : defaultValue;
}

bool SharedSettingsFile::containsKey (const juce::String& key)
{
    const juce::ScopedLock sl (lock);
    takeInOtherSaves();
    return values.getAllKeys().contains (key);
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
    const auto index = values.getAllKeys().indexOf (key);

    if (index >= 0 && values.getAllValues()[index] == value)
        return;

    values.set (key, value);
    changed (key, changedChildTag);
}

void SharedSettingsFile::removeValue (const juce::String& key)
{
    const juce::ScopedLock sl (lock);
    takeInOtherSaves();

    if (! values.getAllKeys().contains (key))
        return;

    values.remove (juce::StringRef (key));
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

bool SharedSettingsFile::save (bool evenWithoutLock)
{
    const juce::ScopedLock sl (lock);

    if (changes.empty())
        return true;

    if (file == juce::File() || options.doNotSave)
    {
        changes.clear();
        return true;
    }

    const ProcessFileLock processLock (getLockFileFor (file), lockTimeoutMs);

    if (! processLock.isLocked() && ! evenWithoutLock)
    {
        startTimer (retryAfterMs); // later, rather than over another process's save
        return false;
    }

    juce::StringPairArray merged (false);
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

    values = merged;
    changes.clear();
    lastSeen = stampOf (file);
    return true;
}

SharedSettingsFile::DiskRead SharedSettingsFile::readOrSetAside (juce::StringPairArray& into) const
{
    // Twice: another process may have moved the damaged file first, and written a sound one.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (readDisk (into) == DiskRead::ok)
            return DiskRead::ok;

        into.clear();

        if (file.moveFileTo (getBackupFileFor (file)))
            return DiskRead::setAside;
    }

    return DiskRead::damaged;
}

void SharedSettingsFile::applyChanges (juce::StringPairArray& target) const
{
    for (const auto& [key, childTags] : changes)
    {
        const auto index = values.getAllKeys().indexOf (key);
        std::unique_ptr<juce::XmlElement> mine, theirs;

        if (index >= 0 && ! childTags.count ({}))
        {
            mine = XmlInput::parseText (values.getAllValues()[index]);
            theirs = XmlInput::parseText (target.getValue (key, {}));
        }

        // The whole value is ours unless only some children of an element on both sides changed.
        if (mine == nullptr || theirs == nullptr || theirs->getTagName() != mine->getTagName())
        {
            if (index >= 0)
                target.set (key, values.getAllValues()[index]);
            else
                target.remove (juce::StringRef (key));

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
    juce::StringPairArray fresh (false);

    // A damaged file is left to the next save, which keeps it aside.
    if (readDisk (fresh) == DiskRead::ok)
    {
        applyChanges (fresh);
        values = fresh;
    }
}

//==============================================================================
SharedSettingsFile::DiskRead SharedSettingsFile::readDisk (juce::StringPairArray& into) const
{
    into.clear();

    if (! file.existsAsFile())
        return DiskRead::ok;

    juce::MemoryBlock data;

    if (! XmlInput::loadFile (file, data))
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

bool SharedSettingsFile::writeDisk (const juce::StringPairArray& toWrite) const
{
    juce::XmlElement document (rootTag);

    for (int i = 0; i < toWrite.size(); ++i)
    {
        auto* value = document.createNewChildElement (valueTag);
        value->setAttribute ("name", toWrite.getAllKeys()[i]);
        const auto& text = toWrite.getAllValues()[i];

        // A value that is an element is stored as one, as JUCE's properties files do.
        std::unique_ptr<juce::XmlElement> element;

        if (text.trimStart().startsWithChar ('<'))
            element = XmlInput::parseText (text);

        if (element != nullptr)
            value->addChildElement (element.release());
        else
            value->setAttribute ("val", text);
    }

    // writeTo writes a temporary file beside it and renames it over the old one.
    return file.getParentDirectory().createDirectory().wasOk() && document.writeTo (file);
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
    // the clock's resolution.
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
    stamp.exists = f.existsAsFile();
    stamp.size = (juce::uint64) f.getSize();
    stamp.modifiedNanoseconds = f.getLastModificationTime().toMilliseconds() * 1000000;
#endif

    return stamp;
}

} // namespace mirvak
