#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mirvak
{

/** The values of one settings file as every user of it in the process sees them, and the way
    they reach the disk when other processes use the same file.

    Everything in one process that opens the same file shares one object, so a change made
    through one is seen by all at once. Each change is remembered by its key, and for an element
    value by the child element that changed in it. A save takes an exclusive lock shared with
    other processes, reads the file as it is on disk at that moment, applies only the remembered
    changes and writes the result beside the file before renaming it over: whatever other
    processes wrote meanwhile stays. A read first takes in another process's save when the file
    has changed on disk since it was last read.

    A save never waits for the lock: when another process holds it, the save is tried again a
    moment later from a timer, and only the last one, when the object goes, waits a few tens of
    milliseconds before it merges its changes into the file without the lock. A lock file that
    cannot be opened at all (left by another user, or not a file) does not stop saves: they go
    ahead without the lock between processes. When the file is a symbolic link, the file it
    links to is read, written and set aside, and the link stays.

    The file keeps JUCE's properties format (a "PROPERTIES" root, one "VALUE" per key with the
    value in "val" or, for an element, as its child) and is read through the checked XML reader;
    a file that cannot be read safely is moved aside under a name of its own, never overwritten.
*/
class SharedSettingsFile : private juce::Timer
{
public:
    /** The object for a file, shared with every other user of that file in the process. An empty
        file, or options that forbid saving, give an object of the caller's own that lives in
        memory only. */
    static std::shared_ptr<SharedSettingsFile> open (const juce::File& file, const juce::PropertiesFile::Options& options);

    ~SharedSettingsFile() override;

    /** The most values a file may hold, far above anything the plugin writes: a file with more
        is taken for damaged, and a new key beyond it is not stored. */
    static constexpr int maxValues = 4096;

    /** Where a damaged settings file is kept: beside it, under a name no earlier backup has. */
    static juce::File getBackupFileFor (const juce::File& file);

    /** The lock file that processes sharing the settings file take turns on. */
    static juce::File getLockFileFor (const juce::File& file);

    /** The file, or an empty one when the values live in memory only. */
    juce::File getFile() const;

    juce::String getValue (const juce::String& key, const juce::String& defaultValue);
    bool containsKey (const juce::String& key);
    void setValue (const juce::String& key, const juce::String& value);
    void removeValue (const juce::String& key);

    /** The value parsed as an element (through the checked reader), or null. */
    std::unique_ptr<juce::XmlElement> getXmlValue (const juce::String& key);

    /** Stores an element. With a child tag, only that tag's children count as changed: a save
        keeps the element's other children as they are on disk by then. */
    void setXmlValue (const juce::String& key, const juce::XmlElement& element, const juce::String& changedChildTag = {});

    /** Writes the changes not yet saved; true when there were none or they were written. It
        never waits: while another process holds the file's lock, nothing is written, false is
        returned and the save is tried again from a timer. */
    bool saveIfNeeded();

private:
    SharedSettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options);

    /** Keys and their values in the order the file lists them, each found by its key at once:
        reading and merging cost time in proportion to the file's size. */
    class Values
    {
    public:
        const juce::String* find (const juce::String& key) const;
        void set (const juce::String& key, const juce::String& value);
        void remove (const juce::String& key);
        void clear();
        int size() const noexcept { return (int) entries.size(); }
        const std::vector<std::pair<juce::String, juce::String>>& getEntries() const noexcept { return entries; }

    private:
        std::vector<std::pair<juce::String, juce::String>> entries;
        std::unordered_map<juce::String, size_t> positions;
    };

    /** What identifies the file's content on disk, to notice another process's save. */
    struct DiskStamp
    {
        bool exists = false;
        juce::uint64 device = 0, inode = 0, size = 0;
        juce::int64 modifiedNanoseconds = 0;

        bool operator== (const DiskStamp& other) const noexcept;
        bool operator!= (const DiskStamp& other) const noexcept { return ! operator== (other); }
    };

    static DiskStamp stampOf (const juce::File& file);

    enum class DiskRead
    {
        ok,       // the values were read (a missing or empty file reads as no values)
        damaged,  // the file is there but cannot be read safely
        setAside, // it could not be read safely and was moved aside: there are no values
    };

    DiskRead readDisk (Values& into) const;

    /** Reads the file; one that cannot be read safely is moved aside and reads as no values.
        damaged when it can neither be read nor moved. */
    DiskRead readOrSetAside (Values& into) const;

    /** Writes the changes into the file as it is on disk now, under the lock between processes.
        While another process holds the lock, the save is tried again later, or, as the last one,
        goes ahead after a brief wait. */
    bool save (bool isLastSave);
    bool writeDisk (const Values& values) const;
    void store (const juce::String& key, const juce::String& value, const juce::String& changedChildTag);
    void applyChanges (Values& target) const;

    /** The file that is read and written: the settings file, or what it finally links to. */
    juce::File onDisk() const;
    void takeInOtherSaves();
    void changed (const juce::String& key, const juce::String& childTag);
    void timerCallback() override;

    juce::File file; // empty when in memory only
    const juce::PropertiesFile::Options options;
    juce::CriticalSection lock;
    Values values;                                          // keys are case-sensitive
    std::map<juce::String, std::set<juce::String>> changes; // key → changed child tags; "" the whole value
    DiskStamp lastSeen;

    JUCE_DECLARE_NON_COPYABLE (SharedSettingsFile)
};

} // namespace mirvak
