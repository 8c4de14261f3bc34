#pragma once

#include "../base/ListenerArray.h"
#include "../params/Param.h"
#include "../state/MidiProgramList.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>

namespace mirvak
{

class PluginProcessor;

/** The processor's MIDI: the MIDI and program-change switches, the controller channel, MIDI
    learn and the program changes that select presets.

    The audio thread runs process() over a block's events: controllers go to the owner's mapper
    (first assigned to the learn target, if any), a program change only leaves its number, which
    the message thread's applyPendingProgramChange() loads. The switches and the channel are
    atomics written from any thread (a state restore may come from a host's worker thread);
    listeners hear of them on the thread that made the change. MIDI learn belongs to the message
    thread.
*/
class ProcessorMidi
{
public:
    /** Told about the MIDI switches, the channel filter and MIDI learn (the footer shows them).
        Called on the thread that made the change: a state restore may come from a host's worker
        thread, so a listener that draws only records the change and acts on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void midiEnabledChanged (PluginProcessor*, bool /*enabled*/) {}
        virtual void programChangeEnabledChanged (PluginProcessor*, bool /*enabled*/) {}
        virtual void midiChannelChanged (PluginProcessor*, int /*channel*/) {}
        virtual void midiLearnChanged (PluginProcessor*, bool /*learning*/) {}
    };

    explicit ProcessorMidi (PluginProcessor& owner);

    /** Called when program changes are switched on or off, before the listeners hear of it. */
    std::function<void()> onProgramChangeSwitched;

    /** Audio thread: the controllers and program changes of one block. */
    void process (const juce::MidiBuffer& midi);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setMidiEnabled (bool shouldBeEnabled);
    bool isMidiEnabled() const noexcept { return midiEnabled.load (std::memory_order_relaxed); }
    void setProgramChangeEnabled (bool shouldBeEnabled);
    bool isProgramChangeEnabled() const noexcept { return programChangeEnabled.load (std::memory_order_relaxed); }

    /** 0 = controllers on every channel, 1..16 = only that channel; values outside are clamped. */
    void setMidiChannel (int channel);
    int getMidiChannel() const noexcept { return midiChannel.load (std::memory_order_relaxed); }

    void startMidiLearn (const juce::String& parameterId);
    void stopMidiLearn();
    Param* getMidiLearnTarget() const noexcept { return midiLearnTarget.load(); }
    bool isMidiLearning() const noexcept { return midiLearnCount > 0; }

    /** The list program changes select from: the one shared by the instances of the process
        unless useMidiPrograms() chose another. */
    MidiProgramList& getMidiPrograms() noexcept { return *programList.load(); }
    MidiProgramList& getSharedMidiPrograms() noexcept { return sharedPrograms.get(); }
    void useMidiPrograms (MidiProgramList* list) noexcept;

    /** Message thread: loads the preset of the last program change process() received, if any
        (into the owner's preset manager); true when one was loaded. */
    bool applyPendingProgramChange();

private:
    void notifyListeners (const std::function<void (Listener&)>& fn);

    PluginProcessor& owner;
    ListenerArray<Listener> listeners;

    juce::SharedResourcePointer<MidiProgramList> sharedPrograms;
    std::atomic<MidiProgramList*> programList { &sharedPrograms.get() };
    std::atomic<int> pendingProgram { -1 }; // set by the audio thread, loaded on the message thread

    std::atomic<Param*> midiLearnTarget { nullptr };
    int midiLearnCount = 0;
    std::atomic<int> midiChannel { 0 };
    std::atomic<bool> midiEnabled { false };
    std::atomic<bool> programChangeEnabled { false };

    JUCE_DECLARE_NON_COPYABLE (ProcessorMidi)
};

} // namespace mirvak
