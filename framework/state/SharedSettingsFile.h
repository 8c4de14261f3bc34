#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <set>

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

    /** Writes the changes not yet saved; true when there were none or they were written. When
        another process holds the file's lock for seconds, nothing is written and the save is
        tried again later. */
    bool saveIfNeeded();

private:
    SharedSettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options);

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

    DiskRead readDisk (juce::StringPairArray& into) const;

    /** Reads the file; one that cannot be read safely is moved aside and reads as no values.
        damaged when it can neither be read nor moved. */
    DiskRead readOrSetAside (juce::StringPairArray& into) const;

    /** Writes the changes into the file as it is on disk now, under the lock between processes.
        Without the lock in time, the save is tried again later, or, at the very end, goes
        ahead. */
    bool save (bool evenWithoutLock);
    bool writeDisk (const juce::StringPairArray& values) const;
    void store (const juce::String& key, const juce::String& value, const juce::String& changedChildTag);
    void applyChanges (juce::StringPairArray& target) const;
    void takeInOtherSaves();
    void changed (const juce::String& key, const juce::String& childTag);
    void timerCallback() override;

    juce::File file; // empty when in memory only
    const juce::PropertiesFile::Options options;
    juce::CriticalSection lock;
    juce::StringPairArray values { false };                 // keys are case-sensitive
    std::map<juce::String, std::set<juce::String>> changes; // key → changed child tags; "" the whole value
    DiskStamp lastSeen;

    JUCE_DECLARE_NON_COPYABLE (SharedSettingsFile)
};

} // namespace mirvak
