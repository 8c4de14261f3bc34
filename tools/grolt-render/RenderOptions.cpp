/*
 * Turns the raw command line into a filled RenderOptions, or into a usage error (exit code 2) with
 * a message for the user. argumentsFromCommandLine makes checked strings of argv, and
 * parseRenderOptions then walks them once, storing each option as it meets it and setting file
 * names aside. Only after the last argument does it choose the mode and give the file names their
 * meaning, so options and files may come in any order. With an output folder, planBatch pairs each
 * input with its output name. Paths are handled as text here: no file is opened or checked for
 * existence. Options are written as parsing goes, so after a failure the struct may be half filled
 * and should not be used.
 */
#include "RenderOptions.h"

#include "framework/base/XmlInput.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

// Appends to arguments without clearing it first, and on failure leaves there the arguments
// accepted so far. grolt-snapshot reads its command line through this function too.
CliResult argumentsFromCommandLine (int argc, const char* const* argv, juce::StringArray& arguments)
{
    // Starts at 1 to skip the program name, so the number in the error message counts arguments as
    // the user typed them, the first being 1.
    for (int i = 1; i < argc; ++i)
    {
        const auto length = std::strlen (argv[i]);

        // The check has to come before any juce::String is made from the bytes. The message gives
        // the argument's position instead of its text, since the text is what cannot be shown.
        if (! mirvak::XmlInput::isValidUtf8 (argv[i], length))
            return CliResult::usage ("argument " + juce::String (i) + " is not valid UTF-8 text");

        arguments.add (juce::String::fromUTF8 (argv[i], (int) length));
    }

    return CliResult::ok();
}

// Leaves result untouched on failure, so a caller may pass a field that already holds its default,
// as --start-ppq does.
bool parseStrictNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return false;

    // A named copy, because end points into its buffer and must stay valid for the test below.
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double v = std::strtod (utf8.c_str(), &end);

    // Three ways to fail: nothing was read ("abc" leaves end at the start), something is left over
    // ("12abc" leaves end at 'a'), or the value is not finite. The last covers "inf" and "nan",
    // which strtod accepts, and overflow such as "1e999", which it returns as infinity.
    if (end == utf8.c_str() || *end != '\0' || ! std::isfinite (v))
        return false;

    // strtod follows the C locale; grolt-render never changes it, so '.' is the decimal point.
    result = v;
    return true;
}

// The defaults, ranges and mode names below are plain text, repeated from RenderOptions'
// initialisers and from the checks in parseRenderOptions. A change to either has to be made here
// too.
juce::String getRenderUsage()
{
    // The usage lines in the form help2man makes the manual page's synopsis of.
    return "Usage: grolt-render [options] INPUT OUTPUT\n"
           "  or:  grolt-render [options] INPUT... -o DIR\n"
           "  or:  grolt-render --list-params\n"
           "  or:  grolt-render [options] --save-preset FILE | --save-state FILE   (no audio)\n"
           "  or:  grolt-render --help | --version\n"
           "\n"
           "Runs audio files (WAV, AIFF, FLAC or Ogg) through Grolt as a host would and writes WAV files.\n"
           "\n"
           "Options:\n"
           "  -o, --output-dir DIR  render every INPUT with the same options into DIR (an existing\n"
           "                        folder) as its base name with .wav; inputs whose names would\n"
           "                        clash are refused; a file that fails does not stop the others\n"
           "  --set ID=VALUE        plain value in the parameter's own unit (drive=50, lowpassFreq=8000,\n"
           "                        filterType=1, lfoWaveform=3, dry=-48); repeatable; applied in order\n"
           "  --preset FILE         load the \"PARAMS\" element of a preset file before any --set\n"
           "  --state FILE          restore a saved host state (binary) before the preset and --set\n"
           "  --midi FILE           play a Standard MIDI File's events into the blocks they fall in\n"
           "  --midi-programs DIR   the presets MIDI program changes select (program N = the N-th\n"
           "                        .pmpreset of DIR and its subfolders in name order, from 0);\n"
           "                        needed when the MIDI file changes programs and the state\n"
           "                        enables program changes\n"
           "  --save-preset FILE    write the resulting settings as a preset file (one INPUT at most)\n"
           "  --save-state FILE     write the resulting host state (binary) (one INPUT at most)\n"
           "  --block-size N        host block size, 1..65536 (default 512)\n"
           "  --tempo BPM           host tempo (default 120); --time-signature N/D (default 4/4)\n"
           "  --start-ppq P         musical position of the first sample (default 0)\n"
           "  --stopped             transport reported as not playing (default: playing)\n"
           "  --format f32|s24|s16  output WAV sample format (default f32)\n"
           "  --quality MODE        standard, 2x, 4x or 8x: the drive, crush, downsamp and filter\n"
           "                        at that many times the rate (default: the state's, else standard)\n"
           "  --render-quality MODE the mode for offline renders, which this is: live (the\n"
           "                        --quality one, the default) or one of the modes above\n"
           "  --force               overwrite existing outputs (only a regular file, or the\n"
           "                        regular file a symbolic link points to)\n"
           "  --quiet               no progress bar\n"
           "\n"
           "The output is always a WAV file: an OUTPUT not named .wav is written all the same, with a warning.\n"
           "\n"
           "Exit status: 0 on success, 1 when a file cannot be read or written (in a batch: any file),\n"
           "2 for usage errors (found before anything is rendered).\n";
}

namespace
{
    /** Names each input's output in the batch's folder, refusing what a batch cannot do. */
    CliResult planBatch (const juce::StringArray& inputs, RenderOptions& options)
    {
        // Expects batchInputs and batchOutputs to be empty on entry: the loop below uses an
        // input's index to look up its output.
        if (inputs.isEmpty())
            return CliResult::usage ("--output-dir needs INPUT files to render into it");

        // Each file would end with settings of its own (MIDI changes them): which to save is no
        // clear choice, so a batch saves none.
        if (inputs.size() > 1 && (options.savePresetPath.isNotEmpty() || options.saveStatePath.isNotEmpty()))
        {
            // When both save options were given, the message names only --save-preset. A batch of
            // a single INPUT gets past this test and may save.
            const juce::String option = options.savePresetPath.isNotEmpty() ? "--save-preset" : "--save-state";
            return CliResult::usage (option + " takes a single INPUT; save the settings in a run of their own");
        }

        // Keyed ignoring case: on a FAT or exFAT drive "Kick.wav" and "kick.wav" are one file.
        std::map<juce::String, int> firstWithName;
        const auto cwd = juce::File::getCurrentWorkingDirectory();

        for (int i = 0; i < inputs.size(); ++i)
        {
            // Resolved only to take the name apart; an absolute input path stays as it is. What is
            // stored below is the path as the user typed it.
            const auto file = cwd.getChildFile (inputs[i]);
            auto base = file.getFileNameWithoutExtension();

            if (base.isEmpty()) // ".wav": a hidden file named only by its extension
                base = file.getFileName();

            // Keeps the case of the input's name; only the map's key is lowered. With -o out,
            // "a/Kick.aiff" becomes "out/Kick.wav" under the key "kick.wav".
            const auto output = juce::File::addTrailingSeparator (options.outputFolderPath) + base + ".wav";
            // emplace does not replace an existing entry, so on a clash it->second is the index of
            // the earlier input with that name. "a/Kick.aiff" followed by "b/kick.flac" gives
            // isNew false and it->second 0.
            const auto [it, isNew] = firstWithName.emplace (base.toLowerCase() + ".wav", i);

            // Compares the paths as typed, only to give a clearer message. The same file spelled
            // two ways ("a.wav" and "./a.wav") is still refused, by the next test.
            if (! isNew && inputs[it->second] == inputs[i])
                return CliResult::usage ("'" + inputs[i] + "' is given twice; each INPUT is rendered once");

            if (! isNew)
                return CliResult::usage ("'" + inputs[it->second] + "' and '" + inputs[i] +
                                         "' would both be written as '" + options.batchOutputs[it->second] +
                                         "'; render them into different folders");

            // Both lists grow together, once per accepted input, so index i means the same file in
            // each. The clash message above and RenderOptions::forFile rely on this.
            options.batchInputs.add (inputs[i]);
            options.batchOutputs.add (output);
        }

        return CliResult::ok();
    }
}

// Expects options to hold its defaults on entry. For an option given more than once the last value
// wins, except --set, which keeps them all.
CliResult parseRenderOptions (const juce::StringArray& args, RenderOptions& options)
{
    juce::StringArray positional;
    bool listParams = false, help = false, version = false, optionsEnded = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // A lone "-" counts as a file name, and after "--" so does everything else, which is how a
        // file called "-kick.wav" can be given. An empty argument does not start with a dash
        // either, so it lands here and is refused.
        if (optionsEnded || ! arg.startsWith ("-") || arg == "-")
        {
            if (arg.trim().isEmpty())
                return CliResult::usage ("an empty file name was given");

            positional.add (arg);
            continue;
        }

        if (arg == "--")
        {
            optionsEnded = true;
            continue;
        }

        // Options may be written "--name value" or "--name=value".
        juce::String name = arg, inlineValue;
        bool hasInlineValue = false;

        // Splits at the first '=' only, so "--set=drive=50" gives the name "--set" and the value
        // "drive=50". The short form has no inline value: "-o=DIR" keeps its whole text as the
        // name and ends as an unknown option.
        if (arg.startsWith ("--") && arg.containsChar ('='))
        {
            name = arg.upToFirstOccurrenceOf ("=", false, false);
            inlineValue = arg.fromFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        // Captures i by reference: taking the next argument moves the loop past it, so it is not
        // parsed again as an option or file. Call it at most once per option.
        auto takeValue = [&] (juce::String& out) -> bool
        {
            if (hasInlineValue)
            {
                out = inlineValue;
                return true;
            }

            if (i + 1 >= args.size())
                return false;

            // Taken whatever it starts with, so negative numbers work: "--start-ppq -4" gives
            // "-4".
            out = args[++i];
            return true;
        };

        // Tests the flag rather than the text, so "--force=" is refused just as "--force=1" is.
        auto noValue = [&]
        { return hasInlineValue ? CliResult::usage ("option " + name + " takes no value") : CliResult::ok(); };

        auto missing = [&] { return CliResult::usage ("option " + name + " needs a value"); };

        juce::String value;

        // clang-format off
        if (name == "--help" || name == "-h")          { if (auto r = noValue(); r.failed()) return r; help = true; }
        else if (name == "--version")                  { if (auto r = noValue(); r.failed()) return r; version = true; }
        else if (name == "--list-params")              { if (auto r = noValue(); r.failed()) return r; listParams = true; }
        else if (name == "--stopped")                  { if (auto r = noValue(); r.failed()) return r; options.playing = false; }
        else if (name == "--force")                    { if (auto r = noValue(); r.failed()) return r; options.force = true; }
        else if (name == "--quiet")                    { if (auto r = noValue(); r.failed()) return r; options.quiet = true; }
        // clang-format on
        else if (name == "--set")
        {
            if (! takeValue (value))
                return missing();

            // Requires an '=' that is not the first character. The value after it may be empty,
            // and neither the ID nor the value is checked further here.
            if (! value.containsChar ('=') || value.startsWithChar ('='))
                return CliResult::usage ("--set expects ID=VALUE, got '" + value + "'");

            // Appended, never merged: order and repeated IDs are kept because the settings are
            // applied in turn. Spaces around both halves are dropped, so "drive = 50" is stored as
            // "drive" and "50".
            options.settings.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                           value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (name == "--preset" || name == "--save-preset" || name == "--state" || name == "--save-state" ||
                 name == "--midi" || name == "--midi-programs" || name == "--output-dir" || name == "-o")
        {
            // An empty path is refused because empty means "not given" in RenderOptions: with
            // "--output-dir=" let through, isBatch would be false and the run would be taken for a
            // single render.
            if (! takeValue (value) || value.isEmpty())
                return missing();

            // clang-format off
            auto& target = name == "--preset"        ? options.presetPath
                         : name == "--save-preset"   ? options.savePresetPath
                         : name == "--state"         ? options.statePath
                         : name == "--save-state"    ? options.saveStatePath
                         : name == "--midi"          ? options.midiPath
                         : name == "--midi-programs" ? options.midiProgramsPath
                                                     : options.outputFolderPath; // -o, --output-dir
            // clang-format on
            target = value;
        }
        else if (name == "--block-size")
        {
            if (! takeValue (value))
                return missing();

            double n = 0;

            // Whole numbers in any spelling pass ("512", "512.0"), while "0.5" and "65537" do not.
            // The range is tested before the cast below, which keeps the conversion to int well
            // defined.
            if (! parseStrictNumber (value, n) || n != std::floor (n) || n < 1 || n > 65536)
                return CliResult::usage ("--block-size must be a whole number from 1 to 65536, got '" + value + "'");

            options.blockSize = (int) n;
        }
        else if (name == "--tempo")
        {
            if (! takeValue (value))
                return missing();

            double bpm = 0;

            if (! parseStrictNumber (value, bpm) || bpm <= 0 || bpm > 10000)
                return CliResult::usage ("--tempo must be a number of beats per minute above 0, got '" + value + "'");

            options.tempo = bpm;
        }
        else if (name == "--time-signature")
        {
            if (! takeValue (value))
                return missing();

            double num = 0, den = 0;
            const auto numText = value.upToFirstOccurrenceOf ("/", false, false);
            const auto denText = value.fromFirstOccurrenceOf ("/", false, false);

            // Each half must be a complete number by itself. "7/8" splits into "7" and "8";
            // "4/4/4" splits into "4" and "4/4", and the second half fails at its slash.
            if (! value.containsChar ('/') || ! parseStrictNumber (numText, num) || ! parseStrictNumber (denText, den) ||
                num != std::floor (num) || den != std::floor (den) || num < 1 || den < 1 || num > 64 || den > 64)
                return CliResult::usage ("--time-signature must look like 4/4 or 7/8, got '" + value + "'");

            options.timeSigNumerator = (int) num;
            options.timeSigDenominator = (int) den;
        }
        else if (name == "--start-ppq")
        {
            if (! takeValue (value))
                return missing();

            // Writes straight into the option; any finite value is accepted, negative ones
            // included.
            if (! parseStrictNumber (value, options.startPpq))
                return CliResult::usage ("--start-ppq must be a number of quarter notes, got '" + value + "'");
        }
        else if (name == "--quality" || name == "--render-quality")
        {
            if (! takeValue (value))
                return missing();

            const bool render = name == "--render-quality";
            juce::StringArray modes { "standard", "2x", "4x", "8x" };

            if (render)
                modes.insert (0, "live");

            // The comparison is case-sensitive, so "2X" is refused. The message is built from the
            // same list, so it offers "live" only for --render-quality.
            if (! modes.contains (value))
                return CliResult::usage (name + " must be " + modes.joinIntoString (", ") + ", got '" + value + "'");

            (render ? options.renderQuality : options.quality) = value;
        }
        else if (name == "--format")
        {
            if (! takeValue (value))
                return missing();

            // clang-format off
            if (value == "f32")      options.format = RenderOptions::SampleFormat::Float32;
            else if (value == "s24") options.format = RenderOptions::SampleFormat::Int24;
            else if (value == "s16") options.format = RenderOptions::SampleFormat::Int16;
            else return CliResult::usage ("--format must be f32, s24 or s16, got '" + value + "'");
            // clang-format on
        }
        else
        {
            return CliResult::usage ("unknown option " + name + " (see --help)");
        }
    }

    // Reached only when every argument parsed, so an unknown option is an error even beside
    // --help. Help wins over --version, and both ignore file names and the other options.
    if (help)
    {
        options.mode = RenderOptions::Mode::Help;
        return CliResult::ok();
    }

    if (version)
    {
        options.mode = RenderOptions::Mode::Version;
        return CliResult::ok();
    }

    if (listParams)
    {
        if (! positional.isEmpty())
            return CliResult::usage ("--list-params takes no files");

        options.mode = RenderOptions::Mode::ListParams;
        return CliResult::ok();
    }

    options.mode = RenderOptions::Mode::Render;
    const bool savesSomething = options.savePresetPath.isNotEmpty() || options.saveStatePath.isNotEmpty();

    // Comes before the settings-only case, so --save-preset with -o but no INPUT is refused by
    // planBatch instead of saving without audio.
    if (options.isBatch())
        return planBatch (positional, options);

    if (positional.isEmpty() && savesSomething)
    {
        // MIDI events are played into rendered blocks, so without audio these options would have
        // no effect; they are refused rather than ignored.
        if (options.midiPath.isNotEmpty() || options.midiProgramsPath.isNotEmpty())
            return CliResult::usage (juce::String (options.midiPath.isNotEmpty() ? "--midi" : "--midi-programs") +
                                     " needs INPUT and OUTPUT files to render");

        // inputPath stays empty, which makes rendersAudio() false: that, and not a mode of its
        // own, marks this kind of run.
        return CliResult::ok(); // settings only, no audio
    }

    if (positional.size() != 2)
        return CliResult::usage (positional.size() < 2
                                     ? "expected INPUT and OUTPUT files (see --help)"
                                     : "too many arguments: expected INPUT and OUTPUT, or INPUT... -o DIR");

    options.inputPath = positional[0];
    options.outputPath = positional[1];
    return CliResult::ok();
}
