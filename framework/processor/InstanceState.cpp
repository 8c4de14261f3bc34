#include "InstanceState.h"

#include "PluginProcessor.h"

#include "../base/NumberText.h"
#include "../base/XmlInput.h"

namespace mirvak
{

InstanceState::InstanceState (PluginProcessor& ownerToUse, HostReporter& reporterToUse)
    : owner (ownerToUse), reporter (reporterToUse)
{
}

void InstanceState::save (juce::MemoryBlock& destData)
{
    // Hosts may save from a thread of their own (autosaves): everything read here is atomic or
    // read under its owner's lock.
    juce::XmlElement root (owner.getName());
    root.setAttribute ("pluginEditorWidth", getEditorWidth());
    root.setAttribute ("pluginEditorHeight", getEditorHeight());
    root.setAttribute ("isMidiEnabled", owner.isMidiEnabled() ? "1" : "0");
    root.setAttribute ("isMidiProgramChangeEnabled", owner.isProgramChangeEnabled() ? "1" : "0");
    root.setAttribute ("ccMidiChan", owner.getMidiChannel());
    owner.getPreferencesManager().saveInto (root);
    owner.getFrozenManager().saveInto (root);
    writePresetState (root);

    if (auto* midiPresetManager = owner.getMidiPresetManager())
        midiPresetManager->writeState (root);
    else
        owner.getMidiMapper().saveInto (root);

    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

void InstanceState::savePresetChunk (juce::MemoryBlock& destData)
{
    juce::XmlElement root (owner.getName());
    root.setAttribute ("hostPreset", "1");
    writePresetState (root);
    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

void InstanceState::writePresetState (juce::XmlElement& root)
{
    if (auto* presetManager = owner.getPresetManager())
        presetManager->writeState (root);
    else
        owner.getParamSet().saveInto (root);
}

static bool readXmlBool (const juce::XmlElement& e, const char* name)
{
    return NumberText::isTrueFlag (e.getStringAttribute (name));
}

bool InstanceState::restore (const void* data, int sizeInBytes)
{
    auto root = XmlInput::fromBinaryChunk (data, sizeInBytes);

    if (root == nullptr || root->getTagName() != owner.getName())
        return false;

    // The values it sets are reported once, all together, when it is done (finishRestore).
    reporter.beginRestore();

    // A host's preset is a preset, not an instance: choosing one in the host's menu must not
    // turn MIDI off, forget learnt controllers or clear the freezer.
    const bool presetOnly = readXmlBool (*root, "hostPreset");

    if (! presetOnly)
    {
        setEditorSize (NumberText::intAttribute (*root, "pluginEditorWidth", -1),
                       NumberText::intAttribute (*root, "pluginEditorHeight", -1));
        owner.setMidiEnabled (readXmlBool (*root, "isMidiEnabled"));
        owner.setProgramChangeEnabled (readXmlBool (*root, "isMidiProgramChangeEnabled"));
        owner.setMidiChannel (NumberText::intAttribute (*root, "ccMidiChan", 0));

        owner.getFrozenManager().clearFrozen();
    }

    // Some hosts restore from a thread of their own. The values (parameters, mapping, flags) are
    // atomics and apply at once on any thread; the current presets' files, recent list and
    // listeners belong to the message thread, which takes them over.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    const bool onMessageThread = mm == nullptr || mm->isThisTheMessageThread();
    auto* presetManager = owner.getPresetManager();
    auto* midiPresetManager = owner.getMidiPresetManager();

    if (onMessageThread && presetManager != nullptr)
        presetManager->loadStateFromXml (*root, {});
    else
        owner.getParamSet().loadFrom (*root);

    if (! presetOnly)
    {
        if (onMessageThread && midiPresetManager != nullptr)
            midiPresetManager->loadStateFromXml (*root, {});
        else
            owner.getMidiMapper().loadFrom (*root);

        owner.getPreferencesManager().loadFrom (*root);

        // Last, so a frozen parameter holds the value the chunk gave it.
        owner.getFrozenManager().loadFrom (*root);
    }

    if (! onMessageThread && (presetManager != nullptr || midiPresetManager != nullptr))
    {
        {
            const juce::SpinLock::ScopedLockType sl (pendingRestoreLock);
            pendingRestore = std::move (root);
        }

        owner.triggerAsyncUpdate();
    }

    // Off the message thread a VST3 wrapper drops what is reported while the host's restore is
    // under way, and an LV2 wrapper what comes while its audio thread applies a host's write; a
    // host may also have written values meanwhile. So every restored value is reported again
    // afterwards, from where the wrapper takes reports: the host and the plugin agree on all of
    // them, whatever the host did before.
    reporter.finishRestore (! onMessageThread || reporter.reportsOnlyFromAudioThread());
    return true;
}

void InstanceState::applyPendingRestore()
{
    std::unique_ptr<juce::XmlElement> restored;

    {
        const juce::SpinLock::ScopedLockType sl (pendingRestoreLock);
        restored = std::move (pendingRestore);
    }

    if (restored == nullptr)
        return;

    for (auto* manager : { owner.getPresetManager(), owner.getMidiPresetManager() })
        if (manager != nullptr)
            manager->restoreCurrentPreset (*restored);
}

} // namespace mirvak
