#pragma once

#include "HostReporter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace mirvak
{

class PluginProcessor;

/** The state of one plugin instance as the host saves and restores it: the parameter values and
    current presets, the MIDI switches, channel and mapping, the frozen flags, the preferences and
    the editor's size; and the preset chunk, which holds the parameter part only.

    Hosts save and restore from threads of their own (autosaves, worker threads): what is read or
    set there is atomic or goes through its owner's lock. A restore off the message thread applies
    its values at once and leaves the current presets (files, recent list, listeners) for the
    message thread, which takes them with applyPendingRestore(). Every value a restore sets is
    reported to the host through the HostReporter, once, when the restore is done.
*/
class InstanceState
{
public:
    InstanceState (PluginProcessor& owner, HostReporter& reporter);

    /** The whole instance (any thread). */
    void save (juce::MemoryBlock& destData);

    /** A chunk that holds only the current preset and the parameter values, marked as such
        (hostPreset="1"). */
    void savePresetChunk (juce::MemoryBlock& destData);

    /** Restores a chunk made by save or savePresetChunk; false, with nothing changed, when the
        chunk is damaged, foreign or from another product. A restore off the message thread asks
        the owner for an async update, in which applyPendingRestore() is to run. */
    bool restore (const void* data, int sizeInBytes);

    /** Message thread: the current presets of the last restore made on another thread, if any. */
    void applyPendingRestore();

    int getEditorWidth() const noexcept { return editorWidth.load (std::memory_order_relaxed); }
    int getEditorHeight() const noexcept { return editorHeight.load (std::memory_order_relaxed); }
    void setEditorSize (int width, int height) noexcept
    {
        editorWidth.store (width, std::memory_order_relaxed);
        editorHeight.store (height, std::memory_order_relaxed);
    }

private:
    /** The parameter values and the current preset, as host states and preset chunks hold them. */
    void writePresetState (juce::XmlElement& root);

    PluginProcessor& owner;
    HostReporter& reporter;

    std::atomic<int> editorWidth { -1 }, editorHeight { -1 };

    juce::SpinLock pendingRestoreLock;
    std::unique_ptr<juce::XmlElement> pendingRestore;

    JUCE_DECLARE_NON_COPYABLE (InstanceState)
};

} // namespace mirvak
