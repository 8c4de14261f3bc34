#include "PluginProcessor.h"

#include "TwoStepEditor.h"

#include "../base/NumberText.h"
#include "../base/PlatformFolders.h"
#include "../base/XmlInput.h"
#include "../dsp/SampleGuard.h"

#include <cmath>
#include <limits>

namespace mirvak
{

namespace
{
    // Depth of host writes being applied on this thread. Initial-exec storage exists before a
    // host's audio thread first runs our code, so the first host write there never allocates it
    // (see ListenerArray.cpp).
    thread_local int hostWriteDepth __attribute__ ((tls_model ("initial-exec"))) = 0;

    // The processor this thread constructed last (initial-exec, as above).
    thread_local PluginProcessor* lastConstructed __attribute__ ((tls_model ("initial-exec"))) = nullptr;

    struct HostWriteScope
    {
        HostWriteScope() noexcept { ++hostWriteDepth; }
        ~HostWriteScope() { --hostWriteDepth; }
    };

    // Depth of processBlock calls on this thread (the host's audio thread while it is nonzero).
    thread_local int processDepth __attribute__ ((tls_model ("initial-exec"))) = 0;

    struct ProcessScope
    {
        ProcessScope() noexcept { ++processDepth; }
        ~ProcessScope() { --processDepth; }
    };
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

    pendingReports = std::make_unique<std::atomic<bool>[]> ((size_t) params.size());
    const auto reportSlots = (size_t) params.size() * awaitedEchoes;
    reportedValues = std::make_unique<std::atomic<float>[]> (reportSlots);

    for (size_t i = 0; i < reportSlots; ++i)
        reportedValues[i].store (std::numeric_limits<float>::quiet_NaN());

    // One host parameter per parameter of the set; the host index is the set's index.
    for (int i = 0; i < params.size(); ++i)
    {
        auto* hostParam = new HostParameter (*this, *params.getParam (i), i);
        hostParameters.push_back (hostParam);
        addParameter (hostParam);
    }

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
        midiPrograms->fillOnce (getMidiProgramsFolder(),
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

HostParameter* PluginProcessor::getHostParameter (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) hostParameters.size()) ? hostParameters[(size_t) index] : nullptr;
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
    const ProcessScope processing;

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
    if (! reportsOnlyFromMessageThread())
        flushPendingReports();

    processAudio (buffer, midi);
}

void PluginProcessor::processMidi (juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (message.isController())
        {
            const int channel = getMidiChannel();

            if (channel != 0 && channel != message.getChannel())
                continue;

            const int controller = message.getControllerNumber();

            if (auto* target = midiLearnTarget.load())
                midiMapper->mapControllerToIndex (controller, params.indexOf (target));

            midiMapper->handleController (controller, message.getControllerValue());
        }
        else if (message.isProgramChange())
        {
            if (! isProgramChangeEnabled())
                continue;

            // Only the number crosses to the message thread, which does the loading.
            const int program = message.getProgramChangeNumber();

            if (program < programList.load()->size())
                pendingProgram.store (program); // the message thread's timer loads it
        }
    }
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
    // Hosts may save from a thread of their own (autosaves): everything read here is atomic or
    // read under its owner's lock.
    juce::XmlElement root (getName());
    root.setAttribute ("pluginEditorWidth", getEditorWidth());
    root.setAttribute ("pluginEditorHeight", getEditorHeight());
    root.setAttribute ("isMidiEnabled", isMidiEnabled() ? "1" : "0");
    root.setAttribute ("isMidiProgramChangeEnabled", isProgramChangeEnabled() ? "1" : "0");
    root.setAttribute ("ccMidiChan", getMidiChannel());
    preferencesManager->saveInto (root);
    frozenManager->saveInto (root);
    writePresetState (root);

    if (midiPresetManager != nullptr)
        midiPresetManager->writeState (root);
    else
        midiMapper->saveInto (root);

    copyXmlToBinary (root, destData);
}

void PluginProcessor::getPresetChunk (juce::MemoryBlock& destData)
{
    juce::XmlElement root (getName());
    root.setAttribute ("hostPreset", "1");
    writePresetState (root);
    copyXmlToBinary (root, destData);
}

void PluginProcessor::writePresetState (juce::XmlElement& root)
{
    if (presetManager != nullptr)
        presetManager->writeState (root);
    else
        params.saveInto (root);
}

static bool readXmlBool (const juce::XmlElement& e, const char* name)
{
    return NumberText::isTrueFlag (e.getStringAttribute (name));
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool PluginProcessor::restoreState (const void* data, int sizeInBytes)
{
    auto root = XmlInput::fromBinaryChunk (data, sizeInBytes);

    if (root == nullptr || root->getTagName() != getName())
        return false;

    // The values it sets are reported once, all together, when it is done (finishRestore).
    ++restoresInProgress;

    // A host's preset is a preset, not an instance: choosing one in the host's menu must not
    // turn MIDI off, forget learnt controllers or clear the freezer.
    const bool presetOnly = readXmlBool (*root, "hostPreset");

    if (! presetOnly)
    {
        setEditorSize (NumberText::intAttribute (*root, "pluginEditorWidth", -1),
                       NumberText::intAttribute (*root, "pluginEditorHeight", -1));
        setMidiEnabled (readXmlBool (*root, "isMidiEnabled"));
        setProgramChangeEnabled (readXmlBool (*root, "isMidiProgramChangeEnabled"));
        setMidiChannel (NumberText::intAttribute (*root, "ccMidiChan", 0));

        frozenManager->clearFrozen();
    }

    // Some hosts restore from a thread of their own. The values (parameters, mapping, flags) are
    // atomics and apply at once on any thread; the current presets' files, recent list and
    // listeners belong to the message thread, which takes them over.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    const bool onMessageThread = mm == nullptr || mm->isThisTheMessageThread();

    if (onMessageThread && presetManager != nullptr)
        presetManager->loadStateFromXml (*root, {});
    else
        params.loadFrom (*root);

    if (! presetOnly)
    {
        if (onMessageThread && midiPresetManager != nullptr)
            midiPresetManager->loadStateFromXml (*root, {});
        else
            midiMapper->loadFrom (*root);

        preferencesManager->loadFrom (*root);

        // Last, so a frozen parameter holds the value the chunk gave it.
        frozenManager->loadFrom (*root);
    }

    if (! onMessageThread && (presetManager != nullptr || midiPresetManager != nullptr))
    {
        {
            const juce::SpinLock::ScopedLockType sl (pendingRestoreLock);
            pendingRestore = std::move (root);
        }

        triggerAsyncUpdate();
    }

    // Off the message thread a VST3 wrapper drops what is reported while the host's restore is
    // under way, and an LV2 wrapper what comes while its audio thread applies a host's write; a
    // host may also have written values meanwhile. So every restored value is reported again
    // afterwards, from where the wrapper takes reports: the host and the plugin agree on all of
    // them, whatever the host did before.
    finishRestore (! onMessageThread || reportsOnlyFromAudioThread());
    return true;
}

void PluginProcessor::finishRestore (bool reportEveryValue) noexcept
{
    if (reportEveryValue)
    {
        for (size_t i = 0; i < hostParameters.size(); ++i)
            pendingReports[i].store (true);

        anyPendingReport.store (true);
    }

    --restoresInProgress;

    // The VST3 timer reports within 30 ms; an LV2 host hears them with the next block. On the
    // message thread, what the restore changed goes now, as before.
    if (! reportEveryValue && juce::MessageManager::existsAndIsCurrentThread())
        flushPendingReports();
}

void PluginProcessor::restoreCurrentPresets (const juce::XmlElement& root)
{
    for (auto* manager : { presetManager.get(), midiPresetManager.get() })
        if (manager != nullptr)
            manager->restoreCurrentPreset (root);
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

    if (reportsOnlyFromMessageThread() && isEchoOfAReport ((size_t) index, normalisedValue))
        return; // the host playing back the plugin's own report

    // The host knows this value now: a change of it still waiting to be reported is old news.
    pendingReports[(size_t) index].store (false);

    {
        HostWriteScope scope;
        p->setValue (p->convertFromNormalised ((double) normalisedValue), ChangeSource::Host, &undoManager);
    }

    // Without audio running, the message thread reports what the host write set in motion.
    if (anyPendingReport.load() && juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
}

void PluginProcessor::paramValueChanged (Param* param, double value, double normalisedValue, int source)
{
    if (source != ChangeSource::Host)
    {
        const int index = params.indexOf (param);

        if (getHostParameter (index) != nullptr)
        {
            if (hostWriteDepth > 0 || restoresInProgress.load() > 0
                || (reportsOnlyFromMessageThread() && ! juce::MessageManager::existsAndIsCurrentThread())
                || (reportsOnlyFromAudioThread() && processDepth == 0))
            {
                pendingReports[(size_t) index].store (true);
                anyPendingReport.store (true);
            }
            else
            {
                reportToHost ((size_t) index, (float) normalisedValue);
            }
        }
    }

    onParamChanged (param, value, normalisedValue, source);
}

void PluginProcessor::flushPendingReports()
{
    // A restore on another thread is still setting values: they are reported once it is done.
    if (restoresInProgress.load() > 0 || ! anyPendingReport.exchange (false))
        return;

    for (size_t i = 0; i < hostParameters.size(); ++i)
        if (pendingReports[i].exchange (false))
            reportToHost (i, (float) hostParameters[i]->getParam().getNormalisedValue());
}

bool PluginProcessor::isEchoOfAReport (size_t index, float normalisedValue) noexcept
{
    auto* awaited = &reportedValues[index * awaitedEchoes];

    for (size_t k = 0; k < awaitedEchoes; ++k)
    {
        if (awaited[k].load() == normalisedValue)
        {
            // This echo, and those of older reports, which the host played back before it.
            for (size_t older = k; older < awaitedEchoes; ++older)
                awaited[older].store (std::numeric_limits<float>::quiet_NaN());

            return true;
        }
    }

    return false; // a write of the host's own: the echoes awaited may still come
}

void PluginProcessor::reportToHost (size_t index, float normalisedValue)
{
    if (reportsOnlyFromMessageThread())
    {
        auto* awaited = &reportedValues[index * awaitedEchoes];

        for (size_t k = awaitedEchoes - 1; k > 0; --k)
            awaited[k].store (awaited[k - 1].load());

        awaited[0].store (normalisedValue);
    }

    hostParameters[index]->reportChangeToHost (normalisedValue);
}

bool PluginProcessor::reportsOnlyFromMessageThread() const noexcept
{
    return wrapperType == wrapperType_VST3 || behaviourWrapper == wrapperType_VST3;
}

bool PluginProcessor::reportsOnlyFromAudioThread() const noexcept
{
    return wrapperType == wrapperType_LV2 || behaviourWrapper == wrapperType_LV2;
}

void PluginProcessor::handleAsyncUpdate()
{
    flushPendingReports();

    std::unique_ptr<juce::XmlElement> restored;

    {
        const juce::SpinLock::ScopedLockType sl (pendingRestoreLock);
        restored = std::move (pendingRestore);
    }

    if (restored != nullptr)
        restoreCurrentPresets (*restored);
}

void PluginProcessor::timerCallback()
{
    flushPendingReports();
    applyPendingProgramChange();
}

void PluginProcessor::updateTimer()
{
    // Only an instance with work left by the audio thread looks for it (program changes, and
    // reports a VST3 host takes from the message thread only): idle instances never wake.
    if (initialised && (isProgramChangeEnabled() || reportsOnlyFromMessageThread()))
        startTimer (30);
    else
        stopTimer();
}

void PluginProcessor::useMidiPrograms (MidiProgramList* list) noexcept
{
    programList.store (list != nullptr ? list : &midiPrograms.get());
}

bool PluginProcessor::applyPendingProgramChange()
{
    const int program = pendingProgram.exchange (-1);
    auto& programs = *programList.load();

    if (program < 0 || presetManager == nullptr)
        return false;

    // Read from its file now: the list keeps no program's contents.
    if (auto element = programs.readElement (program))
        return presetManager->loadStateFromXml (*element, juce::File (programs.getPath (program)));

    return false;
}

bool PluginProcessor::isRunningAsAax() const noexcept
{
    return wrapperType == wrapperType_AAX || behaviourWrapper == wrapperType_AAX;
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

//==============================================================================
void PluginProcessor::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add (listener);
    listener->midiEnabledChanged (this, isMidiEnabled());
}

void PluginProcessor::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void PluginProcessor::notifyListeners (const std::function<void (Listener&)>& fn)
{
    listeners.call ([&] (Listener* l) { fn (*l); });
}

void PluginProcessor::setMidiEnabled (bool shouldBeEnabled)
{
    if (midiEnabled.exchange (shouldBeEnabled) == shouldBeEnabled)
        return;

    notifyListeners ([&] (Listener& l) { l.midiEnabledChanged (this, shouldBeEnabled); });
}

void PluginProcessor::setProgramChangeEnabled (bool shouldBeEnabled)
{
    if (programChangeEnabled.exchange (shouldBeEnabled) == shouldBeEnabled)
        return;

    updateTimer();

    notifyListeners ([&] (Listener& l) { l.programChangeEnabledChanged (this, shouldBeEnabled); });
}

void PluginProcessor::setMidiChannel (int channel)
{
    // 0 = every channel, 1..16 = that channel; values from outside are clamped.
    const int safeChannel = juce::jlimit (0, 16, channel);
    midiChannel.store (safeChannel, std::memory_order_relaxed);
    notifyListeners ([&] (Listener& l) { l.midiChannelChanged (this, safeChannel); });
}

void PluginProcessor::startMidiLearn (const juce::String& parameterId)
{
    if (! isMidiEnabled())
        setMidiEnabled (true);

    auto* target = params.getParamById (parameterId);

    if (target == nullptr || target == midiLearnTarget.load())
        return;

    midiLearnTarget.store (target);

    if (midiLearnCount++ == 0)
        notifyListeners ([&] (Listener& l) { l.midiLearnChanged (this, true); });
}

void PluginProcessor::stopMidiLearn()
{
    if (--midiLearnCount <= 0)
    {
        midiLearnTarget.store (nullptr);
        midiLearnCount = 0;
        notifyListeners ([&] (Listener& l) { l.midiLearnChanged (this, false); });
    }
}

} // namespace mirvak
