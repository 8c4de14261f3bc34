#pragma once

#include "RenderOptions.h"

#include "framework/processor/PluginProcessor.h"

#include <functional>

/** Runs an audio file through a processor exactly as a host would: parameters applied with
    source Restore, prepareToPlay at the file's rate, then blocks of the chosen size with a play
    head reporting tempo, signature, a ppq position that follows the samples and the playing flag.

    MIDI program changes are applied at the next block boundary, as a host's message thread
    would, from the folder --midi-programs names (never from the user's own folders, so a render
    is the same on every machine).

    The output is written to a temporary file beside OUTPUT and renamed only when the whole file
    was written, so a failed run never leaves a partial file or touches an existing one. Only what
    the input really holds is rendered, however long its header says it is; only a regular file
    (or the regular file a link points to) is ever replaced.
*/
class OfflineRenderer
{
public:
    using ProgressCallback = std::function<void (double proportionDone, double totalSeconds)>;

    OfflineRenderer (mirvak::PluginProcessor& processorToUse, const RenderOptions& optionsToUse);

    /** Restores --state, loads --preset, then applies each --set in order. */
    CliResult applySettings();

    /** Writes --save-preset and --save-state, each through a temporary file. */
    CliResult saveOutputs();

    /** Reads --midi and checks what its program changes need, as render would; lets a batch
        refuse these before its first file. */
    CliResult checkMidi();

    /** Checks the files, renders and writes OUTPUT. */
    CliResult render (const ProgressCallback& progress = {});

    /** Things the run did not do that the user may have expected (program changes with no
        preset to select, a WAV file under another extension); main prints them. */
    const juce::StringArray& getWarnings() const noexcept { return warnings; }

    /** The parameter id closest to a mistyped one (edit distance), for "did you mean". */
    static juce::String closestId (const juce::String& wrongId, const juce::StringArray& ids);

private:
    CliResult loadPreset();
    CliResult loadState();
    CliResult loadMidi (double sampleRate);
    CliResult loadMidiPrograms();
    bool programChangesAct() const;
    CliResult missingMidiProgramsFolder() const;
    CliResult checkWritable (const juce::String& path, juce::File& fileToWrite) const;
    CliResult applySetting (const juce::String& id, const juce::String& valueText);

    mirvak::PluginProcessor& processor;
    const RenderOptions& options;
    juce::MidiMessageSequence midiEvents; // time stamps in samples at the input's rate
    mirvak::MidiProgramList midiPrograms;
    juce::StringArray warnings;
};
