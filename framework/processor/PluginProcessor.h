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
#include "HostReporter.h"
#include "InstanceState.h"
#include "ProcessorMidi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace mirvak
{

/** The framework's audio processor: the object the host talks to through JUCE's wrappers.

    It owns the parameter set, the undo manager and the preset managers, shows every parameter to
    the host through a HostParameter and applies host writes with source Host, switches the FPU to
    flush denormals on each block and hands the audio to its subclass (processAudio). Three parts
    do the rest, each in a class of its own: the HostReporter reports every other change back to
    the host exactly once, the InstanceState saves and restores the instance, and ProcessorMidi
    keeps the MIDI switches, channel filter, MIDI-learn target and program changes.
    A subclass creates its parameters in its constructor; initialise() must be called once after
    construction (the plugin factory does it) before the host sees the processor.
*/
class PluginProcessor : public juce::AudioProcessor,
                        public Param::Listener,
                        public juce::AsyncUpdater,
                        private juce::Timer
{
public:
    /** Told about the MIDI switches, the channel filter and MIDI learn (ProcessorMidi). */
    using Listener = ProcessorMidi::Listener;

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
    MidiProgramList& getMidiPrograms() noexcept { return midiControl.getMidiPrograms(); }

    /** Makes program changes select from another list than the one shared by the instances of
        the process (which only a processor with the user's settings fills, from the user's
        "MIDI Programs" folder); nullptr goes back to the shared one. The list must outlive its
        use; call it before processing starts. */
    void useMidiPrograms (MidiProgramList* list) noexcept { midiControl.useMidiPrograms (list); }

    /** Loads the preset of the last program change processBlock received, if any; true when one
        was loaded. While program changes are enabled a message-thread timer does this every 30 ms
        (the audio thread only leaves the program number, so it neither posts messages nor allocates); an offline
       renderer, which runs no message loop, calls it between blocks, as a host's message thread would. */
    bool applyPendingProgramChange() { return midiControl.applyPendingProgramChange(); }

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
    void setWrapperTypeForBehaviour (WrapperType type) noexcept;
    bool isRunningAsAax() const noexcept;
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** The A/B comparison states of the editor's header; they outlive every editor, as the
        switches in the undo history do. Message thread only. */
    ABStates& getABStates() noexcept { return abStates; }

    HostParameter* getHostParameter (int index) const noexcept { return reporter.getHostParameter (index); }

    juce::String getVersionString() const { return JucePlugin_VersionString; }

    /** The wrapper's name as shown in the info text ("VST", "VST3", "LV2", ...), empty otherwise. */
    juce::String getWrapperName() const;

    //==============================================================================
    void addListener (Listener* listener) { midiControl.addListener (listener); }
    void removeListener (Listener* listener) { midiControl.removeListener (listener); }

    void setMidiEnabled (bool shouldBeEnabled) { midiControl.setMidiEnabled (shouldBeEnabled); }
    bool isMidiEnabled() const noexcept { return midiControl.isMidiEnabled(); }
    void setProgramChangeEnabled (bool shouldBeEnabled) { midiControl.setProgramChangeEnabled (shouldBeEnabled); }
    bool isProgramChangeEnabled() const noexcept { return midiControl.isProgramChangeEnabled(); }

    /** 0 = controllers on every channel, 1..16 = only that channel. */
    void setMidiChannel (int channel) { midiControl.setMidiChannel (channel); }
    int getMidiChannel() const noexcept { return midiControl.getMidiChannel(); }

    void startMidiLearn (const juce::String& parameterId) { midiControl.startMidiLearn (parameterId); }
    void stopMidiLearn() { midiControl.stopMidiLearn(); }
    Param* getMidiLearnTarget() const noexcept { return midiControl.getMidiLearnTarget(); }
    bool isMidiLearning() const noexcept { return midiControl.isMidiLearning(); }

    int getEditorWidth() const noexcept { return instanceState.getEditorWidth(); }
    int getEditorHeight() const noexcept { return instanceState.getEditorHeight(); }
    void setEditorSize (int width, int height) noexcept { instanceState.setEditorSize (width, height); }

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

    ParamSet params { "PARAMS" };

    ABStates abStates; // before the undo history, whose switches refer to it
    juce::UndoManager undoManager;

private:
    void timerCallback() override;
    void updateTimer();
    bool behavesAs (WrapperType type) const noexcept { return wrapperType == type || behaviourWrapper == type; }

    const SettingsAccess settingsMode;
    bool initialised = false;
    WrapperType behaviourWrapper = wrapperType_Undefined;

    HostReporter reporter;
    ProcessorMidi midiControl { *this };
    InstanceState instanceState { *this, reporter };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};

} // namespace mirvak
