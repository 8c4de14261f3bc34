#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <vector>

namespace mirvak
{

/** The preset files of the bank folders, found once and shared by every instance of the process
    (hold it through a juce::SharedResourcePointer): a new instance lists the banks from the last
    scan instead of opening every file again. A folder is scanned again when one of the folders
    walked has changed since (a file added, removed or renamed), or when asked; files seen before
    and unchanged since are not read again. The walk is bounded: at most maxDepth folders deep and
    maxEntries entries in all, following a linked folder only when it leads to a folder inside the
    bank that the walk has not been in (a link to elsewhere on the disk, or back up the bank, is
    left out). Reads files: never on the audio thread. Any other thread may use it.
*/
class PresetBankScan
{
public:
    static constexpr int maxDepth = 16;
    static constexpr int maxEntries = 100000;

    /** The readable presets (files named "*" + extension, not hidden, that XmlInput parses)
        under folder, in the natural order of their paths (bank by bank, "Preset 2" before
        "Preset 10"), as the MIDI program numbers go: the file system's own order is alphabetical
        on one system and arbitrary on another, and the previous and next preset follow this list. */
    juce::StringArray getPresets (const juce::File& folder, const juce::String& extension);

    /** Makes the next getPresets() of every folder at, above or under this one scan again. */
    void invalidate (const juce::File& folder);

    /** How many times getPresets() has walked a folder, for checks that instances share walks. */
    int getWalkCount() const noexcept { return walks.load(); }

    /** A file's or folder's modification time to the nanosecond (a millisecond may hold several
        changes); zero for one that does not exist. */
    using Stamp = juce::int64;
    static Stamp stampOf (const juce::File& file);

    /** Walks folder within the bounds above, calling visit for each file that matches the
        wildcard (hidden files left out) until it returns false; folders are entered as met,
        hidden ones only when asked. Adds every folder entered, with its stamp, to folders when
        given. */
    static void walk (const juce::File& folder, const juce::String& wildcard, bool enterHiddenFolders,
                      const std::function<bool (const juce::File&)>& visit,
                      std::vector<std::pair<juce::File, Stamp>>* folders = nullptr);

    /** True when some file under folder (within the bounds, hidden folders left out) matches
        the wildcard. */
    static bool containsAny (const juce::File& folder, const juce::String& wildcard);

private:
    struct FileStamp
    {
        juce::int64 size = -1;
        Stamp modified = 0;
        bool valid = false;
    };

    struct Listing
    {
        juce::StringArray presets;
        std::vector<std::pair<juce::File, Stamp>> folders; // what the walk entered, as it was
        bool stale = true; // never scanned, or asked to scan again
    };

    bool isCurrent (const Listing& listing) const;
    bool isValid (const juce::File& file);

    juce::CriticalSection lock;
    std::map<juce::String, Listing> listings; // by folder and extension
    std::map<juce::String, FileStamp> stamps; // by file
    std::atomic<int> walks { 0 };
};

} // namespace mirvak
