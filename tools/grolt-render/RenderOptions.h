#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** What grolt-render was asked to do, as parsed from its command line. */
struct RenderOptions
{
    enum class Mode
    {
        Render,
        ListParams,
        Help,
        Version
    };
    enum class SampleFormat
    {
        Float32,
        Int24,
        Int16
    };

    Mode mode = Mode::Render;
    juce::String inputPath, outputPath; // the one file rendered (in a batch, set per file by forFile)

    // A batch (INPUT... --output-dir DIR): each input is written to DIR as its base name + ".wav".
    juce::String outputFolderPath;
    juce::StringArray batchInputs, batchOutputs; // the same size, in command-line order
    juce::String presetPath, savePresetPath, statePath, saveStatePath, midiPath;
    juce::String midiProgramsPath;                               // the folder whose presets MIDI program changes select
    std::vector<std::pair<juce::String, juce::String>> settings; // id, value text, in command-line order
    int blockSize = 512;
    double tempo = 120.0;
    int timeSigNumerator = 4, timeSigDenominator = 4;
    double startPpq = 0.0;
    bool playing = true;
    SampleFormat format = SampleFormat::Float32;
    bool force = false;
    juce::String quality, renderQuality; // "standard", "2x", "4x", "8x" (render: or "live"); empty: the state's

    bool quiet = false;

    bool isBatch() const noexcept { return outputFolderPath.isNotEmpty(); }
    bool rendersAudio() const noexcept { return inputPath.isNotEmpty() || isBatch(); }

    /** These options for the batch's index-th file alone, as a single run of it would be given. */
    RenderOptions forFile (int index) const
    {
        auto single = *this;
        single.inputPath = batchInputs[index];
        single.outputPath = batchOutputs[index];
        single.outputFolderPath = {};
        single.batchInputs.clear();
        single.batchOutputs.clear();
        return single;
    }

    int bitsPerSample() const noexcept
    {
        return format == SampleFormat::Float32 ? 32 : (format == SampleFormat::Int24 ? 24 : 16);
    }
};

/** A failure with the exit code it maps to: 2 for usage errors, 1 for runtime errors. */
struct CliResult
{
    int exitCode = 0;
    juce::String message;

    static CliResult ok() { return {}; }
    static CliResult usage (const juce::String& m) { return { 2, m }; }
    static CliResult runtime (const juce::String& m) { return { 1, m }; }
    bool failed() const noexcept { return exitCode != 0; }
};

/** The command line as Strings; a usage error when an argument is not valid UTF-8 (JUCE's text
    classes must never see malformed bytes). */
CliResult argumentsFromCommandLine (int argc, const char* const* argv, juce::StringArray& arguments);

/** Parses the arguments (without the program name) into options. A batch whose inputs would
    give the same output name (compared ignoring case, as some file systems do) is a usage error. */
CliResult parseRenderOptions (const juce::StringArray& args, RenderOptions& options);

/** Parses a whole decimal number; false for anything else ("", "12abc", "nan", "inf"). */
bool parseStrictNumber (const juce::String& text, double& result);

/** The usage text printed by --help. */
juce::String getRenderUsage();
