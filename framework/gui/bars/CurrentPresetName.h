#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace mirvak
{

class PresetFileManager;

/** The current preset as the header names it: its file, its name with the modified mark while its
    settings differ from the file, and whether "Save" may write over it (a user preset); at first
    no preset, named "Presets...". The preset manager tells of loads and deletions on the message
    thread but may report the mark from any thread (the audio thread, a host's), so
    reportModified() only stores the news in atomics, comparing the file with the current preset
    by a hash of its path that it can read without a lock, and applyReportedMark() shows it at the
    editor's next tick.
*/
class CurrentPresetName
{
public:
    /** What a preset's name gets while it is modified. */
    static constexpr const char* modifiedMark = " *";

    explicit CurrentPresetName (const PresetFileManager* presetManager);

    /** A preset was loaded; an empty file stands for a state without a preset of its own (pasted,
        or naming a file that is gone), which shows none. A mark still waiting is dropped: it was
        the previous preset's. */
    void presetLoaded (const juce::File& file, const juce::String& name);

    /** A preset file went; true when it was the current preset, which then is none. */
    bool presetDeleted (const juce::File& file);

    /** Any thread: keeps the mark reported for the file, when it is the current preset's. */
    void reportModified (const juce::File& file, bool isModified);

    /** Shows the mark reported since the last call, if any; true when there was one. */
    bool applyReportedMark();

    /** The name with the modified mark when there is one. */
    const juce::String& getDisplayedName() const noexcept { return displayedName; }

    /** The current preset's full path; empty when there is none. */
    const juce::String& getFile() const noexcept { return file; }

    bool isModifiedMarkShown() const noexcept { return modifiedMarkShown; }

    /** Whether "Save" may write over the current preset: it lies outside the read-only banks. */
    bool canUpdate() const noexcept { return updatable; }

    /** Whether a file may be written over now: it exists and lies outside the read-only banks. */
    bool isUpdatable (const juce::File& file) const;

private:
    void showNoPreset();
    void refreshDisplayedName();
    bool isInReadOnlyBank (const juce::File& file) const;
    static juce::int64 pathHash (const juce::File& file) noexcept;

    const PresetFileManager* const presetManager; // null only before the processor is initialised
    juce::String file;
    juce::String name; // without the modified mark
    juce::String displayedName;
    bool modifiedMarkShown = false;
    bool updatable = false;

    std::atomic<juce::int64> currentHash { 0 };
    std::atomic<bool> reportedModified { false }, reportPending { false };

    JUCE_DECLARE_NON_COPYABLE (CurrentPresetName)
};

} // namespace mirvak
