#include "PluginProcessor.h"

#include "TwoStepEditor.h"

#include "../base/NumberText.h"
#include "../base/PlatformFolders.h"
#include "../base/XmlInput.h"
#include "../dsp/SampleGuard.h"

namespace mirvak
{

namespace
{
    // The processor this thread constructed last. Initial-exec storage exists before a host's
    // threads first run our code, so reading it never allocates (see ListenerArray.cpp).
    thread_local PluginProcessor* lastConstructed __attribute__ ((tls_model ("initial-exec"))) = nullptr;
}

PluginProcessor::PluginProcessor (SettingsAccess settingsAccessToUse)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      settingsMode (settingsAccessToUse)
{
    auto options = getPropertiesFileOptions();
    options.doNotSave = options.doNotSave || settingsMode == SettingsAccess::none;

    // Without a file the settings start empty and live in memory only.
    settings = std::make_unique<GlobalSettings> (
        settingsMode == SettingsAccess::user ? GlobalSettings::getDefaultFile (JucePlugin_Manufacturer, JucePlugin_Name)
                                             : juce::File(),
        options);
    midiMapper = std::make_unique<ParamsMidiMapper> (params);
    frozenManager = std::make_unique<FrozenPresetStateManager> (params);
    preferencesManager = std::make_unique<PreferencesStateManager>();
    reporter.setHostThreads (behavesAs (wrapperType_VST3), behavesAs (wrapperType_LV2));
    midiControl.onProgramChangeSwitched = [this] { updateTimer(); };
    lastConstructed = this;
}

PluginProcessor* PluginProcessor::getLastConstructedOnThisThread() noexcept
{
    return lastConstructed;
}

juce::PropertiesFile::Options PluginProcessor::getPropertiesFileOptions() const
{
    return GlobalSettings::makeOptions (JucePlugin_Manufacturer, JucePlugin_Name);
}

PluginProcessor::~PluginProcessor()
{
    if (lastConstructed == this)
        lastConstructed = nullptr;

    lockMessageThreadForTeardown();
    stopTimer();
    cancelPendingUpdate();

    // The preset managers listen to the parameter set and the mapper: they go first.
    midiPresetManager.reset();
    presetManager.reset();

    for (int i = 0; i < params.size(); ++i)
        params.getParam (i)->removeListener (this);
}

void PluginProcessor::lockMessageThreadForTeardown()
{
    if (teardownLock != nullptr)
        return;

    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && ! mm->isThisTheMessageThread())
        teardownLock = std::make_unique<juce::MessageManagerLock>();
}

static juce::String productPath()
{
    return juce::String (JucePlugin_Manufacturer) + "/" + JucePlugin_Name;
}

static juce::File productFolder (const juce::File& base)
{
    return base.getChildFile (productPath());
}

static juce::File commonProductFolder()
{
    return productFolder (PlatformFolders::getCommonDataFolder (productPath()));
}

void PluginProcessor::initialise()
{
    if (initialised)
        return;

    initialised = true;

    // One host parameter per parameter of the set; the host index is the set's index.
    std::vector<HostParameter*> hostParameters;

    for (int i = 0; i < params.size(); ++i)
    {
        auto* hostParam = new HostParameter (*this, *params.getParam (i), i);
        hostParameters.push_back (hostParam);
        addParameter (hostParam);
    }

    reporter.prepare (std::move (hostParameters));

    // The shared folder is looked for once (the look walks the candidates' trees), so that every
    // bank of this instance comes from the same one.
    const auto common = commonProductFolder();
    const auto factory = common.getChildFile ("presets"), designers = common.getChildFile ("DesignersPresets"),
               factoryMidi = common.getChildFile ("midi"), user = getUserPresetFolder(), userMidi = getUserMidiPresetFolder();

    // Bank folders are created when missing; a folder that cannot be created (no rights, a
    // build machine) leaves that bank empty.
    for (const auto& folder : { factory, designers, user, factoryMidi, userMidi })
        folder.createDirectory();

    const PresetFileManager::Owner owner { getName(), [this] { return createInfoXml(); }, undoManager };
    presetManager = std::make_unique<PresetFileManager> (owner, params, factory, designers, user, ".pmpreset", settings.get());
    midiPresetManager =
        std::make_unique<PresetFileManager> (owner, *midiMapper, factoryMidi, juce::File(), userMidi, ".pmpreset", settings.get());

    // The user's program presets; an instance without the user's settings (a renderer) is
    // given its list by its owner, so that it behaves the same on every machine.
    if (settingsMode == SettingsAccess::user)
        midiControl.getSharedMidiPrograms().fillOnce (getMidiProgramsFolder(),
                                [this] (const juce::File& f) { return presetManager->isValidPresetFile (f); });

    // A new instance starts with the user's default frozen set.
    params.setFrozenStates (settings->readFrozenDefaults (params));

    afterInitialise();

    updateTimer();

    // Under AAX the default preset's values become the parameters' defaults; the current values
    // stay (loading the default preset is the preset manager's work).
    if (isRunningAsAax())
    {
        const juce::File defaultPreset (presetManager->getDefaultPreset());

        if (juce::File::isAbsolutePath (defaultPreset.getFullPathName()) && presetManager->isValidPresetFile (defaultPreset))
            if (auto xml = XmlInput::parseFile (defaultPreset))
                if (auto* element = params.findChild (*xml))
                    params.setDefaultValuesFrom (*element);
    }
}

//==============================================================================
bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() != 1 || layouts.outputBuses.size() != 1)
        return false;

    const auto in = layouts.getMainInputChannelSet();
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo() &&
           (in == juce::AudioChannelSet::stereo() || in == juce::AudioChannelSet::mono());
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const HostReporter::ProcessScope processing;

    // Left on for the calling thread on purpose: the audio thread stays denormal-free.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);

    // A NaN or infinity from the host is silence to the whole chain, dry path included.
    for (int ch = 0; ch < std::min (getTotalNumInputChannels(), buffer.getNumChannels()); ++ch)
        SampleGuard::silenceNonFinite (buffer.getWritePointer (ch), buffer.getNumSamples());

    // A mono input reaches the chain on both channels; the output channel above the input holds
    // whatever the host left there.
    if (getTotalNumInputChannels() == 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());

    if (isMidiEnabled())
        processMidi (midi);

    // Reports held back for the audio thread (from other threads; for an LV2 host also what MIDI
    // just changed) go with this block's output, once.
    if (! reporter.reportsOnlyFromMessageThread())
        reporter.flush();

    processAudio (buffer, midi);
}

void PluginProcessor::processMidi (juce::MidiBuffer& midi)
{
    midiControl.process (midi);
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    auto* editor = createPluginEditor();

    // The frame completes itself once the derived editor exists, before the host shows it.
    if (auto* frame = dynamic_cast<TwoStepEditor*> (editor))
        frame->initialiseEditor();

    return editor;
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    instanceState.save (destData);
}

void PluginProcessor::getPresetChunk (juce::MemoryBlock& destData)
{
    instanceState.savePresetChunk (destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    instanceState.restore (data, sizeInBytes);
}

bool PluginProcessor::restoreState (const void* data, int sizeInBytes)
{
    return instanceState.restore (data, sizeInBytes);
}

//==============================================================================
juce::String PluginProcessor::getWrapperName() const
{
    switch (wrapperType)
    {
        // clang-format off
        case wrapperType_VST:  return "VST";
        case wrapperType_VST3: return "VST3";
        case wrapperType_AudioUnit: return "AU";
        case wrapperType_AAX:  return "AAX";
        case wrapperType_LV2:  return "LV2";
        case wrapperType_Standalone:
        case wrapperType_AudioUnitv3:
        case wrapperType_Unity:
        case wrapperType_Undefined:
        default:               return {};
            // clang-format on
    }
}

juce::String PluginProcessor::getInfoText() const
{
    // The word size of this build, not of the machine.
    const juce::String bits = sizeof (void*) == 8 ? "64b" : "32b";

    // clang-format off
    return getName() + " - " + getWrapperName() + bits + " \n\n"
         + "version" + ": " + getVersionString() + "  (" + __DATE__ + ")";
    // clang-format on
}

std::unique_ptr<juce::XmlElement> PluginProcessor::createInfoXml() const
{
    auto info = std::make_unique<juce::XmlElement> (getName());
    info->setAttribute ("company", JucePlugin_Manufacturer);
    info->setAttribute ("version", getVersionString());
    return info;
}

//==============================================================================
void PluginProcessor::setParameterFromHost (int index, float normalisedValue)
{
    auto* p = params.getParam (index);

    if (p == nullptr || ! p->isAutomatable())
        return;

    if (! reporter.acceptHostWrite ((size_t) index, normalisedValue))
        return; // the host playing back the plugin's own report

    {
        const HostReporter::HostWriteScope scope;
        p->setValue (p->convertFromNormalised ((double) normalisedValue), ChangeSource::Host, &undoManager);
    }

    // Without audio running, the message thread reports what the host write set in motion.
    if (reporter.hasPendingReports() && juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
}

void PluginProcessor::paramValueChanged (Param* param, double value, double normalisedValue, int source)
{
    if (source != ChangeSource::Host)
    {
        const int index = params.indexOf (param);

        if (getHostParameter (index) != nullptr)
            reporter.changedByPlugin ((size_t) index, (float) normalisedValue);
    }

    onParamChanged (param, value, normalisedValue, source);
}

void PluginProcessor::handleAsyncUpdate()
{
    reporter.flush();
    instanceState.applyPendingRestore();
}

void PluginProcessor::timerCallback()
{
    reporter.flush();
    applyPendingProgramChange();
}

void PluginProcessor::updateTimer()
{
    // Only an instance with work left by the audio thread looks for it (program changes, and
    // reports a VST3 host takes from the message thread only): idle instances never wake.
    if (initialised && (isProgramChangeEnabled() || reporter.reportsOnlyFromMessageThread()))
        startTimer (30);
    else
        stopTimer();
}

void PluginProcessor::setWrapperTypeForBehaviour (WrapperType type) noexcept
{
    behaviourWrapper = type;
    reporter.setHostThreads (behavesAs (wrapperType_VST3), behavesAs (wrapperType_LV2));
}

bool PluginProcessor::isRunningAsAax() const noexcept
{
    return behavesAs (wrapperType_AAX);
}

// clang-format off
juce::File PluginProcessor::getFactoryPresetFolder() const      { return commonProductFolder().getChildFile ("presets"); }
juce::File PluginProcessor::getDesignersPresetFolder() const    { return commonProductFolder().getChildFile ("DesignersPresets"); }
juce::File PluginProcessor::getUserPresetFolder() const         { return productFolder (PlatformFolders::getUserDataFolder()).getChildFile ("presets"); }
juce::File PluginProcessor::getFactoryMidiPresetFolder() const  { return commonProductFolder().getChildFile ("midi"); }
juce::File PluginProcessor::getUserMidiPresetFolder() const     { return productFolder (PlatformFolders::getUserDataFolder()).getChildFile ("midi"); }
// clang-format on

void PluginProcessor::beginParameterGesture (Param* param)
{
    if (auto* hostParam = getHostParameter (params.indexOf (param)))
        hostParam->beginChangeGesture();
}

void PluginProcessor::endParameterGesture (Param* param)
{
    if (auto* hostParam = getHostParameter (params.indexOf (param)))
        hostParam->endChangeGesture();
}

} // namespace mirvak
