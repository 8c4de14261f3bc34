#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace mirvak
{

/** The presets that MIDI program changes select, shared by every plugin instance in the process
    (hold it through a juce::SharedResourcePointer). The first instance fills it once from the
    "MIDI Programs" folder; afterwards it is read-only, so the audio thread may look up its size
    while message threads read entries. Only each preset's file is kept: a program is read from
    its file when it is chosen (on the message thread), so large presets cost memory only while
    one loads, not for the life of the process.
*/
class MidiProgramList
{
public:
    /** Scans the folder (recursively, "*.pmpreset", within PresetBankScan's bounds) once per
        process; later calls do nothing. Each file isValidPreset accepts becomes a program. */
    void fillOnce (const juce::File& folder, const std::function<bool (const juce::File&)>& isValidPreset);

    int size() const noexcept { return count.load (std::memory_order_acquire); }
    juce::String getPath (int index) const;

    /** The program's preset read from its file now; null for an index outside the list, or a
        file deleted or damaged since the list was filled. Reads a file: never on the audio thread. */
    std::unique_ptr<juce::XmlElement> readElement (int index) const;

private:
    juce::CriticalSection lock;
    bool filled = false;
    std::vector<juce::String> paths;
    std::atomic<int> count { 0 };
};

} // namespace mirvak
