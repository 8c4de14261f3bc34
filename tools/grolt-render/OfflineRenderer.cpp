/*
 * Feeds an audio file through the plugin processor block by block, writes the result as a stereo
 * WAV, and loads and saves the plugin's settings around that. applySettings has to run before
 * checkMidi and render, because whether MIDI program changes count is read from the processor's
 * restored state. render checks paths and input first, then drives reader, play head, MIDI events
 * and writer from one sample position. The MIDI events, the program list and the warnings are
 * members shared between these methods. A failure comes back as a CliResult and ends the step,
 * while conditions that do not stop a run are collected as warnings.
 */
#include "OfflineRenderer.h"

#include "InputAudioFile.h"
#include "OutputTarget.h"
#include "TemporaryFileCleanup.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "framework/base/XmlInput.h"

namespace
{
    /** The host's transport as grolt-render reports it. */
    class RenderPlayHead : public juce::AudioPlayHead
    {
    public:
        // Keeps a reference to the options, so they must outlive the play head.
        RenderPlayHead (const RenderOptions& o, double rate) : options (o), sampleRate (rate) {}

        // The render loop calls this before each processBlock with the position of the block's
        // first sample.
        void setSamplesDone (juce::int64 n) noexcept { samplesDone = n; }

        // Derives every time from the start position plus the samples done. At tempo 120 with
        // startPpq 4 and 48000 Hz, a quarter lasts 0.5 s and the start lies at 2 s; after 24000
        // samples this reports ppq 5, 2.5 s and sample 120000.
        juce::Optional<PositionInfo> getPosition() const override
        {
            // A stopped transport stays where it is, as in a host.
            const juce::int64 elapsed = options.playing ? samplesDone : 0;
            const double secondsPerQuarter = 60.0 / options.tempo;
            const double startSeconds = options.startPpq * secondsPerQuarter;
            const double seconds = startSeconds + (double) elapsed / sampleRate;

            PositionInfo info;
            info.setBpm (options.tempo);
            info.setTimeSignature (TimeSignature { options.timeSigNumerator, options.timeSigDenominator });
            info.setPpqPosition (options.startPpq + (double) elapsed / sampleRate / secondsPerQuarter);
            info.setTimeInSeconds (seconds);
            // Only the start is rounded; the elapsed count is added as an integer, so sample times
            // advance by exactly the block length.
            info.setTimeInSamples ((juce::int64) std::llround (startSeconds * sampleRate) + elapsed);
            info.setIsPlaying (options.playing);
            info.setIsRecording (false);
            info.setIsLooping (false);
            return info;
        }

    private:
        const RenderOptions& options;
        const double sampleRate;
        juce::int64 samplesDone = 0;
    };

    // A relative path is taken from the working directory; an absolute one is used as it is.
    juce::File resolve (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    // Counts the insertions, deletions and substitutions that turn one text into the other,
    // ignoring case. Two swapped letters cost 2: "gian" to "gain" is two substitutions. One row of
    // the usual table is kept and overwritten in place.
    int editDistance (const juce::String& a, const juce::String& b)
    {
        const int n = a.length(), m = b.length();
        std::vector<int> row ((size_t) m + 1);

        // Turning an empty prefix of a into the first j characters of b takes j insertions.
        for (int j = 0; j <= m; ++j)
            row[(size_t) j] = j;

        for (int i = 1; i <= n; ++i)
        {
            // The value up and to the left must be saved before it is overwritten, since the row
            // holds both the previous line (from j on) and the current one (before j).
            int diagonal = row[0];
            row[0] = i;

            for (int j = 1; j <= m; ++j)
            {
                const int above = row[(size_t) j];
                const int cost =
                    juce::CharacterFunctions::toLowerCase (a[i - 1]) == juce::CharacterFunctions::toLowerCase (b[j - 1])
                        ? 0
                        : 1;
                // In order: drop a character of a, insert one of b, or match or replace. row[j -
                // 1] already belongs to the current line, while above and diagonal still come from
                // the previous one.
                row[(size_t) j] = std::min ({ above + 1, row[(size_t) j - 1] + 1, diagonal + cost });
                diagonal = above;
            }
        }

        return row[(size_t) m];
    }
}

// Both references are kept, so the processor and the options must outlive the renderer.
OfflineRenderer::OfflineRenderer (mirvak::PluginProcessor& p, const RenderOptions& o) : processor (p), options (o)
{
}

// Scans the ids linearly and returns an empty string when there are none, which applySetting uses
// to leave out its suggestion. However poor the best match is, it is still returned.
juce::String OfflineRenderer::closestId (const juce::String& wrongId, const juce::StringArray& ids)
{
    juce::String best;
    int bestDistance = std::numeric_limits<int>::max();

    for (const auto& id : ids)
    {
        const int d = editDistance (wrongId, id);

        // The strict comparison makes the earliest id win a tie.
        if (d < bestDistance)
        {
            bestDistance = d;
            best = id;
        }
    }

    return best;
}

// The order sets the precedence: a preset is loaded over the restored state, and single settings
// go on top of both. The first failure stops the sequence, and what was applied before it stays in
// the processor.
CliResult OfflineRenderer::applySettings()
{
    if (options.statePath.isNotEmpty())
        if (auto r = loadState(); r.failed())
            return r;

    if (options.presetPath.isNotEmpty())
        if (auto r = loadPreset(); r.failed())
            return r;

    // Applied in the order given, so when an id is repeated its last value stands.
    for (const auto& [id, valueText] : options.settings)
        if (auto r = applySetting (id, valueText); r.failed())
            return r;

    // Checked before any audio is rendered, so a run never fails at its very end.
    for (const auto* path : { &options.savePresetPath, &options.saveStatePath })
        if (juce::File target; path->isNotEmpty())
            if (auto r = checkWritable (*path, target); r.failed())
                return r;

    return CliResult::ok();
}

// Tests the file in stages so that each kind of failure gets its own message, and changes the
// processor only in the last step.
CliResult OfflineRenderer::loadPreset()
{
    const auto file = resolve (options.presetPath);

    if (! file.existsAsFile())
        return CliResult::runtime ("cannot read preset '" + options.presetPath + "': no such file");

    auto* presets = processor.getPresetManager();
    auto xml = mirvak::XmlInput::parseFile (file);

    if (xml == nullptr || presets == nullptr || ! presets->isValidPresetFile (file))
        return CliResult::runtime ("cannot read preset '" + options.presetPath + "': not an XML file");

    // An XML file of another kind can parse well, so the element holding this processor's
    // parameters is looked for before loading.
    if (processor.getParamSet().findChild (*xml) == nullptr)
        return CliResult::runtime ("preset '" + options.presetPath + "' has no " +
                                   processor.getParamSet().getTagName() + " element");

    if (! presets->loadPresetFile (file, nullptr))
        return CliResult::runtime ("cannot load preset '" + options.presetPath + "'");

    return CliResult::ok();
}

// Reads the whole file into memory and lets the processor decide whether the bytes are one of its
// states.
CliResult OfflineRenderer::loadState()
{
    const auto file = resolve (options.statePath);
    juce::MemoryBlock data;

    if (! file.existsAsFile())
        return CliResult::runtime ("cannot read state '" + options.statePath + "': no such file");

    if (! mirvak::XmlInput::loadFile (file, data))
        return CliResult::runtime ("cannot read state '" + options.statePath + "': not a readable file of a state's size");

    if (! processor.restoreState (data.getData(), (int) data.getSize()))
        return CliResult::runtime ("'" + options.statePath + "' is not a saved " + processor.getName() + " state");

    return CliResult::ok();
}

// On success fileToWrite is the file to replace, which differs from the path when that is a link.
CliResult OfflineRenderer::checkWritable (const juce::String& path, juce::File& fileToWrite) const
{
    return OutputTarget::resolve (path, options.force, fileToWrite);
}

// Resolves both targets before writing either, so a refused state path does not leave a new preset
// behind. The paths are resolved again here because applySettings discards the files it found.
CliResult OfflineRenderer::saveOutputs()
{
    juce::File presetFile, stateFile;

    if (options.savePresetPath.isNotEmpty())
        if (auto r = checkWritable (options.savePresetPath, presetFile); r.failed())
            return r;

    if (options.saveStatePath.isNotEmpty())
        if (auto r = checkWritable (options.saveStatePath, stateFile); r.failed())
            return r;

    if (options.savePresetPath.isNotEmpty())
    {
        auto* presets = processor.getPresetManager();

        if (presets == nullptr || ! presets->savePresetToFile (presetFile))
            return CliResult::runtime ("cannot write '" + options.savePresetPath + "'");
    }

    if (options.saveStatePath.isNotEmpty())
    {
        juce::MemoryBlock state;
        // Takes the state as the processor holds it at this moment, including any change a render
        // made to it.
        processor.getStateInformation (state);
        juce::TemporaryFile temp (stateFile, juce::TemporaryFile::useHiddenFile);
        TemporaryFileCleanup::Scope cleanup (temp.getFile());

        if (! temp.getFile().replaceWithData (state.getData(), state.getSize()))
            return CliResult::runtime ("cannot write '" + options.saveStatePath + "'");

        // The target may have changed since it was resolved, so it is looked at once more just
        // before the rename.
        if (auto r = OutputTarget::checkStillReplaceable (stateFile, options.saveStatePath); r.failed())
            return r;

        if (! temp.overwriteTargetFileWithTemporary())
            return CliResult::runtime ("cannot write '" + options.saveStatePath + "'");
    }

    return CliResult::ok();
}

// Merges the tracks into one sequence stamped in samples. Whatever midiEvents held before is
// replaced, so the file can be read again for another rate.
CliResult OfflineRenderer::loadMidi (double sampleRate)
{
    const auto file = resolve (options.midiPath);
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return CliResult::runtime ("cannot read MIDI file '" + options.midiPath + "': no such file");

    juce::MidiFile midiFile;

    if (! midiFile.readFrom (stream, true))
        return CliResult::runtime ("cannot read MIDI file '" + options.midiPath + "': not a Standard MIDI File");

    // This uses the file's tempo events, so it works on the complete file; the loop below leaves
    // those events out of the copy.
    midiFile.convertTimestampTicksToSeconds();
    midiEvents.clear();

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        for (const auto* event : *midiFile.getTrack (t))
            if (! event->message.isMetaEvent() && ! event->message.isSysEx())
            {
                auto message = event->message;
                // Rounding down gives each event a whole sample index: 0.25 s at 44100 Hz is
                // sample 11025, and 0.00001 s is sample 0.
                message.setTimeStamp (std::floor (message.getTimeStamp() * sampleRate));
                midiEvents.addEvent (message); // kept in time order
            }

    return CliResult::ok();
}

// Needs midiEvents filled and the state already applied. The scan ends at the first program change
// found.
bool OfflineRenderer::programChangesAct() const
{
    bool changesPrograms = false;

    for (int i = 0; i < midiEvents.getNumEvents() && ! changesPrograms; ++i)
        changesPrograms = midiEvents.getEventPointer (i)->message.isProgramChange();

    // Program changes act only when the state enables MIDI and program changes.
    return changesPrograms && processor.isMidiEnabled() && processor.isProgramChangeEnabled();
}

// Has no effect on later renders: the events are cleared again, and the program list is neither
// filled nor handed to the processor.
CliResult OfflineRenderer::checkMidi()
{
    if (options.midiPath.isEmpty())
        return CliResult::ok();

    // Which events there are does not depend on the rate; render reads them again at the input's.
    if (auto r = loadMidi (1.0); r.failed())
        return r;

    // The result is held rather than returned at once, so the events stamped at rate 1, in whole
    // seconds, are cleared on the failing paths too.
    auto result = CliResult::ok();

    if (programChangesAct())
    {
        if (options.midiProgramsPath.isEmpty())
            result = missingMidiProgramsFolder();
        else if (! resolve (options.midiProgramsPath).isDirectory())
            result = CliResult::runtime ("cannot read MIDI programs '" + options.midiProgramsPath + "': no such folder");
    }

    midiEvents.clear();
    return result;
}

// Shared by checkMidi and loadMidiPrograms, so both refuse with the same words.
CliResult OfflineRenderer::missingMidiProgramsFolder() const
{
    return CliResult::usage ("'" + options.midiPath +
                             "' changes programs and the state enables program changes; "
                             "name the folder of presets they select with --midi-programs DIR");
}

// Runs after loadMidi, whose events it inspects. When no program change can act, no folder is
// needed and the processor gets no list.
CliResult OfflineRenderer::loadMidiPrograms()
{
    if (! programChangesAct())
        return CliResult::ok();

    if (options.midiProgramsPath.isEmpty())
        return missingMidiProgramsFolder();

    const auto folder = resolve (options.midiProgramsPath);

    if (! folder.isDirectory())
        return CliResult::runtime ("cannot read MIDI programs '" + options.midiProgramsPath + "': no such folder");

    auto* presets = processor.getPresetManager();
    midiPrograms.fillOnce (folder, [presets] (const juce::File& f)
                           { return presets != nullptr && presets->isValidPresetFile (f); });
    // The processor receives a pointer to this object's member; render takes it back with a null
    // pointer when it finishes.
    processor.useMidiPrograms (&midiPrograms);

    // As in a host, a program with no preset changes nothing; the user hears of it here.
    juce::SortedSet<int> unknown;

    // Program numbers count from 0, so with 3 presets the programs 0 to 2 exist and 3 is reported.
    // The set gives one warning per number, in ascending order, however often the file repeats it.
    for (int i = 0; i < midiEvents.getNumEvents(); ++i)
        if (const auto& m = midiEvents.getEventPointer (i)->message;
            m.isProgramChange() && m.getProgramChangeNumber() >= midiPrograms.size())
            unknown.add (m.getProgramChangeNumber());

    for (const int program : unknown)
        warnings.add ("program " + juce::String (program) + " has no preset in '" + options.midiProgramsPath + "' (" +
                      juce::String (midiPrograms.size()) + " found); its changes are ignored");

    return CliResult::ok();
}

// Accepts a label or a number, and refuses a number outside the parameter's range instead of
// clamping it.
CliResult OfflineRenderer::applySetting (const juce::String& id, const juce::String& valueText)
{
    auto* param = processor.getParamById (id);

    if (param == nullptr)
    {
        const auto suggestion = closestId (id, processor.getParamSet().getIds());
        return CliResult::usage ("unknown parameter '" + id + "'" +
                                 (suggestion.isNotEmpty() ? " (did you mean '" + suggestion + "'?)" : juce::String()));
    }

    double value = 0.0;

    // A label stands for its value: filterType=hipass, lfoSyncedPeriod=1/4.
    if (const auto labelled = param->findValueForLabel (valueText, false))
        value = *labelled;
    else if (! parseStrictNumber (valueText, value))
        return CliResult::usage ("value of " + id + " must be a number, got '" + valueText + "'");

    // Sorted because a parameter's minimum may be numerically larger than its maximum.
    const double lo = std::min (param->getMin(), param->getMax());
    const double hi = std::max (param->getMin(), param->getMax());

    if (value < lo || value > hi)
        return CliResult::usage ("value of " + id + " must be from " + juce::String (lo) + " to " + juce::String (hi) +
                                 ", got '" + valueText + "'");

    param->setValue (value, mirvak::ChangeSource::Restore, nullptr);
    return CliResult::ok();
}

// Checks that need no audio come first, so a refused path or format costs no rendering time. The
// output replaces its target only after the last block is written and the WAV is closed.
CliResult OfflineRenderer::render (const ProgressCallback& progress)
{
    // Comparing the paths catches equal names even when no file exists; comparing file identities
    // catches different names for one file.
    const auto inputFile = resolve (options.inputPath);
    const auto outputFile = resolve (options.outputPath);

    // Also through a link or a hard link to the input.
    if (inputFile == outputFile || OutputTarget::isSameFile (inputFile, outputFile))
        return CliResult::usage ("INPUT and OUTPUT are the same file; the input is never overwritten");

    if (! inputFile.existsAsFile())
        return CliResult::runtime ("cannot read '" + options.inputPath + "': no such file");

    juce::File fileToWrite;

    if (auto r = checkWritable (options.outputPath, fileToWrite); r.failed())
        return r;

    InputAudioFile input;

    if (auto r = input.open (inputFile, options.inputPath); r.failed())
        return r;

    auto* reader = &input.getReader();
    const int inputChannels = (int) reader->numChannels;

    if (inputChannels < 1 || inputChannels > 2)
        return CliResult::runtime ("'" + options.inputPath + "' has " + juce::String (inputChannels) +
                                   " channels; only mono and stereo files are supported");

    const double sampleRate = reader->sampleRate;

    // Written as a negated range so that a rate that is not a number is refused as well.
    if (! (sampleRate >= 1000.0 && sampleRate <= 768000.0))
        return CliResult::runtime ("'" + options.inputPath + "' has an unsupported sample rate");

    if (options.midiPath.isNotEmpty())
    {
        if (auto r = loadMidi (sampleRate); r.failed())
            return r;

        if (auto r = loadMidiPrograms(); r.failed())
            return r;
    }

    // The temporary file lives beside OUTPUT so the final rename stays on one file system.
    juce::TemporaryFile temp (fileToWrite, juce::TemporaryFile::useHiddenFile);
    TemporaryFileCleanup::Scope cleanup (temp.getFile());
    // Declared after temp, so on an early return the writer closes its file before the temporary
    // file is removed.
    std::unique_ptr<juce::AudioFormatWriter> writer;

    {
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile());

        if (! stream->openedOk())
            return CliResult::runtime ("cannot write '" + options.outputPath + "': " + stream->getStatus().getErrorMessage());

        juce::WavAudioFormat wav;
        // The output has two channels whatever the input has. The writer takes the stream over
        // only if it is created, so the unique_ptr keeps it until then and frees it on refusal.
        writer.reset (wav.createWriterFor (stream.get(), sampleRate, 2, options.bitsPerSample(), {}, 0));

        if (writer == nullptr)
            return CliResult::runtime ("cannot write '" + options.outputPath + "': WAV writer refused the format");

        stream.release(); // now owned by the writer
    }

    // Declared before release, and so destroyed after it: the processor lets go of the play head
    // while it still exists.
    RenderPlayHead playHead (options, sampleRate);
    processor.setPlayHead (&playHead);

    // However the loop ends, the processor must not keep the play head and program list that die
    // here.
    struct Release
    {
        mirvak::PluginProcessor& p;
        ~Release()
        {
            // Comes first, while the play head and the programs are still attached.
            p.releaseResources();
            p.setPlayHead (nullptr);
            p.useMidiPrograms (nullptr);
        }
    } release { processor };

    // An offline render, as a host's bounce is: the plugin may pick its render settings.
    processor.setNonRealtime (true);
    // Makes the processor's own sample rate and block size right before prepareToPlay runs.
    processor.setRateAndBufferSizeDetails (sampleRate, options.blockSize);
    processor.prepareToPlay (sampleRate, options.blockSize);

    // As a host compensates the plugin's latency: the first `latency` samples out are dropped
    // and as many more rendered past the input's end (from silence), so the file lines up with
    // its input and keeps its length.
    const int latency = std::max (0, processor.getLatencySamples());
    // Counts down over as many blocks as the latency spans. With latency 100 and blocks of 64, the
    // first block is dropped whole, the second loses 36 samples and writes 28, and everything
    // after is kept.
    juce::int64 toSkip = latency;
    const juce::int64 totalSamples = input.getLength();
    juce::AudioBuffer<float> buffer (2, options.blockSize);
    juce::MidiBuffer midi;
    juce::int64 position = 0;
    int nextEvent = 0; // the sequence is walked once, block by block
    bool ok = true;

    while (position < totalSamples + latency)
    {
        // The last block is shortened to what remains, so the processor is never given more than
        // the block size it was prepared for.
        const int n = (int) std::min<juce::int64> (options.blockSize, totalSamples + latency - position);
        buffer.setSize (2, n, false, false, true);
        // The samples still to come from the file, from 0 to n. With 1000 samples in total and n =
        // 64, position 960 gives 40; past the end it is 0, and the cleared buffer supplies the
        // silence.
        const int fromInput = (int) juce::jlimit<juce::int64> (0, n, totalSamples - position);
        buffer.clear();

        if (fromInput > 0 && ! reader->read (&buffer, 0, fromInput, position, true, true))
        {
            ok = false;
            break;
        }

        // Both channels carry the mono signal, since the processor and the writer work in stereo.
        if (inputChannels == 1)
            buffer.copyFrom (1, 0, buffer, 0, 0, n);

        playHead.setSamplesDone (position);
        midi.clear();

        // The events whose time falls inside this block, at their offset in it.
        for (; nextEvent < midiEvents.getNumEvents() && midiEvents.getEventTime (nextEvent) < (double) (position + n);
             ++nextEvent)
        {
            const auto& message = midiEvents.getEventPointer (nextEvent)->message;
            // Earlier events were consumed by earlier blocks, so the offset lies from 0 to n - 1:
            // an event at sample 1100 in the block starting at 1024 gets offset 76.
            midi.addEvent (message, (int) (message.getTimeStamp() - (double) position));
        }
        processor.processBlock (buffer, midi);

        // What a host's message thread does between blocks: load the preset a program change chose.
        processor.applyPendingProgramChange();

        const int skipped = (int) std::min<juce::int64> (toSkip, n);
        toSkip -= skipped;

        if (skipped < n)
        {
            // The writer takes a buffer from its start: a view of the block past the skipped part.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, skipped, n - skipped);

            if (! writer->writeFromAudioSampleBuffer (view, 0, n - skipped))
                return CliResult::runtime ("cannot write '" + options.outputPath + "': the disk refused the data");
        }

        // Advances by the whole block, skipped samples included, because it follows the input and
        // not the output.
        position += n;

        // The position is capped because the latency tail runs past the input's length; without
        // the cap the proportion would exceed 1.
        if (progress)
            progress ((double) std::min (position, totalSamples) / (double) totalSamples, (double) totalSamples / sampleRate);
    }

    // Tested only after the loop, and before the rename, so a read error leaves the target as it
    // was.
    if (! ok)
        return CliResult::runtime ("cannot read '" + options.inputPath + "': the file is damaged");

    writer.reset(); // flushes and closes the stream

    // Rendering can take long, and the path may have become a folder or a link meanwhile.
    if (auto r = OutputTarget::checkStillReplaceable (fileToWrite, options.outputPath); r.failed())
        return r;

    if (! temp.overwriteTargetFileWithTemporary())
        return CliResult::runtime ("cannot write '" + options.outputPath + "': renaming the finished file failed");

    // Players and editors go by the extension: a WAV named .mp3 or .flac may be refused or misread.
    if (! outputFile.hasFileExtension ("wav"))
        warnings.add ("'" + options.outputPath + "' does not end in .wav; it was written as a WAV file all the same");

    if (input.isShorterThanClaimed())
        warnings.add ("'" + options.inputPath + "' is shorter than its header says: rendered " +
                      juce::String (input.getLength()) + " of " + juce::String (input.getClaimedLength()) + " samples");

    return CliResult::ok();
}
