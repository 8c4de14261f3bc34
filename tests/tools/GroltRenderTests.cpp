// Runs the built grolt-render binary as a user would and checks its files and messages.

#include "support/RunProcess.h"
#include "support/TempFolder.h"
#include "support/TestSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{
    // Blocks until the program ends and has no timeout, so a case that made it wait for ever would
    // hang the test. The output holds standard output and error together, so a check that it is
    // empty covers both. A run killed by a signal reads as 128 plus the signal number, which no
    // expected exit code here matches.
    runprocess::Result runRender (const juce::StringArray& args)
    {
        return runprocess::run (GROLT_RENDER_PATH, args);
    }

    // Writes the same 220 Hz sine at half scale to each channel, as 24-bit samples. It returns
    // nothing because a gtest ASSERT needs a void function; a failed ASSERT leaves this helper but
    // not the test that called it.
    void writeWav (const juce::File& file, int channels, double sampleRate, int numSamples)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        testsignals::fillSine (buffer, 220.0, sampleRate, 0.5f);
        juce::WavAudioFormat wav;
        // The writer owns the stream and completes the header when it is destroyed, so the file is
        // whole once this function returns. The name must be new: a FileOutputStream on an
        // existing file starts writing at its end.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, (unsigned int) channels, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    }

    /** A host state with the given root attributes and, when given, a MIDI mapping element,
        as the renderer's own processor type writes it. */
    void writeState (const juce::File& file, std::initializer_list<std::pair<const char*, const char*>> attributes,
                     const juce::XmlElement* mapping = nullptr)
    {
        juce::XmlElement root ("Grolt");

        for (const auto& [name, value] : attributes)
            root.setAttribute (name, value);

        // addChildElement takes ownership and later deletes the element, so it gets a copy; the
        // caller's own mapping may live on the stack.
        if (mapping != nullptr)
            root.addChildElement (new juce::XmlElement (*mapping));

        juce::MemoryBlock chunk;
        // The binary form is JUCE's wrapping of the XML text, the same one getXmlFromBinary
        // undoes, and not plain XML: a state file cannot be read with parseXML.
        juce::AudioProcessor::copyXmlToBinary (root, chunk);
        ASSERT_TRUE (file.replaceWithData (chunk.getData(), chunk.getSize()));
    }

    /** A Standard MIDI File of one track holding the messages, all at time 0. */
    void writeMidi (const juce::File& file, std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiMessageSequence track;

        // Events at equal times keep the order in which they are added, so the list's order is the
        // order in the track.
        for (const auto& m : messages)
            track.addEvent (m, 0.0);

        juce::MidiFile midi;
        // With all messages at tick 0 the resolution does not affect when they sound; a message at
        // a later time would depend on it and on the tempo.
        midi.setTicksPerQuarterNote (960);
        midi.addTrack (track);
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && midi.writeTo (out));
    }

    // Gives null when no registered format can open the file, which callers use as a check that a
    // file is audio. JUCE picks the format by the file's extension here, so it does not suit audio
    // under a foreign name.
    std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
    }
}

TEST (GroltRender, ListsTheParameterTable)
{
    const auto run = runRender ({ "--list-params" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    auto lines = juce::StringArray::fromLines (run.output);
    // A final line break leaves an empty last entry, which would make the count below one too
    // high.
    lines.removeEmptyStrings (false);
    // One heading and 23 parameters. The heading takes entry 0, so the parameter of index n is in
    // lines[n + 1]: drive has index 5 and is lines[6]. Adding or moving a parameter means changing
    // these numbers.
    ASSERT_EQ (lines.size(), 24);
    EXPECT_EQ (lines[0], "index\tid\tname\tmin\tmax\tdefault\tstep\tunits\tlabels");
    EXPECT_EQ (lines[1], "0\tdry\tDry\t-48\t18\t-3\t0.1\tdB\t-48=-inf");
    EXPECT_EQ (lines[6], "5\tdrive\tDrive\t0\t100\t0\t0.1\t%\t");
    EXPECT_EQ (lines[13], "12\tfilterType\tFilter Type\t0\t1\t0\t1\t\t0=lowpass 1=hipass");
    EXPECT_EQ (lines[14], "13\tlowpassFreq\tLowpass Freq\t20\t20000\t8000\t1\tHz\t");
    EXPECT_EQ (lines[23], "22\tlfoWaveform\tLFO Waveform\t0\t3\t0\t1\t\t0=sine 1=square 2=tri 3=rand");

    // Every period of the synced LFO by its label, each of which --set takes.
    const auto periods = juce::StringArray::fromTokens (lines[22].fromLastOccurrenceOf ("\t", false, false), " ", {});
    // The labels are the last tab-separated column and hold one "value=label" entry for each step
    // from 0 to 32, hence 33.
    ASSERT_EQ (periods.size(), 33);
    EXPECT_EQ (periods[0], "0=16/1d");
    EXPECT_EQ (periods[19], "19=1/4");
    EXPECT_EQ (periods[32], "32=1/64T");

    // Sends a label through --set and reads the number back from the saved preset. This ties the
    // labels listed above to what the option accepts: "dry=-inf" must be stored as -48 and
    // "lfoWaveform=tri" as 2.
    TempFolder tmp;
    for (const auto& [setting, expected] : { std::pair { "lfoSyncedPeriod=1/64T", "32" }, std::pair { "lfoWaveform=tri", "2" },
                                             std::pair { "filterType=hipass", "1" }, std::pair { "dry=-inf", "-48" } })
    {
        const auto preset = tmp.file ("labelled.pmpreset");
        // Each pass saves to the same name, so without --force the second pass would be refused
        // because the file exists.
        const auto saved = runRender ({ "--set", setting, "--save-preset", preset.getFullPathName(), "--force" });
        ASSERT_EQ (saved.exitCode, 0) << setting << ": " << saved.output;
        const auto xml = juce::parseXML (preset);
        ASSERT_NE (xml, nullptr);
        const auto* params = xml->getChildByName ("PARAMS");
        ASSERT_NE (params, nullptr);
        const auto id = juce::String (setting).upToFirstOccurrenceOf ("=", false, false);
        // Both sides are compared as numbers, so it does not matter whether the preset writes 2 or
        // 2.0.
        EXPECT_EQ (params->getDoubleAttribute (id), juce::String (expected).getDoubleValue()) << setting;
    }
}

TEST (GroltRender, RendersGeneratedFilesInEveryFormat)
{
    TempFolder tmp;
    const auto stereo = tmp.file ("stereo.wav");
    const auto mono = tmp.file ("mono.wav");
    writeWav (stereo, 2, 44100.0, 44100 + 37); // the last block is shorter
    writeWav (mono, 1, 96000.0, 5000);

    struct Case
    {
        juce::File input;
        const char* format;
        int bits;
        double rate;
        int length;
    };
    // Each row pairs an input with a sample format and states what the output must keep from the
    // input: its rate and its length. The channel count is not in the table because it is 2 for
    // the mono input as well.
    const Case cases[] = { { stereo, "f32", 32, 44100.0, 44100 + 37 },
                           { stereo, "s16", 16, 44100.0, 44100 + 37 },
                           { mono, "s24", 24, 96000.0, 5000 } };

    for (const auto& c : cases)
    {
        // The format is part of the name, so the three outputs do not collide and no run needs
        // --force.
        const auto out = tmp.file (juce::String ("out-") + c.format + ".wav");
        // The block size does not divide either length: 44137 samples are 147 blocks of 300 and
        // one of 37, and 5000 are 16 blocks and one of 200. A renderer that wrote whole blocks
        // only would fail the length check.
        const auto run = runRender ({ "--set", "drive=50", "--set", "filterType=hipass", "--set", "lfoSyncedPeriod=1/8",
                                      "--block-size", "300", "--tempo", "98", "--format", c.format,
                                      c.input.getFullPathName(), out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.isEmpty()) << run.output; // no progress bar without a terminal

        auto reader = openAudio (out);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->numChannels, 2);
        EXPECT_EQ ((int) reader->bitsPerSample, c.bits);
        EXPECT_EQ (reader->sampleRate, c.rate);
        EXPECT_EQ (reader->lengthInSamples, c.length);
        // Of the three formats f32 alone is floating point, so the bit depth of 32 is enough to
        // tell it.
        EXPECT_EQ (reader->usesFloatingPointData, c.bits == 32);
    }

    // Nothing but the inputs and the outputs is left behind.
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles + juce::File::ignoreHiddenFiles), 5);
    // Two inputs and three outputs make five. The count before this one leaves hidden files out
    // and this one includes them; both being five shows that no hidden temporary file stayed
    // behind.
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles), 5);
}

TEST (GroltRender, BadInputGetsOneLineAndTheRightExitCode)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 48000.0, 1000);
    const auto text = tmp.file ("notes.txt");
    text.replaceWithText ("not audio");
    const auto surround = tmp.file ("surround.wav");
    writeWav (surround, 6, 48000.0, 100);
    // Well-formed XML with the right root element, so that it fails for the missing PARAMS element
    // and not for being unreadable.
    const auto noParams = tmp.file ("empty.pmpreset");
    noParams.replaceWithText ("<Grolt/>");

    // Nested far deeper than any reader's stack allows, as a preset and as a host state.
    const auto deepText = "<Grolt><PARAMS drive=\"1\"/>" + juce::String::repeatedString ("<a>", 50000) + "</Grolt>";
    const auto deep = tmp.file ("deep.pmpreset");
    deep.replaceWithText (deepText);
    juce::MemoryOutputStream deepChunk; // as copyXmlToBinary packs a state, without its XML writer
    // The length field counts the UTF-8 bytes of the text that follows. It has to be right, or the
    // state could be refused for its size before the nesting is ever met.
    deepChunk.writeInt (0x21324356);
    deepChunk.writeInt ((int) deepText.getNumBytesAsUTF8());
    deepChunk.write (deepText.toRawUTF8(), deepText.getNumBytesAsUTF8());
    const auto deepState = tmp.file ("deep.state");
    deepState.replaceWithData (deepChunk.getData(), deepChunk.getDataSize());
    const auto out = tmp.file ("out.wav").getFullPathName();
    const auto inPath = in.getFullPathName();

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* fragment;
    };
    // Exit code 2 goes with a mistake in the command itself, such as an unknown option, a bad
    // value or an output equal to the input. Exit code 1 goes with a file or folder that cannot be
    // used. The fragment is the part of the message that tells this failure from the others, so a
    // run that fails for the wrong reason does not pass.
    const Case cases[] = {
        { { "--frobnicate", inPath, out }, 2, "unknown option --frobnicate" },
        { { inPath, out, "--tempo" }, 2, "--tempo needs a value" },
        { { "--set", "drvie=50", inPath, out }, 2, "did you mean 'drive'" },
        { { "--set", "drive=lots", inPath, out }, 2, "must be a number" },
        { { "--set", "drive=500", inPath, out }, 2, "from 0 to 100" },
        { { inPath, inPath }, 2, "same file" },
        { { tmp.file ("missing.wav").getFullPathName(), out }, 1, "no such file" },
        { { text.getFullPathName(), out }, 1, "not a WAV, AIFF, FLAC or Ogg file" },
        { { surround.getFullPathName(), out }, 1, "6 channels" },
        { { inPath, tmp.file ("no/such/folder/out.wav").getFullPathName() }, 1, "folder does not exist" },
        { { "--preset", tmp.file ("none.pmpreset").getFullPathName(), inPath, out }, 1, "cannot read preset" },
        { { "--preset", text.getFullPathName(), inPath, out }, 1, "not an XML file" },
        { { "--preset", noParams.getFullPathName(), inPath, out }, 1, "no PARAMS element" },
        { { "--preset", deep.getFullPathName(), inPath, out }, 1, "not an XML file" },
        { { "--state", deepState.getFullPathName(), inPath, out }, 1, "is not a saved Grolt state" },
        { { "--state", "/dev/zero", inPath, out }, 1, "cannot read state" },
    };

    // All cases share one output path, and none may create it. That is why the check for its
    // absence is repeated after each run: a file left by one case would show there, and would make
    // later cases fail for another reason.
    for (const auto& c : cases)
    {
        const auto run = runRender (c.args);
        SCOPED_TRACE (c.args.joinIntoString (" "));
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_TRUE (run.output.startsWith ("grolt-render: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.fragment)) << run.output;
        // The end is trimmed first, since the message's own line break would otherwise count as a
        // second, empty line.
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
        EXPECT_FALSE (juce::File (out).exists());
    }
}

TEST (GroltRender, AnExistingOutputSurvivesEveryFailedRun)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 48000.0, 1000);
    const auto out = tmp.file ("keep.wav");
    out.replaceWithText ("precious");
    // It begins with a WAV file's first four letters but has no valid chunks, so it gets past a
    // look at the start of the file and fails on its contents.
    const auto bad = tmp.file ("bad.wav");
    bad.replaceWithText ("RIFF but not really");

    auto run = runRender ({ in.getFullPathName(), out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("--force")) << run.output;
    EXPECT_EQ (out.loadFileAsString(), "precious");

    // With --force the existing output is no longer a reason to refuse, so this failure comes from
    // the input. It shows that the old file is not opened for writing or removed before the input
    // has proved readable.
    run = runRender ({ "--force", bad.getFullPathName(), out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_EQ (out.loadFileAsString(), "precious");

    run = runRender ({ "--force", "--set", "nope=1", in.getFullPathName(), out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (out.loadFileAsString(), "precious");
    // The three are in.wav, keep.wav and bad.wav. Hidden files are counted too.
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles), 3); // no temporary file left

    // The counterpart to the refusals above: the same output is replaced when nothing is wrong.
    // The word it held is no audio, so a reader that opens it proves new content.
    run = runRender ({ "--force", in.getFullPathName(), out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_NE (openAudio (out), nullptr);
}

TEST (GroltRender, AcceptsPresetFilesHelpAndVersion)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 1, 44100.0, 2000);
    const auto preset = tmp.file ("p.pmpreset");
    preset.replaceWithText (R"(<Grolt><PARAMS drive="80" dry="-48"/></Grolt>)");

    // The preset sets drive to 80 and the option sets it to 10. Dry appears in the preset alone,
    // so the result can match the direct run below only if the preset was loaded and drive was
    // then overridden.
    const auto run = runRender ({ "--preset", preset.getFullPathName(), "--set", "drive=10", "--quiet",
                                  in.getFullPathName(), tmp.file ("o.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;

    // The preset comes first, then --set: the same as setting dry and the later drive directly.
    const auto direct = runRender (
        { "--set", "dry=-48", "--set", "drive=10", in.getFullPathName(), tmp.file ("direct.wav").getFullPathName() });
    EXPECT_EQ (direct.exitCode, 0) << direct.output;
    const auto undriven =
        runRender ({ "--set", "dry=-48", in.getFullPathName(), tmp.file ("plain.wav").getFullPathName() });
    EXPECT_EQ (undriven.exitCode, 0);

    juce::MemoryBlock viaPreset, viaSettings, plain;
    tmp.file ("o.wav").loadFileAsData (viaPreset);
    tmp.file ("direct.wav").loadFileAsData (viaSettings);
    tmp.file ("plain.wav").loadFileAsData (plain);
    // 2000 frames of 2 channels at 4 bytes are 16000 bytes of audio, and the header takes the file
    // above that. Without this check two files that failed to load would compare as equal.
    EXPECT_GT (viaPreset.getSize(), 2000u * 2 * 4);
    EXPECT_EQ (viaPreset, viaSettings);
    EXPECT_NE (viaPreset, plain); // drive 10 % is audible in the file

    // A preset that names itself as the last one loaded (once loaded itself without end) renders
    // as any other.
    const auto self = tmp.file ("self.pmpreset");
    // The preset names its own full path, so it can be written only after that path is known.
    self.replaceWithText (R"(<Grolt><PARAMS drive="80" dry="-48"/><LastLoadedPresetPARAMS preset=")" +
                          self.getFullPathName() + "\"/></Grolt>");
    const auto selfRun = runRender ({ "--preset", self.getFullPathName(), "--set", "drive=10", "--quiet",
                                      in.getFullPathName(), tmp.file ("self.wav").getFullPathName() });
    EXPECT_EQ (selfRun.exitCode, 0) << selfRun.output;
    juce::MemoryBlock viaSelf;
    tmp.file ("self.wav").loadFileAsData (viaSelf);
    // Compared with the first preset run, which has the same drive, dry and override; the extra
    // element must not change a byte.
    EXPECT_EQ (viaSelf, viaPreset);

    const auto help = runRender ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("grolt-render [options] INPUT OUTPUT"));
    EXPECT_TRUE (help.output.contains ("grolt-render [options] INPUT... -o DIR"));
    // The version is spelled out here, so raising the program's version means changing this line
    // as well.
    EXPECT_EQ (runRender ({ "--version" }).output.trim(), "grolt-render 1.1.0");
}

TEST (GroltRender, SavesPresetsAndStatesAndReadsThemBack)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 44100.0, 3000);
    const auto preset = tmp.file ("Mine.pmpreset");
    const auto state = tmp.file ("session.state");

    // Settings only: no audio files needed.
    auto run = runRender ({ "--set", "drive=64", "--set", "filterType=1", "--save-preset", preset.getFullPathName(),
                            "--save-state", state.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // The saved files are opened with JUCE's own readers and not just handed back to the program,
    // so a mistake that its writing and its reading shared would still show.
    auto xml = juce::parseXML (preset);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Grolt");
    EXPECT_EQ (xml->getChildByName ("PARAMS")->getDoubleAttribute ("drive"), 64.0);

    juce::MemoryBlock chunk;
    state.loadFileAsData (chunk);
    // Gives null when the data does not have the binary wrapping, so this also checks that the
    // state was not saved as plain XML.
    auto root = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getChildByName ("PARAMS")->getIntAttribute ("filterType"), 1);

    // The same sound from the preset, the state and the settings.
    for (const auto& [flag, file] : { std::pair<juce::String, juce::File> { "--preset", preset }, { "--state", state } })
    {
        // The flag becomes part of the output name, giving via--preset.wav and via--state.wav,
        // which are read back below under those names.
        run = runRender (
            { flag, file.getFullPathName(), in.getFullPathName(), tmp.file ("via" + flag + ".wav").getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
    }

    run = runRender ({ "--set", "drive=64", "--set", "filterType=1", in.getFullPathName(),
                       tmp.file ("direct.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0);

    juce::MemoryBlock a, b, c;
    tmp.file ("via--preset.wav").loadFileAsData (a);
    tmp.file ("via--state.wav").loadFileAsData (b);
    tmp.file ("direct.wav").loadFileAsData (c);
    // The directly rendered file is the reference for both. Whole files are compared, so the
    // headers must match too, not just the samples.
    EXPECT_EQ (a, c);
    EXPECT_EQ (b, c);

    // An existing target is kept unless --force, and nothing is rendered in vain.
    run = runRender (
        { "--save-preset", preset.getFullPathName(), in.getFullPathName(), tmp.file ("never.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    // The preset is refused because it exists, and the audio named in the same command must not be
    // written either: the targets have to be checked before rendering begins.
    EXPECT_FALSE (tmp.file ("never.wav").exists());

    // A WAV file stands in for the state. The command names no audio to render, so it is the
    // reading of the state that fails.
    run = runRender ({ "--state", in.getFullPathName(), "--save-preset", tmp.file ("x.pmpreset").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("not a saved Grolt state")) << run.output;
}

TEST (GroltRender, RendersWithoutTheUsersSettingsAndLeavesThemAlone)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 44100.0, 2000);
    const auto preset = tmp.file ("p.pmpreset");
    preset.replaceWithText (R"(<Grolt><PARAMS drive="80" crush="12" dry="-48"/></Grolt>)");

    // The plugin's user has frozen drive and crush: a plugin instance would keep them at their
    // defaults when loading a preset. A render must not.
    const auto settings =
        juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {})).getChildFile ("Pelmor/Grolt/Grolt.settings");
    // The folder comes from XDG_CONFIG_HOME, which the test program's main points at a temporary
    // home. The renderer inherits the variable because runprocess passes the environment on, so
    // both look at the same settings file and the real user's is not involved.
    ASSERT_TRUE (juce::File::isAbsolutePath (settings.getFullPathName()));
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    const juce::String stored =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        "\n"
        R"(<PROPERTIES><VALUE name="frozen"><FROZEN><STATES drive="1" crush="1"/></FROZEN></VALUE></PROPERTIES>)"
        "\n";
    ASSERT_TRUE (settings.replaceWithText (stored));
    // Read back from the disk instead of reusing the string above, because replaceWithText may
    // store other line endings than the string has.
    const auto before = settings.loadFileAsString();

    auto run =
        runRender ({ "--preset", preset.getFullPathName(), in.getFullPathName(), tmp.file ("a.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (settings.loadFileAsString(), before); // no recent list, nothing rewritten

    run = runRender ({ "--set", "drive=80", "--set", "crush=12", "--set", "dry=-48", in.getFullPathName(),
                       tmp.file ("b.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::MemoryBlock viaPreset, direct;
    tmp.file ("a.wav").loadFileAsData (viaPreset);
    tmp.file ("b.wav").loadFileAsData (direct);
    // Had the frozen flags been obeyed, the preset run would have kept drive and crush at their
    // defaults and differed from the run that sets 80 and 12 directly.
    EXPECT_EQ (viaPreset, direct);
}

TEST (GroltRender, MidiFilesDriveMappedControllers)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 48000.0, 4800);

    // A state with MIDI on and controller 1 on drive.
    const auto state = tmp.file ("midi.state");
    juce::XmlElement mapping ("MIDIMAPPING");
    // The attribute's name is the parameter and its value is the controller number.
    mapping.setAttribute ("drive", 1);
    writeState (state, { { "isMidiEnabled", "1" } }, &mapping);
    const auto midiFile = tmp.file ("wheel.mid");
    // The arguments are channel 1, controller 1 and value 127. That is the top of the controller's
    // range and so maps to the top of drive's, 100, which the second run sets directly.
    writeMidi (midiFile, { juce::MidiMessage::controllerEvent (1, 1, 127) });

    auto run = runRender ({ "--state", state.getFullPathName(), "--midi", midiFile.getFullPathName(),
                            in.getFullPathName(), tmp.file ("wheel.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    run = runRender ({ "--set", "drive=100", in.getFullPathName(), tmp.file ("full.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0);

    juce::MemoryBlock a, b;
    tmp.file ("wheel.wav").loadFileAsData (a);
    tmp.file ("full.wav").loadFileAsData (b);
    // The files are equal from the first sample on, so a controller event at time 0 must already
    // act on the first block and not glide in from the default.
    EXPECT_EQ (a, b);

    const auto notMidi = tmp.file ("bad.mid");
    // It starts with the right four letters but ends inside the header, so the refusal has to come
    // from parsing and not from the file's name or first bytes.
    notMidi.replaceWithText ("MThd but no");
    run = runRender ({ "--midi", notMidi.getFullPathName(), in.getFullPathName(), tmp.file ("o.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("not a Standard MIDI File")) << run.output;
}

TEST (GroltRender, ProgramChangesSelectPresetsFromTheNamedFolderAtTheNextBlock)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 48000.0, 9600);

    // A state that lets program changes act, as a user's session would have it.
    const auto state = tmp.file ("programs.state");
    writeState (state, { { "isMidiEnabled", "1" }, { "isMidiProgramChangeEnabled", "1" } });

    const auto programs = tmp.file ("programs");
    programs.createDirectory();
    // The number that opens the file name selects the program, counted from 0: program 1 finds "01
    // Dirty" and program 5 finds nothing.
    programs.getChildFile ("00 Clean.pmpreset").replaceWithText ("<Grolt><PARAMS drive=\"0\"/></Grolt>");
    programs.getChildFile ("01 Dirty.pmpreset").replaceWithText ("<Grolt><PARAMS drive=\"100\" crush=\"40\"/></Grolt>");

    // Writes a file with a single program change on channel 1 at time 0 and returns its path,
    // ready to use as an argument.
    auto programChange = [&] (const juce::String& name, int program)
    {
        const auto f = tmp.file (name);
        writeMidi (f, { juce::MidiMessage::programChange (1, program) });
        return f.getFullPathName();
    };

    const auto toDirty = programChange ("dirty.mid", 1);
    const auto toNowhere = programChange ("nowhere.mid", 5);

    // Never dropped silently: without the folder the run stops before writing anything.
    auto run = runRender ({ "--state", state.getFullPathName(), "--midi", toDirty, in.getFullPathName(),
                            tmp.file ("refused.wav").getFullPathName() });
    // Treated as a mistake in the command, hence 2 and not 1: the MIDI file itself is valid, but
    // the option that says where its programs are is missing.
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_TRUE (run.output.contains ("--midi-programs")) << run.output;
    EXPECT_FALSE (tmp.file ("refused.wav").exists());

    run = runRender ({ "--state", state.getFullPathName(), "--midi", toDirty, "--midi-programs",
                       programs.getFullPathName(), in.getFullPathName(), tmp.file ("program.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // The two references that frame the result: the defaults, which sound before the change, and
    // the preset's values set directly, which the render must reach.
    ASSERT_EQ (runRender ({ in.getFullPathName(), tmp.file ("clean.wav").getFullPathName() }).exitCode, 0);
    ASSERT_EQ (runRender ({ "--set", "drive=100", "--set", "crush=40", in.getFullPathName(),
                            tmp.file ("dirty.wav").getFullPathName() })
                   .exitCode,
               0);

    auto readAll = [&] (const juce::String& name)
    {
        // The buffer has the input's length, so the samples of the three files can be compared
        // index by index.
        auto reader = openAudio (tmp.file (name));
        juce::AudioBuffer<float> b (2, 9600);
        reader->read (&b, 0, 9600, 0, true, true);
        return b;
    };

    const auto program = readAll ("program.wav"), clean = readAll ("clean.wav"), dirty = readAll ("dirty.wav");

    // The first block (512 samples) plays as before the change; from the next one on the preset
    // applies, and once its gains have settled the output is the preset's own.
    float firstBlock = 0.0f, settled = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 9600; ++i)
        {
            // Samples 512 to 4799 go into neither measure, as the gains are still moving there.
            // From 4800, half of the file, the render must agree with the preset.
            if (i < 512)
                firstBlock = std::max (firstBlock, std::abs (program.getSample (ch, i) - clean.getSample (ch, i)));
            else if (i >= 4800)
                settled = std::max (settled, std::abs (program.getSample (ch, i) - dirty.getSample (ch, i)));
        }

    // Exactly zero, since before the change both runs do the same arithmetic. The settled part
    // gets a small tolerance instead, because its filters and gains arrived there along another
    // path.
    EXPECT_EQ (firstBlock, 0.0f);
    EXPECT_LT (settled, 1.0e-4f);
    // Shows that the two references really differ, without which the checks above would prove
    // little. Two neighbouring samples are added up, so that the waves crossing at one of them
    // does not hide the difference.
    EXPECT_GT (std::abs (program.getSample (0, 6000) - clean.getSample (0, 6000)) +
                   std::abs (program.getSample (0, 6001) - clean.getSample (0, 6001)),
               0.01f);

    // A program with no preset in the folder changes nothing, and the user is told.
    run = runRender ({ "--state", state.getFullPathName(), "--midi", toNowhere, "--midi-programs",
                       programs.getFullPathName(), in.getFullPathName(), tmp.file ("nowhere.wav").getFullPathName() });
    // Still 0: a program without a preset is a warning, and the output is written as usual.
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("warning: program 5 has no preset")) << run.output;
}

namespace
{
    /** A WAV written byte by byte, so a test can put in it what no writer would. */
    struct WavSpec
    {
        // Format tag 1 is plain PCM. The defaults describe a valid stereo 16-bit file of 100
        // frames, 400 bytes of audio, and a test changes just the field it is about.
        int formatTag = 1, channels = 2, bits = 16;
        int frames = 100;              // frames of audio bytes actually in the file
        juce::int64 claimedBytes = -1; // the data chunk's size field; -1 for the true size
        bool rf64 = false, dataBeforeFormat = false;
        bool listAfterData = false; // a LIST chunk after the audio, as many writers add
    };

    juce::MemoryBlock wavBytes (const WavSpec& spec)
    {
        // Integer division rounds down to whole bytes: stereo 12-bit gives 3 and mono 12-bit gives
        // 1. Mono 4-bit would give 0, which is why the lines below use at least 1.
        const int frameBytes = spec.channels * spec.bits / 8;
        const auto audioBytes = (size_t) std::max (0, spec.frames * std::max (1, frameBytes));
        const auto claimed = spec.claimedBytes >= 0 ? spec.claimedBytes : (juce::int64) audioBytes;

        juce::MemoryOutputStream fmt;
        fmt.write ("fmt ", 4);
        fmt.writeInt (16);
        fmt.writeShort ((short) spec.formatTag);
        fmt.writeShort ((short) spec.channels);
        fmt.writeInt (48000);
        fmt.writeInt (48000 * std::max (1, frameBytes));
        fmt.writeShort ((short) std::max (1, frameBytes));
        fmt.writeShort ((short) spec.bits);

        juce::MemoryOutputStream data;
        data.write ("data", 4);
        // In an RF64 file this field is all ones and the real size is in the ds64 chunk. Otherwise
        // the cast through an unsigned type lets a claim of 0xffffffff reach the file unchanged.
        data.writeInt (spec.rf64 ? -1 : (int) (juce::uint32) claimed);

        // A fixed pattern, so the same spec gives the same bytes each time: 11, 48, 85 and so on,
        // wrapping at 256.
        for (size_t i = 0; i < audioBytes; ++i)
            data.writeByte ((char) (i * 37 + 11)); // loud enough to tell from silence

        juce::MemoryOutputStream out;
        out.write (spec.rf64 ? "RF64" : "RIFF", 4);
        // The RIFF size counts what follows the field: 4 for WAVE and the two chunks with their
        // 8-byte heads. The default spec gives 4 + 24 + 408 = 436. When a data size is claimed,
        // this field is all ones as well.
        out.writeInt (spec.rf64 || spec.claimedBytes >= 0 ? -1 : (int) (4 + fmt.getDataSize() + data.getDataSize()));
        out.write ("WAVE", 4);

        if (spec.rf64)
        {
            out.write ("ds64", 4);
            // The chunk's size without its head: three 8-byte numbers and one 4-byte count make
            // 28.
            out.writeInt (28);
            out.writeInt64 (claimed + 100); // the RIFF size
            out.writeInt64 (claimed);       // the data size
            out.writeInt64 (0);             // the sample count, unused
            out.writeInt (0);               // no table
        }

        // The usual order is format first, since a reader has to know the sample layout before it
        // can make sense of the audio.
        if (spec.dataBeforeFormat)
            out << data.getMemoryBlock() << fmt.getMemoryBlock();
        else
            out << fmt.getMemoryBlock() << data.getMemoryBlock();

        if (spec.listAfterData)
        {
            out.write ("LIST", 4);
            out.writeInt (4);
            out.write ("INFO", 4);
        }

        return out.getMemoryBlock();
    }

    // Stereo, 44.1 kHz and 16 bits are fixed. Callers that cut the file rely on this: one
    // uncompressed frame is 4 bytes. As the stream appends to an existing file, the name must be
    // new.
    void writeWithJuce (juce::AudioFormat& format, const juce::File& file, int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        testsignals::fillSine (buffer, 330.0, 44100.0, 0.5f);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    }

    void truncateFile (const juce::File& file, juce::int64 size)
    {
        // The call also lengthens a file when the size is larger than the present one; the added
        // part reads as zeros. The test with signals uses it that way.
        ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) size), 0);
    }

    /** Sets the total sample count a FLAC file's STREAMINFO block claims (36 bits). */
    void setFlacTotalSamples (const juce::File& file, juce::uint64 total)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        ASSERT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "fLaC");
        // Skips the 4-byte marker and the 4-byte head of the first metadata block, which in FLAC
        // is always STREAMINFO.
        auto* info = static_cast<juce::uint8*> (bytes.getData()) + 8;
        // The 36-bit count starts in the low half of this byte; the high half belongs to the bit
        // depth and must be kept. For 15,700,000,000 the low half becomes 3.
        info[13] = (juce::uint8) ((info[13] & 0xf0) | ((total >> 32) & 0x0f));

        // The remaining 32 bits go in with the highest byte first: for the same count the first
        // byte is 0xa7.
        for (int i = 0; i < 4; ++i)
            info[14 + i] = (juce::uint8) (total >> (24 - 8 * i));

        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    juce::int64 lengthOf (const juce::File& file)
    {
        auto reader = openAudio (file);
        // An unreadable file gives -1, so it cannot be mistaken for a valid file without samples,
        // which gives 0.
        return reader != nullptr ? reader->lengthInSamples : -1;
    }

    // The renderer's temporary files are hidden ones beside the output. Tests use this to check
    // that none is left, and the test with signals uses it to tell that a render has begun.
    bool hasHiddenFile (const juce::File& folder)
    {
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            if (f.getFileName().startsWithChar ('.'))
                return true;

        return false;
    }
}

TEST (GroltRender, RendersWhatAFileReallyHoldsWhateverItsHeaderClaims)
{
    TempFolder tmp;
    auto fromBytes = [&] (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto f = tmp.file (name);
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    };

    // A streaming recorder's placeholder size, and an RF64 file claiming a petabyte.
    WavSpec streaming;
    streaming.frames = 1000;
    // The claim is in bytes and the table below is in samples: at 4 bytes a frame it is
    // 1,073,741,823 samples, of which the file holds 1000.
    streaming.claimedBytes = 0xffffffff;
    WavSpec huge;
    huge.rf64 = true;
    huge.frames = 500;
    huge.claimedBytes = (juce::int64) 1 << 50;

    // Cut short in the middle of a frame, as a copy that never finished.
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    const auto cutWav = tmp.file ("cut.wav");
    writeWithJuce (wav, cutWav, 4000);
    // Takes off 3300 frames but leaves 3 bytes of the next one. 700 whole frames remain, and the
    // broken one must be dropped, not rendered.
    truncateFile (cutWav, cutWav.getSize() - 3300 * 4 + 3); // the data chunk comes last
    const auto cutAiff = tmp.file ("cut.aiff");
    writeWithJuce (aiff, cutAiff, 4000);
    truncateFile (cutAiff, cutAiff.getSize() - 3300 * 4);

    // A FLAC whose total sample count was changed, one cut short, and an honest one.
    const auto liar = tmp.file ("liar.flac");
    writeWithJuce (flac, liar, 30000);
    setFlacTotalSamples (liar, 15'700'000'000ull);
    const auto cutFlac = tmp.file ("cut.flac");
    writeWithJuce (flac, cutFlac, 30000);
    // Half the bytes of a compressed file are not half of its samples, so the table gives no exact
    // length for this one.
    truncateFile (cutFlac, cutFlac.getSize() / 2);
    const auto honest = tmp.file ("honest.flac");
    writeWithJuce (flac, honest, 30000);

    juce::OggVorbisAudioFormat ogg;
    const auto honestOgg = tmp.file ("honest.ogg");
    writeWithJuce (ogg, honestOgg, 30000);

    struct Case
    {
        juce::File input;
        juce::int64 rendered; // -1: some, but fewer than the header claims
        juce::int64 claimed;  // 0: the header is right
    };
    const Case cases[] = {
        { fromBytes ("streaming.wav", wavBytes (streaming)), 1000, 0xffffffffll / 4 },
        { fromBytes ("huge.wav", wavBytes (huge)), 500, ((juce::int64) 1 << 50) / 4 },
        { cutWav, 700, 4000 },
        { cutAiff, 700, 4000 },
        { liar, 30000, 15'700'000'000ll },
        { cutFlac, -1, 30000 },
        { honest, 30000, 0 },
        { honestOgg, 30000, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input.getFileName());
        // The input's extension goes into the output name because several inputs share a stem:
        // cut.wav becomes cut-wav-out.wav and cut.aiff becomes cut-aiff-out.wav.
        const auto out =
            tmp.file (c.input.getFileNameWithoutExtension() + "-" + c.input.getFileExtension().substring (1) + "-out.wav");
        const auto run = runRender ({ c.input.getFullPathName(), out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto length = lengthOf (out);

        if (c.rendered >= 0)
            EXPECT_EQ (length, c.rendered);
        else
            EXPECT_TRUE (length > 0 && length < c.claimed) << length;

        // Allows 200 bytes for the header and 8 for each stereo float frame, so 700 frames may
        // take 5800 bytes. A file padded to its input's claimed length would be far larger.
        EXPECT_LE (out.getSize(), 200 + length * 2 * 4); // never more than the audio present

        if (c.claimed == 0)
        {
            EXPECT_TRUE (run.output.isEmpty()) << run.output;
            continue;
        }

        // The whole message is compared, with the rendered count taken from the output file
        // itself, so the number told to the user has to agree with what was written.
        EXPECT_EQ (run.output.trimEnd(), "grolt-render: warning: '" + c.input.getFullPathName() +
                                             "' is shorter than its header says: rendered " + juce::String (length) +
                                             " of " + juce::String (c.claimed) + " samples");
    }

    // What was rendered is the file's own audio, not silence in its place.
    auto rendered = openAudio (tmp.file ("cut-wav-out.wav"));
    ASSERT_NE (rendered, nullptr);
    juce::AudioBuffer<float> tail (2, 100);
    // Frames 600 to 699 are the last hundred before the cut, the part most likely to be lost if
    // the reader gave up early. A half-scale sine peaks far above the limit there.
    rendered->read (&tail, 0, 100, 600, true, true);
    EXPECT_GT (tail.getMagnitude (0, 100), 0.01f);
}

TEST (GroltRender, RefusesAudioItCannotDecodeRatherThanRenderingSilence)
{
    TempFolder tmp;
    const auto out = tmp.file ("out.wav");

    auto pcm = [] (int channels, int bits)
    {
        WavSpec s;
        s.channels = channels;
        s.bits = bits;
        return s;
    };
    WavSpec dataFirst;
    dataFirst.dataBeforeFormat = true;
    WavSpec unfinished; // a recorder's file whose sizes were never filled in
    // Zero is a claim of its own here, unlike -1, which writes the true size. The 100 frames are
    // still written, and they are the 400 bytes the message mentions.
    unfinished.claimedBytes = 0;

    struct Case
    {
        const char* name;
        WavSpec spec;
        const char* fragment;
    };
    // All but the last two differ from a usual file in the bit depth alone. A wrong depth has to
    // be named in the message, since a user can act on that.
    const Case cases[] = {
        { "4-bit.wav", pcm (2, 4), "4-bit samples" },
        { "12-bit.wav", pcm (2, 12), "12-bit samples" },
        { "12-bit-mono.wav", pcm (1, 12), "12-bit samples" },
        { "20-bit.wav", pcm (2, 20), "20-bit samples" },
        { "28-bit.wav", pcm (1, 28), "28-bit samples" },
        { "data-first.wav", dataFirst, "before its format" },
        { "unfinished.wav", unfinished, "says it is empty, yet 400 more bytes follow it" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto in = tmp.file (c.name);
        const auto bytes = wavBytes (c.spec);
        in.replaceWithData (bytes.getData(), bytes.getSize());

        const auto run = runRender ({ in.getFullPathName(), out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.startsWith ("grolt-render: cannot decode '" + in.getFullPathName() + "'")) << run.output;
        EXPECT_TRUE (run.output.contains (c.fragment)) << run.output;
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
        // None of these runs may create the output. The runs further down do create it, over and
        // over under the same name, and therefore pass --force.
        EXPECT_FALSE (out.exists());
    }

    // What decodes may be empty: an empty file renders an empty file.
    for (const int bits : { 8, 16, 24, 32 })
    {
        auto spec = pcm (2, bits);
        // The 8-bit pass is the empty file. It has a LIST chunk after its data chunk, so bytes
        // after an empty data chunk are not by themselves a sign of an unfinished recording: these
        // form a proper chunk, while those of the refused file do not.
        spec.frames = bits == 8 ? 0 : 10;
        spec.listAfterData = bits == 8;
        const auto in = tmp.file ("ok" + juce::String (bits) + ".wav");
        const auto bytes = wavBytes (spec);
        in.replaceWithData (bytes.getData(), bytes.getSize());

        const auto run = runRender ({ "--force", in.getFullPathName(), out.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_EQ (lengthOf (out), spec.frames);
    }
}

TEST (GroltRender, ReplacesOnlyRegularFilesAndTheTargetsOfLinksToThem)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 48000.0, 1000);
    const auto fifo = tmp.file ("fifo");
    // Opening a FIFO for writing waits for a reader, and there is none. The renderer has to look
    // at the kind of file before it opens it, or this test would not return.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto folder = tmp.file ("folder");
    ASSERT_TRUE (folder.createDirectory());
    const auto kept = folder.getChildFile ("kept.wav");
    ASSERT_TRUE (kept.replaceWithText ("old take"));

    // A relative target is resolved from the folder the link is in, so "folder/kept.wav" works
    // whatever the current directory is. The check is an EXPECT because a gtest ASSERT cannot be
    // used in a function that returns a value.
    auto link = [&] (const juce::String& name, const juce::String& target)
    {
        const auto f = tmp.file (name);
        EXPECT_EQ (symlink (target.toRawUTF8(), f.getFullPathName().toRawUTF8()), 0);
        return f.getFullPathName();
    };
    const auto toKept = link ("to-kept.wav", "folder/kept.wav");
    const auto toFifo = link ("to-fifo", fifo.getFullPathName());
    const auto dangling = link ("dangling.wav", "folder/nowhere.wav");
    const auto toInput = link ("to-input.wav", in.getFullPathName());
    const auto inPath = in.getFullPathName();
    const auto fifoPath = fifo.getFullPathName();

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* fragment;
    };
    // The options that save files are held to the same rules as the audio output. A link counts as
    // what it points to: one to the FIFO is refused like the FIFO, and one to the input is the
    // same file as the input, which is a mistake in the command and gives 2.
    const Case cases[] = {
        { { "--force", inPath, fifoPath }, 1, "not a regular file" },
        { { inPath, fifoPath }, 1, "not a regular file" },
        { { "--force", "--save-state", fifoPath }, 1, "not a regular file" },
        { { "--force", "--save-preset", fifoPath }, 1, "not a regular file" },
        { { "--force", inPath, toFifo }, 1, "not a regular file" },
        { { "--force", inPath, dangling }, 1, "missing file" },
        { { "--force", "--save-state", dangling }, 1, "missing file" },
        { { "--force", inPath, toInput }, 2, "same file" },
        { { inPath, toKept }, 1, "use --force" },
    };

    for (const auto& c : cases)
    {
        const auto run = runRender (c.args);
        SCOPED_TRACE (c.args.joinIntoString (" "));
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_TRUE (run.output.startsWith ("grolt-render: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.fragment)) << run.output;
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
    }

    struct stat info;
    // lstat does not follow links, so this shows that the path is still the FIFO itself and was
    // not replaced by a link or a regular file.
    ASSERT_EQ (lstat (fifoPath.toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    // A file created through the dangling link would have appeared here.
    EXPECT_FALSE (folder.getChildFile ("nowhere.wav").exists());
    EXPECT_EQ (kept.loadFileAsString(), "old take");
    EXPECT_EQ (lengthOf (in), 1000);

    // --force through a link to a regular file replaces the file it points to and keeps the link,
    // for every file the run writes.
    const auto toState = link ("to-state", "folder/session.state");
    folder.getChildFile ("session.state").replaceWithText ("old state");
    const auto run = runRender ({ "--force", "--save-state", toState, inPath, toKept });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // Moving a finished file over the link's own name would have turned the link into a regular
    // file. The link has to be resolved first and its target replaced.
    EXPECT_TRUE (juce::File (toKept).isSymbolicLink());
    EXPECT_TRUE (juce::File (toState).isSymbolicLink());
    EXPECT_EQ (lengthOf (kept), 1000);
    EXPECT_NE (folder.getChildFile ("session.state").loadFileAsString(), "old state");
    // Both folders are checked, since a temporary file could lie beside the link or beside the
    // file it points to.
    EXPECT_FALSE (hasHiddenFile (tmp.folder));
    EXPECT_FALSE (hasHiddenFile (folder));
}

TEST (GroltRender, ARunEndedBySignalLeavesNoTemporaryFile)
{
    TempFolder tmp;

    // An hour of 8 kHz mono (the audio bytes left sparse), rendered a sample per block: far longer
    // than it takes to stop it.
    WavSpec spec;
    spec.channels = 1;
    spec.bits = 8;
    spec.frames = 0;
    // At one byte a frame this is 28,800,000 frames, and with a block size of 1 as many calls to
    // process. The header claims them although no audio byte has been written yet.
    spec.claimedBytes = 8000ll * 3600;
    const auto in = tmp.file ("hour.wav");
    const auto header = wavBytes (spec);
    in.replaceWithData (header.getData(), header.getSize());
    // Lengthens the file to the size the header claims, so the input is complete and does not
    // count as cut short.
    truncateFile (in, (juce::int64) header.getSize() + spec.claimedBytes);

    for (const int sig : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE (sig);
        const std::string program = GROLT_RENDER_PATH;
        const auto inPath = in.getFullPathName().toStdString();
        const auto outPath = tmp.file ("out.wav").getFullPathName().toStdString();
        // Started by hand and not through runRender, which returns only after the program has
        // ended and does not give its process id, without which no signal can be sent.
        std::vector<std::string> args { program, "--block-size", "1", "--format", "s16", inPath, outPath };
        std::vector<char*> argv;

        // The pointers refer to the strings in args, so that vector must not change or go away
        // before the program has been started.
        for (auto& a : args)
            argv.push_back (a.data());

        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ (posix_spawn (&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy (&actions);

        // Waits for the temporary file to appear, while the render still runs.
        int status = 0;
        bool exited = false;

        while (! hasHiddenFile (tmp.folder) && ! exited)
        {
            // WNOHANG makes waitpid return 0 at once while the program runs. It returns the id
            // when the program has ended, and then the loop stops instead of waiting for a file
            // that will not come.
            exited = waitpid (pid, &status, WNOHANG) == pid;
            juce::Thread::sleep (1);
        }

        // Must come before the kill: once waitpid has collected the process, its id may belong to
        // another one.
        ASSERT_FALSE (exited) << "the render ended before it could be stopped";
        ASSERT_EQ (kill (pid, sig), 0);
        // Waits for the end before looking at the folder, since the program may still be removing
        // its file after the signal was sent.
        ASSERT_EQ (waitpid (pid, &status, 0), pid);

        // Ended by the signal itself, as the shell that sent it expects, and nothing left behind.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == sig) << status;
        EXPECT_FALSE (hasHiddenFile (tmp.folder));
        EXPECT_FALSE (tmp.file ("out.wav").exists());

        // Clears the folder for the next signal. A temporary file left by a failed pass would end
        // the next wait at once, before that render had started.
        for (const auto& f : tmp.folder.findChildFiles (juce::File::findFiles, false))
            if (f != in)
                f.deleteFile();
    }
}

namespace
{
    // A file that cannot be read gives an empty block, and two empty blocks are equal. Tests that
    // compare two files should therefore check a size as well.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }

    // Blank lines are dropped here, unlike in the counts made directly with fromLines, so this
    // counts messages and not line breaks.
    juce::StringArray linesOf (const juce::String& output)
    {
        auto lines = juce::StringArray::fromLines (output.trimEnd());
        lines.removeEmptyStrings();
        return lines;
    }
}

TEST (GroltRender, ABatchGivesEachFileWhatARunOfItsOwnGivesAndGoesOnPastFailures)
{
    TempFolder tmp;
    const auto out = tmp.file ("out");
    ASSERT_TRUE (out.createDirectory());
    const auto singles = tmp.file ("singles");
    ASSERT_TRUE (singles.createDirectory());

    // Lengths and rates of their own, so a file that began where the last one left the LFO, the
    // smoothers or the filters would differ from its own run.
    const auto first = tmp.file ("first.wav");
    writeWav (first, 2, 48000.0, 30011);
    const auto second = tmp.file ("second.wav");
    writeWav (second, 1, 44100.0, 20000);
    const auto third = tmp.file ("third.wav");
    writeWav (third, 2, 96000.0, 9000);
    const auto notAudio = tmp.file ("notes.txt");
    notAudio.replaceWithText ("not audio");
    // The batch has an input of the same name, so its output exists already and this one file has
    // to fail without --force.
    out.getChildFile ("kept.wav").replaceWithText ("precious");
    const auto kept = tmp.file ("kept.wav");
    writeWav (kept, 2, 48000.0, 100);

    // clang-format off
    const juce::StringArray settings { "--set", "drive=70",              "--set", "crush=35",
                                       "--set", "filterType=hipass",     "--set", "hipassFreq=400",
                                       "--set", "hipassRes=0.6",         "--set", "lfoSyncOrFree=free",
                                       "--set", "lfoFreeRate=7",         "--set", "lfoWaveform=rand",
                                       "--set", "filterFreqModDepth=80", "--set", "downsampModDepth=50",
                                       "--block-size", "333" };
    // clang-format on

    juce::StringArray batch (settings);
    // The three bad inputs stand between good ones, so a good file follows each failure or run of
    // failures; a batch that stopped at the first failure would miss second.wav and third.wav.
    batch.addArray ({ first.getFullPathName(), tmp.file ("missing.wav").getFullPathName(), second.getFullPathName(),
                      notAudio.getFullPathName(), kept.getFullPathName(), third.getFullPathName(), "-o",
                      out.getFullPathName() });
    const auto run = runRender (batch);

    // One line per failed file, naming it; the others are all rendered.
    EXPECT_EQ (run.exitCode, 1);
    const auto lines = linesOf (run.output);
    // The messages come in the order of the inputs: the missing file, the text file, then the one
    // whose output exists.
    ASSERT_EQ (lines.size(), 3) << run.output;
    EXPECT_TRUE (lines[0].startsWith ("grolt-render: " + tmp.file ("missing.wav").getFullPathName() + ": cannot read"))
        << lines[0];
    EXPECT_TRUE (lines[1].startsWith ("grolt-render: " + notAudio.getFullPathName() + ": ")) << lines[1];
    EXPECT_TRUE (lines[2].startsWith ("grolt-render: " + kept.getFullPathName() + ": ")) << lines[2];
    EXPECT_TRUE (lines[2].contains ("--force")) << lines[2];
    EXPECT_EQ (out.getChildFile ("kept.wav").loadFileAsString(), "precious");
    EXPECT_FALSE (out.getChildFile ("missing.wav").exists());
    EXPECT_FALSE (out.getChildFile ("notes.wav").exists());
    EXPECT_FALSE (hasHiddenFile (out));

    for (const auto& input : { first, second, third })
    {
        SCOPED_TRACE (input.getFileName());
        juce::StringArray single (settings);
        // The same settings with a single input and output. The outputs keep the input's name in a
        // folder of their own, so the pairs are easy to match.
        single.addArray ({ input.getFullPathName(), singles.getChildFile (input.getFileName()).getFullPathName() });
        ASSERT_EQ (runRender (single).exitCode, 0);

        const auto rendered = bytesOf (out.getChildFile (input.getFileName()));
        // The bound fits the shortest of the three, 9000 frames at 8 bytes, and the longer ones
        // pass it too. It keeps two missing files from counting as equal.
        EXPECT_GT (rendered.getSize(), 9000u * 2 * 4);
        EXPECT_EQ (rendered, bytesOf (singles.getChildFile (input.getFileName())));
    }

    // With --force the existing output is replaced, and every file done exits with 0.
    juce::StringArray again (settings);
    // Uses the long form of -o and puts it before the inputs, so both spellings and both positions
    // are covered.
    again.addArray (
        { "--force", "--output-dir", out.getFullPathName(), kept.getFullPathName(), first.getFullPathName() });
    const auto forced = runRender (again);
    EXPECT_EQ (forced.exitCode, 0) << forced.output;
    EXPECT_TRUE (forced.output.isEmpty()) << forced.output;
    EXPECT_EQ (lengthOf (out.getChildFile ("kept.wav")), 100);
}

TEST (GroltRender, ABatchIsRefusedBeforeItsFirstFileForWhatNoFileCouldGet)
{
    TempFolder tmp;
    const auto out = tmp.file ("out");
    ASSERT_TRUE (out.createDirectory());
    const auto a = tmp.file ("a.wav");
    writeWav (a, 2, 48000.0, 1000);
    const auto sub = tmp.file ("sub");
    ASSERT_TRUE (sub.createDirectory());
    // Its output would be named a.wav, like that of the first input. It is not audio, so the clash
    // has to be found from the names before any file is opened.
    const auto b = sub.getChildFile ("a.aiff");
    b.replaceWithText ("only its name counts");
    const auto notAFolder = tmp.file ("file");
    notAFolder.replaceWithText ("x");

    // An input that is a link to the file another input's output would replace.
    const auto x = tmp.file ("x.wav");
    writeWav (x, 2, 48000.0, 1000);
    out.getChildFile ("x.wav").replaceWithText ("an earlier take, linked to");
    const auto linked = tmp.file ("take.wav");
    ASSERT_EQ (symlink (out.getChildFile ("x.wav").getFullPathName().toRawUTF8(), linked.getFullPathName().toRawUTF8()),
               0);

    const auto state = tmp.file ("programs.state");
    writeState (state, { { "isMidiEnabled", "1" }, { "isMidiProgramChangeEnabled", "1" } });
    const auto programChange = tmp.file ("program.mid");
    writeMidi (programChange, { juce::MidiMessage::programChange (1, 1) });

    const auto outPath = out.getFullPathName();
    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* fragment;
    };
    // Two cases use --force and are still refused: writing into the inputs' own folder would put
    // a.wav over itself, and x.wav would be written over the file that take.wav links to. --force
    // allows replacing an old output, not an input of the same run.
    const Case cases[] = {
        { { a.getFullPathName(), b.getFullPathName(), "-o", outPath }, 2, "would both be written as" },
        { { "--save-preset", tmp.file ("p.pmpreset").getFullPathName(), a.getFullPathName(), x.getFullPathName(), "-o",
            outPath },
          2,
          "takes a single INPUT" },
        { { "--set", "drvie=5", a.getFullPathName(), x.getFullPathName(), "-o", outPath }, 2, "did you mean 'drive'" },
        { { "--state", state.getFullPathName(), "--midi", programChange.getFullPathName(), a.getFullPathName(), "-o",
            outPath },
          2,
          "--midi-programs" },
        { { "--force", a.getFullPathName(), "-o", tmp.folder.getFullPathName() }, 2, "never overwritten" },
        { { "--force", x.getFullPathName(), linked.getFullPathName(), "-o", outPath }, 2, "is the input" },
        { { "--preset", tmp.file ("none.pmpreset").getFullPathName(), a.getFullPathName(), "-o", outPath },
          1,
          "cannot read preset" },
        { { a.getFullPathName(), "-o", tmp.file ("nowhere").getFullPathName() }, 1, "no such folder" },
        { { a.getFullPathName(), "-o", notAFolder.getFullPathName() }, 1, "not a folder" },
    };

    for (const auto& c : cases)
    {
        const auto run = runRender (c.args);
        SCOPED_TRACE (c.args.joinIntoString (" "));
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_TRUE (run.output.startsWith ("grolt-render: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.fragment)) << run.output;
        EXPECT_EQ (linesOf (run.output).size(), 1) << run.output;

        // Nothing rendered: the folder holds only the earlier take, which is untouched.
        EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 1);
        EXPECT_EQ (out.getChildFile ("x.wav").loadFileAsString(), "an earlier take, linked to");
        // The input must still be whole, above all after the case whose output folder is the
        // input's own.
        EXPECT_EQ (lengthOf (a), 1000);
    }
}

TEST (GroltRender, WarnsWhenTheOutputIsNotNamedWavAndRendersIt)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 44100.0, 1000);

    // The flag says whether a warning is due. The last extension decides, so out.wav.flac gets
    // one, and capitals do not matter, so OUT.WAV gets none.
    const std::pair<const char*, bool> cases[] = {
        { "out.mp3", true }, { "out.wav.flac", true }, { "out", true }, { "OUT.WAV", false }, { "out.wav", false },
    };

    for (const auto& [name, warns] : cases)
    {
        SCOPED_TRACE (name);
        const auto output = tmp.file (name);
        const auto run = runRender ({ in.getFullPathName(), output.getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        juce::WavAudioFormat wav; // a WAV all the same
        // Opened as WAV outright, because openAudio would choose the format by an extension that
        // is wrong here on purpose. The last argument has the stream deleted if no reader can be
        // made.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (output), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 1000);

        if (warns)
            EXPECT_EQ (run.output.trimEnd(), "grolt-render: warning: '" + output.getFullPathName() +
                                                 "' does not end in .wav; it was written as a WAV file all the same");
        else
            EXPECT_TRUE (run.output.isEmpty()) << run.output;
    }
}

namespace
{
    /** Runs grolt-render with its error output on a terminal of its own (a pseudo-terminal), as
        a user at a shell sees it; standard output is thrown away. Exit code noTerminal where the
        system has no pseudo-terminals to give. */
    constexpr int noTerminal = -2;

    runprocess::Result runOnTerminal (const juce::StringArray& args)
    {
        runprocess::Result result;
        // O_NOCTTY keeps the new terminal from becoming the test program's controlling terminal.
        const int terminal = posix_openpt (O_RDWR | O_NOCTTY);

        // The program's side can be opened only after grantpt and unlockpt have succeeded, so the
        // calls are chained and a failure in any of them gives -1.
        const int side = terminal >= 0 && grantpt (terminal) == 0 && unlockpt (terminal) == 0
                             ? open (ptsname (terminal), O_RDWR | O_NOCTTY)
                             : -1;

        if (side < 0)
        {
            if (terminal >= 0)
                close (terminal);

            result.exitCode = noTerminal;
            return result;
        }

        std::vector<std::string> strings { GROLT_RENDER_PATH };

        for (const auto& a : args)
            strings.push_back (a.toStdString());

        std::vector<char*> argv;

        for (auto& s : strings)
            argv.push_back (s.data());

        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // These run in the child in the order added: the terminal is first copied to standard
        // error, and then both original descriptors are closed.
        posix_spawn_file_actions_adddup2 (&actions, side, STDERR_FILENO);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose (&actions, terminal);
        posix_spawn_file_actions_addclose (&actions, side);
        pid_t pid = 0;
        const bool started = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy (&actions);
        // This process must give up its copy of the program's side. While a copy is open, the
        // terminal does not count as closed and the read below would never end.
        close (side);

        // Reads until the program's end closes the terminal (read then fails with EIO).
        juce::MemoryOutputStream text;
        char chunk[4096];

        // Reading comes before waitpid, as a program with much to say would otherwise block on a
        // full terminal buffer while this process waited for it. If the program never started,
        // nothing is read.
        for (ssize_t n; started && (n = read (terminal, chunk, sizeof (chunk))) > 0;)
            text.write (chunk, (size_t) n);

        close (terminal);
        int status = 0;

        // A program that did not start or was ended by a signal leaves the exit code at its
        // initial -1, which differs from noTerminal.
        if (started && waitpid (pid, &status, 0) == pid && WIFEXITED (status))
            result.exitCode = WEXITSTATUS (status);

        result.output = text.toString();
        return result;
    }
}

TEST (GroltRender, OnATerminalABatchNamesEachFileOnItsProgressLine)
{
    TempFolder tmp;
    const auto out = tmp.file ("out");
    ASSERT_TRUE (out.createDirectory());
    const auto a = tmp.file ("a.wav"), b = tmp.file ("b.wav");
    writeWav (a, 2, 44100.0, 3000); // short files: a single run shows no bar for them
    writeWav (b, 1, 44100.0, 2000);

    auto run = runOnTerminal ({ a.getFullPathName(), b.getFullPathName(), "-o", out.getFullPathName() });

    // A missing terminal says nothing about the renderer, so the test is skipped and not failed.
    if (run.exitCode == noTerminal)
        GTEST_SKIP() << "no pseudo-terminal on this system";

    EXPECT_EQ (run.exitCode, 0) << run.output;
    // The program ends the line with a plain line feed, which the terminal turns into a carriage
    // return and a line feed.
    EXPECT_TRUE (run.output.contains ("] 100% " + a.getFullPathName() + "\r\n")) << run.output;
    EXPECT_TRUE (run.output.contains ("] 100% " + b.getFullPathName() + "\r\n")) << run.output;

    run = runOnTerminal (
        { "--quiet", "--force", a.getFullPathName(), b.getFullPathName(), "-o", out.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.isEmpty()) << run.output;

    // A single short file prints nothing even on a terminal, so the lines seen above belong to the
    // batch and not to the terminal alone.
    run = runOnTerminal ({ a.getFullPathName(), tmp.file ("single.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.isEmpty()) << run.output;
}

TEST (GroltRender, TheRandomLfoDrawsTheSameStepsOnEveryRun)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    writeWav (in, 2, 48000.0, 24000);

    juce::MemoryBlock renders[2];

    for (auto& rendered : renders)
    {
        const auto out = tmp.file ("out.wav");
        // A drive of 90 modulated over its full depth makes the steps of the LFO audible, so
        // different random draws would give different files. Both runs use the same output name,
        // so the path cannot cause a difference.
        const auto run = runRender ({ "--force", "--set", "lfoWaveform=rand", "--set", "lfoSyncOrFree=free", "--set",
                                      "lfoFreeRate=10", "--set", "driveModDepth=100", "--set", "drive=90",
                                      in.getFullPathName(), out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        rendered = bytesOf (out);
    }

    EXPECT_GT (renders[0].getSize(), 24000u * 2 * 4);
    EXPECT_EQ (renders[0], renders[1]);
}

TEST (GroltRender, EachQualityModeRendersInTimeWithItsInputAndKeepsItsLength)
{
    TempFolder tmp;
    const auto in = tmp.file ("in.wav");
    constexpr int length = 48000;
    writeWav (in, 2, 48000.0, length);

    auto readLeft = [] (const juce::File& file)
    {
        auto reader = openAudio (file);
        // An unreadable file gives a buffer without samples, so the length check below fails with
        // a message instead of the test using a null reader.
        juce::AudioBuffer<float> b (2, reader != nullptr ? (int) reader->lengthInSamples : 0);

        if (reader != nullptr)
            reader->read (&b, 0, b.getNumSamples(), 0, true, true);

        return b;
    };

    const auto input = readLeft (in);

    // Dry and wet at 0 dB around a neutral wet chain: twice the input, sample for sample, once
    // the latency is compensated (a sample off would be 0.014 away), looked at once the DC
    // blocker of the oversampled modes has settled; the render mode wins over the live one.
    const std::vector<juce::StringArray> modes = { { "--quality", "standard" },
                                                   { "--quality", "4x" },
                                                   { "--quality", "2x", "--render-quality", "8x" } };

    for (const auto& mode : modes)
    {
        SCOPED_TRACE (mode.joinIntoString (" ").toStdString());
        const auto out = tmp.file ("out.wav");
        juce::StringArray args { "--force", "--set", "dry=0", "--set", "wet=0", "--set", "bypassFilter=1" };
        args.addArray (mode);
        args.addArray ({ in.getFullPathName(), out.getFullPathName() });
        const auto run = runRender (args);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto output = readLeft (out);
        ASSERT_EQ (output.getNumSamples(), length);
        float worst = 0;

        // Compares samples 24000 to 46999, with the start-up in the first half and the last 1000
        // samples left out.
        for (int i = length / 2; i < length - 1000; ++i)
            worst = std::max (worst, std::abs (output.getSample (0, i) - 2.0f * input.getSample (0, i)));

        // The limit lies below the error of a wet signal one sample late: the half-scale sine
        // changes by up to 0.5 x 2 pi x 220 / 48000, about 0.0144, from one sample to the next.
        EXPECT_LT (worst, 0.01f);
    }

    // An unknown mode is a mistake in the command, hence 2, and the message lists the accepted
    // values, so adding a mode means changing the text expected here.
    const auto bad = runRender ({ "--quality", "16x", in.getFullPathName(), tmp.file ("x.wav").getFullPathName() });
    EXPECT_EQ (bad.exitCode, 2);
    EXPECT_TRUE (bad.output.contains ("--quality must be standard, 2x, 4x, 8x")) << bad.output;
}
