/*
 * Turns a block's MIDI events into parameter moves and preset loads. Controllers act at once on
 * the audio thread through the owner's mapper, while a program change is parked as a number in an
 * atomic until applyPendingProgramChange() collects it. The setters store the new state before
 * they call the listeners, so a listener that reads it back sees the new value. MIDI learn shares
 * its target with the audio thread through an atomic pointer, but its count is a plain int and
 * stays on the message thread.
 */
#include "ProcessorMidi.h"

#include "PluginProcessor.h"

namespace mirvak
{

ProcessorMidi::ProcessorMidi (PluginProcessor& ownerToUse) : owner (ownerToUse) {}

void ProcessorMidi::process (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (message.isController())
        {
            const int channel = getMidiChannel();

            // The filter covers controllers only; a program change is taken from whatever channel
            // it arrives on.
            if (channel != 0 && channel != message.getChannel())
                continue;

            const int controller = message.getControllerNumber();
            auto& mapper = owner.getMidiMapper();

            // Assigning comes first, so the controller event that teaches the mapping also goes
            // through it. The target stays set, so each further controller is assigned too until
            // learning stops.
            if (auto* target = midiLearnTarget.load())
                mapper.mapControllerToIndex (controller, owner.getParamSet().indexOf (target));

            mapper.handleController (controller, message.getControllerValue());
        }
        else if (message.isProgramChange())
        {
            if (! isProgramChangeEnabled())
                continue;

            // Only the number crosses to the message thread, which does the loading.
            const int program = message.getProgramChangeNumber();

            // A number past the end of the list is dropped: with 10 programs, 9 is stored and 10
            // is not. A later change overwrites one not yet collected.
            if (program < programList.load()->size())
                pendingProgram.store (program); // the message thread's timer loads it
        }
    }
}

void ProcessorMidi::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add (listener);
    listener->midiEnabledChanged (&owner, isMidiEnabled());
}

void ProcessorMidi::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void ProcessorMidi::notifyListeners (const std::function<void (Listener&)>& fn)
{
    listeners.call ([&] (Listener* l) { fn (*l); });
}

void ProcessorMidi::setMidiEnabled (bool shouldBeEnabled)
{
    // The exchange stores and compares in one step, so setting the same value again notifies
    // nobody.
    if (midiEnabled.exchange (shouldBeEnabled) == shouldBeEnabled)
        return;

    notifyListeners ([&] (Listener& l) { l.midiEnabledChanged (&owner, shouldBeEnabled); });
}

void ProcessorMidi::setProgramChangeEnabled (bool shouldBeEnabled)
{
    if (programChangeEnabled.exchange (shouldBeEnabled) == shouldBeEnabled)
        return;

    if (onProgramChangeSwitched != nullptr)
        onProgramChangeSwitched();

    notifyListeners ([&] (Listener& l) { l.programChangeEnabledChanged (&owner, shouldBeEnabled); });
}

void ProcessorMidi::setMidiChannel (int channel)
{
    // 20 becomes 16 and -3 becomes 0; listeners get the clamped value, even when it equals the old
    // one.
    const int safeChannel = juce::jlimit (0, 16, channel);
    midiChannel.store (safeChannel, std::memory_order_relaxed);
    notifyListeners ([&] (Listener& l) { l.midiChannelChanged (&owner, safeChannel); });
}

void ProcessorMidi::startMidiLearn (const juce::String& parameterId)
{
    if (! isMidiEnabled())
        setMidiEnabled (true);

    auto* target = owner.getParamSet().getParamById (parameterId);

    if (target == nullptr || target == midiLearnTarget.load())
        return;

    midiLearnTarget.store (target);

    if (midiLearnCount++ == 0)
        notifyListeners ([&] (Listener& l) { l.midiLearnChanged (&owner, true); });
}

void ProcessorMidi::stopMidiLearn()
{
    // Each accepted start needs its own stop: after starting A and then B the count is 2, so the
    // first stop leaves B as the target and the second clears it.
    if (--midiLearnCount <= 0)
    {
        midiLearnTarget.store (nullptr);
        midiLearnCount = 0;
        notifyListeners ([&] (Listener& l) { l.midiLearnChanged (&owner, false); });
    }
}

void ProcessorMidi::useMidiPrograms (MidiProgramList* list) noexcept
{
    programList.store (list != nullptr ? list : &sharedPrograms.get());
}

bool ProcessorMidi::applyPendingProgramChange()
{
    // Taking the number and leaving -1 in one step means that a program is tried once, even if its
    // load fails.
    const int program = pendingProgram.exchange (-1);
    auto& programs = *programList.load();
    auto* presetManager = owner.getPresetManager();

    if (program < 0 || presetManager == nullptr)
        return false;

    // Read from its file now: the list keeps no program's contents.
    if (auto element = programs.readElement (program))
        return presetManager->loadStateFromXml (*element, juce::File (programs.getPath (program)));

    return false;
}

} // namespace mirvak
