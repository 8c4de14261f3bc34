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
    while message threads read entries.
*/
class MidiProgramList
{
public:
    /** Scans the folder (recursively, "*.pmpreset") once per process; later calls do nothing. */
    void fillOnce (const juce::File& folder, const std::function<bool (const juce::File&)>& isValidPreset);

    int size() const noexcept { return count.load (std::memory_order_acquire); }
    juce::String getPath (int index) const;
    const juce::XmlElement* getElement (int index) const;

private:
    struct Entry
    {
        juce::String path;
        std::unique_ptr<juce::XmlElement> element;
    };

    juce::CriticalSection lock;
    bool filled = false;
    std::vector<Entry> entries;
    std::atomic<int> count { 0 };
};

} // namespace mirvak
