#pragma once

#include "../midi/ParamsMidiMapper.h"
#include "../params/ParamSet.h"
#include "../state/ABStates.h"
#include "../state/FrozenPresetStateManager.h"
#include "../state/GlobalSettings.h"
#include "../state/MidiProgramList.h"
#include "../state/PresetFileManager.h"
#include "../state/PreferencesStateManager.h"
#include "HostParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace mirvak
{

/** The framework's audio processor: the object the host talks to through JUCE's wrappers.

    It owns the parameter set and the undo manager, shows every parameter to the host through a
    HostParameter, applies host writes with source Host and reports every other change back to the
    host exactly once, keeps the MIDI switches, channel filter and MIDI-learn target, switches the
    FPU to flush denormals on each block and hands the audio to its subclass (processAudio).
    A subclass creates its parameters in its constructor; initialise() must be called once after
    construction (the plugin factory does it) before the host sees the processor.
*/
class PluginProcessor : public juce::AudioProcessor,
                        public Param::Listener,
                        public juce::AsyncUpdater,
                        private juce::Timer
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

    /** Which per-user settings file an instance uses. A plugin in a host reads and writes the
        user's; a command-line tool renders the same way on every machine and leaves the user's
        recent list, default preset and frozen set alone, so it reads and writes none. */
    enum class SettingsAccess
    {
        user,
        none
    };

    explicit PluginProcessor (SettingsAccess settingsAccess = SettingsAccess::user);
    ~PluginProcessor() override;

    /** The processor constructed last on the calling thread (nullptr before the first). The LV2
        entry points, which wrap JUCE's, reach the processor that JUCE's wrapper made through it. */
    static PluginProcessor* getLastConstructedOnThisThread() noexcept;

    /** Completes construction: shows the parameters to the host, then calls afterInitialise(). */
    void initialise();
    bool isInitialised() const noexcept { return initialised; }

    //==============================================================================
    using juce::AudioProcessor::addListener;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    using juce::AudioProcessor::removeListener;

    void releaseResources() override {}

    /** Stereo out, from a stereo or a mono input (a mono input feeds both channels of the chain).
        Nothing else: the chain and the dry/wet mix are built for two channels. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Restores a chunk made by getStateInformation or getPresetChunk; false, with nothing
        changed, when the chunk is damaged, foreign or from another product. */
    bool restoreState (const void* data, int sizeInBytes);

    /** A chunk that holds only the current preset and the parameter values, marked as such
        (hostPreset="1"): what the presets of the hosts' own menus carry. Restored, it sets the
        parameters as loading the preset in the browser does (frozen ones keep their values) and
        leaves the rest of the instance as it is: MIDI switches, channel and mapping, frozen
        flags, preferences and the editor's size. */
    void getPresetChunk (juce::MemoryBlock& destData);

    //==============================================================================
    virtual void afterInitialise() {}
    virtual void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual void processMidi (juce::MidiBuffer& midi);
    virtual int getReleaseYear() const = 0;
    virtual juce::String getInfoText() const;
    virtual juce::AudioProcessorEditor* createPluginEditor() = 0;
    virtual std::unique_ptr<juce::XmlElement> createInfoXml() const;
    virtual juce::PropertiesFile::Options getPropertiesFileOptions() const;
    virtual void onParamChanged (Param* param, double value, double normalisedValue, int source) = 0;

    //==============================================================================
    /** A value written by the host, normalised; applied with source Host, never echoed. */
    void setParameterFromHost (int index, float normalisedValue);

    void beginParameterGesture (Param* param);
    void endParameterGesture (Param* param);

    Param* getParam (int index) const noexcept { return params.getParam (index); }
    Param* getParamById (const juce::String& id) const noexcept { return params.getParamById (id); }
    ParamSet& getParamSet() noexcept { return params; }
    GlobalSettings& getSettings() noexcept { return *settings; }
    ParamsMidiMapper& getMidiMapper() noexcept { return *midiMapper; }
    FrozenPresetStateManager& getFrozenManager() noexcept { return *frozenManager; }
    PreferencesStateManager& getPreferencesManager() noexcept { return *preferencesManager; }

    /** The preset managers of the parameters and of the MIDI mapping; null before initialise(). */
    PresetFileManager* getPresetManager() noexcept { return presetManager.get(); }
    PresetFileManager* getMidiPresetManager() noexcept { return midiPresetManager.get(); }
    MidiProgramList& getMidiPrograms() noexcept { return *programList.load(); }

    /** Makes program changes select from another list than the one shared by the instances of
        the process (which only a processor with the user's settings fills, from the user's
        "MIDI Programs" folder); nullptr goes back to the shared one. The list must outlive its
        use; call it before processing starts. */
    void useMidiPrograms (MidiProgramList* list) noexcept;

    /** Loads the preset of the last program change processBlock received, if any; true when one
        was loaded. While program changes are enabled a message-thread timer does this every 30 ms
        (the audio thread only leaves the program number, so it neither posts messages nor allocates); an offline
       renderer, which runs no message loop, calls it between blocks, as a host's message thread would. */
    bool applyPendingProgramChange();

    /** The bank folders: factory and designers under the common data folder, user ones under
        the user's; each manager's, created by initialise() when missing. */
    juce::File getFactoryPresetFolder() const;
    juce::File getDesignersPresetFolder() const;
    juce::File getUserPresetFolder() const;
    juce::File getFactoryMidiPresetFolder() const;
    juce::File getUserMidiPresetFolder() const;
    juce::File getMidiProgramsFolder() const { return getUserPresetFolder().getChildFile ("MIDI Programs"); }

    /** The host interface, for behaviour that differs by host (the AAX default-preset values).
        Set before initialise() to test another host's behaviour. */
    void setWrapperTypeForBehaviour (WrapperType type) noexcept { behaviourWrapper = type; }
    bool isRunningAsAax() const noexcept;
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** The A/B comparison states of the editor's header; they outlive every editor, as the
        switches in the undo history do. Message thread only. */
    ABStates& getABStates() noexcept { return abStates; }

    HostParameter* getHostParameter (int index) const noexcept;

    juce::String getVersionString() const { return JucePlugin_VersionString; }

    /** The wrapper's name as shown in the info text ("VST", "VST3", "LV2", ...), empty otherwise. */
    juce::String getWrapperName() const;

    //==============================================================================
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setMidiEnabled (bool shouldBeEnabled);
    bool isMidiEnabled() const noexcept { return midiEnabled.load (std::memory_order_relaxed); }
    void setProgramChangeEnabled (bool shouldBeEnabled);
    bool isProgramChangeEnabled() const noexcept { return programChangeEnabled.load (std::memory_order_relaxed); }

    /** 0 = controllers on every channel, 1..16 = only that channel. */
    void setMidiChannel (int channel);
    int getMidiChannel() const noexcept { return midiChannel.load (std::memory_order_relaxed); }

    void startMidiLearn (const juce::String& parameterId);
    void stopMidiLearn();
    Param* getMidiLearnTarget() const noexcept { return midiLearnTarget.load(); }
    bool isMidiLearning() const noexcept { return midiLearnCount > 0; }

    int getEditorWidth() const noexcept { return editorWidth.load (std::memory_order_relaxed); }
    int getEditorHeight() const noexcept { return editorHeight.load (std::memory_order_relaxed); }
    void setEditorSize (int width, int height) noexcept
    {
        editorWidth.store (width, std::memory_order_relaxed);
        editorHeight.store (height, std::memory_order_relaxed);
    }

    //==============================================================================
    void paramValueChanged (Param* param, double value, double normalisedValue, int source) override;

protected:
    void handleAsyncUpdate() override;

    /** Holds JUCE's message thread still while the processor is taken apart on another thread.
        Some hosts (LV2 on Linux) delete a plugin on a thread of their own while the message
        thread inside the plugin runs its timers and async updates, which use the members being
        destroyed. The most derived destructor calls it first thing (this class's destructor calls
        it too); the lock is released once the last member is gone. Nothing happens on the message
        thread itself. */
    void lockMessageThreadForTeardown();

private:
    std::unique_ptr<juce::MessageManagerLock> teardownLock; // the first member, so destroyed last

protected:
    // Declaration order is construction order; destruction runs the other way, so the settings
    // are written last.
    std::unique_ptr<GlobalSettings> settings;
    std::unique_ptr<ParamsMidiMapper> midiMapper;
    std::unique_ptr<FrozenPresetStateManager> frozenManager;
    std::unique_ptr<PreferencesStateManager> preferencesManager;
    std::unique_ptr<PresetFileManager> presetManager, midiPresetManager;
    juce::SharedResourcePointer<MidiProgramList> midiPrograms;
    std::atomic<MidiProgramList*> programList { &midiPrograms.get() };
    std::atomic<int> pendingProgram { -1 }; // set by the audio thread, loaded on the message thread

    /** Reports the changes that were made while the host was setting a parameter (or, for a
        VST3 host, off the message thread). */
    void flushPendingReports();

    /** True for hosts that hear of the plugin's own changes only from the message thread: a
        VST3 host takes them as edits of the plugin's controller there, and off it (as output
        changes of a block) many a host, JUCE's own among them, only passes them on. */
    bool reportsOnlyFromMessageThread() const noexcept;

    /** True for hosts that must hear of the plugin's own changes from processBlock only: an LV2
        wrapper drops reports that come from another thread while its audio thread applies a
        host's write, and sends what it hears only with a block's output anyway. */
    bool reportsOnlyFromAudioThread() const noexcept;

    ParamSet params { "PARAMS" };

    ABStates abStates; // before the undo history, whose switches refer to it
    juce::UndoManager undoManager;

private:
    void notifyListeners (const std::function<void (Listener&)>& fn);
    void timerCallback() override;
    void updateTimer();
    void reportToHost (size_t index, float normalisedValue);
    bool isEchoOfAReport (size_t index, float normalisedValue) noexcept;
    void restoreCurrentPresets (const juce::XmlElement& root);
    /** The parameter values and the current preset, as host states and preset chunks hold them. */
    void writePresetState (juce::XmlElement& root);

    const SettingsAccess settingsMode;

    ListenerArray<Listener> listeners;
    std::vector<HostParameter*> hostParameters; // owned by juce::AudioProcessor

    // Changes made by the plugin itself while a host write is being applied (a linked partner
    // gain, say). Wrappers ignore reports made inside their own set-parameter call, so these wait
    // for the next block or message-thread callback. One flag per host parameter, made at
    // initialisation, so marking and flushing never allocate.
    std::unique_ptr<std::atomic<bool>[]> pendingReports;
    std::atomic<bool> anyPendingReport { false };

    // Restores setting values right now (on any thread): their changes wait, then go together.
    std::atomic<int> restoresInProgress { 0 };
    void finishRestore (bool reportEveryValue) noexcept;

    // Where the host plays reports back to the plugin as writes of its own (VST3), the values of
    // the last few reports per host parameter, newest first, whose echoes are awaited: a write
    // that brings back exactly one of them is taken for its echo and dropped, with the older
    // ones, which the host played back before it. An echo can come late (in a block the host
    // began before a newer report or before a write of its own) and must not undo what came
    // after it. NaN where none is awaited.
    static constexpr size_t awaitedEchoes = 4;
    std::unique_ptr<std::atomic<float>[]> reportedValues; // awaitedEchoes per host parameter
    std::atomic<int> editorWidth { -1 }, editorHeight { -1 };

    // A state restored off the message thread: its values apply at once, its current presets
    // (files, recent list, listeners) on the message thread.
    juce::SpinLock pendingRestoreLock;
    std::unique_ptr<juce::XmlElement> pendingRestore;
    std::atomic<Param*> midiLearnTarget { nullptr };
    int midiLearnCount = 0;
    std::atomic<int> midiChannel { 0 };
    std::atomic<bool> midiEnabled { false };
    std::atomic<bool> programChangeEnabled { false };
    bool initialised = false;
    WrapperType behaviourWrapper = wrapperType_Undefined;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};

} // namespace mirvak
