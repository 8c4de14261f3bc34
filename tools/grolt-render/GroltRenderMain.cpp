// grolt-render: runs audio files through Grolt from the command line, exactly as a host would.

#include "OfflineRenderer.h"
#include "OutputTarget.h"
#include "RenderOptions.h"
#include "TemporaryFileCleanup.h"

#include "plugin/GroltProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace
{
    // Whole numbers are printed without a decimal point; others get six decimals with the trailing
    // zeros cut, so 0.5 becomes "0.500000" and then "0.5". The first branch also keeps 10 from
    // passing through the trimming.
    juce::String formatNumber (double v)
    {
        if (v == std::floor (v) && std::abs (v) < 1.0e15)
            return juce::String ((juce::int64) v);

        return juce::String (v, 6).trimCharactersAtEnd ("0");
    }

    /** The words --set takes for a parameter's values ("0=sine 1=square"), in value order. */
    juce::String valueLabelsOf (const mirvak::Param& p)
    {
        juce::StringArray labels;

        if (p.hasValueLabels())
        {
            const auto lo = (int) std::ceil (std::min (p.getMin(), p.getMax()));
            const auto hi = (int) std::floor (std::max (p.getMin(), p.getMax()));

            for (int v = lo; v <= hi; ++v)
                if (const auto label = p.getValueLabel (v); label.isNotEmpty())
                    labels.add (juce::String (v) + "=" + label);
        }

        return labels.joinIntoString (" ");
    }

    void printParameterTable (mirvak::PluginProcessor& processor)
    {
        std::printf ("index\tid\tname\tmin\tmax\tdefault\tstep\tunits\tlabels\n");
        auto& set = processor.getParamSet();

        for (int i = 0; i < set.size(); ++i)
        {
            auto* p = set.getParam (i);
            const auto line = juce::String (i) + "\t" + p->getId() + "\t" + p->getName() + "\t" +
                              formatNumber (p->getMin()) + "\t" + formatNumber (p->getMax()) + "\t" +
                              formatNumber (p->getDefault()) + "\t" + formatNumber (p->getStep()) + "\t" + p->getUnits() +
                              "\t" + valueLabelsOf (*p);
            std::printf ("%s\n", line.toRawUTF8());
        }
    }

    /** A one-line bar on stderr, redrawn in place; only when stderr is a terminal. In a batch
        it ends with the name of the file being rendered. */
    class ProgressBar
    {
    public:
        ProgressBar (bool enabled, const juce::String& fileName) : active (enabled), label (fileName) {}

        // Ends the redrawn line, so that later messages start on a line of their own.
        ~ProgressBar()
        {
            if (active && drawn)
                std::fprintf (stderr, "\n");
        }

        void update (double proportion)
        {
            if (! active)
                return;

            const int percent = (int) (proportion * 100.0);

            if (percent == lastPercent)
                return;

            lastPercent = percent;
            drawn = true;
            constexpr int width = 40;
            const int filled = percent * width / 100;
            std::fprintf (stderr, "\r[%s%s] %3d%%%s", juce::String::repeatedString ("#", filled).toRawUTF8(),
                          juce::String::repeatedString (" ", width - filled).toRawUTF8(), percent,
                          label.isEmpty() ? "" : (" " + label).toRawUTF8());
            std::fflush (stderr);
        }

    private:
        bool active = false, drawn = false;
        int lastPercent = -1;
        juce::String label;
    };

    int fail (const CliResult& r)
    {
        std::fprintf (stderr, "grolt-render: %s\n", r.message.toRawUTF8());
        return r.exitCode;
    }

    // Files shorter than this show no bar.
    constexpr double longFileSeconds = 10.0;

    // Any fixed number does: what matters is that every run of a command draws the same steps.
    constexpr juce::int64 randomLfoSeed = 0x67726f6c74;

    /** Prints each warning once: a batch would otherwise repeat the same one for every file. */
    class WarningPrinter
    {
    public:
        void print (const juce::StringArray& warnings)
        {
            for (const auto& warning : warnings)
                if (printed.addIfNotAlreadyThere (warning))
                    std::fprintf (stderr, "grolt-render: warning: %s\n", warning.toRawUTF8());
        }

    private:
        juce::StringArray printed;
    };

    /** Renders one file (or only saves settings) as a run of its own: a processor of its own,
        set up from the command line, so that no file of a batch inherits the LFO, smoothers or
        filters another one left behind. */
    CliResult renderFile (const RenderOptions& options, bool terminal, const juce::String& progressLabel,
                          WarningPrinter& warnings)
    {
        // Renders never depend on, nor change, the user's plugin settings (frozen parameters,
        // recent presets): the same command gives the same file on any machine.
        GroltProcessor processor (GroltProcessor::SettingsAccess::none);
        processor.initialise();
        processor.seedRandomLfo (randomLfoSeed);
        OfflineRenderer renderer (processor, options);

        if (auto r = renderer.applySettings(); r.failed())
            return r;

        // After the state, whose preferences may hold modes of their own.
        if (options.quality.isNotEmpty())
            processor.setQuality (GroltProcessor::qualityFromName (options.quality, GroltProcessor::standard));

        if (options.renderQuality.isNotEmpty())
            processor.setRenderQuality (GroltProcessor::qualityFromName (options.renderQuality, GroltProcessor::asLive));

        if (! options.rendersAudio())
            return renderer.saveOutputs();

        // A batch shows every file, so that its progress is seen; a single run only long ones.
        std::unique_ptr<ProgressBar> bar;

        auto result = renderer.render (
            [&] (double proportion, double totalSeconds)
            {
                if (bar == nullptr)
                    bar = std::make_unique<ProgressBar> (
                        terminal && (progressLabel.isNotEmpty() || totalSeconds >= longFileSeconds), progressLabel);

                bar->update (proportion);
            });

        bar.reset();
        warnings.print (renderer.getWarnings());

        if (result.failed())
            return result;

        return renderer.saveOutputs();
    }

    /** What makes a whole batch fail, found before its first file is rendered: the settings,
        the MIDI file, the folder, and any output that would overwrite an input. */
    CliResult checkBatch (const RenderOptions& options)
    {
        {
            GroltProcessor processor (GroltProcessor::SettingsAccess::none);
            processor.initialise();
            OfflineRenderer renderer (processor, options);

            if (auto r = renderer.applySettings(); r.failed())
                return r;

            if (auto r = renderer.checkMidi(); r.failed())
                return r;
        }

        const auto cwd = juce::File::getCurrentWorkingDirectory();
        const auto folder = cwd.getChildFile (options.outputFolderPath);

        if (! folder.isDirectory())
            return CliResult::runtime ("cannot write into '" + options.outputFolderPath + "': " +
                                       (folder.exists() ? "it is not a folder" : "no such folder"));

        // Each input's identity once, so that a long batch costs one look-up per output. Through
        // links and hard links too: a link among the inputs may point into the folder.
        std::map<OutputTarget::FileId, int> inputs;

        for (int i = 0; i < options.batchInputs.size(); ++i)
            if (const auto id = OutputTarget::identify (cwd.getChildFile (options.batchInputs[i])))
                inputs.emplace (*id, i);

        for (int i = 0; i < options.batchOutputs.size(); ++i)
            if (const auto id = OutputTarget::identify (cwd.getChildFile (options.batchOutputs[i])))
                if (const auto found = inputs.find (*id); found != inputs.end())
                    return CliResult::usage ("the output of '" + options.batchInputs[i] + "', '" +
                                             options.batchOutputs[i] + "', is the input '" +
                                             options.batchInputs[found->second] + "'; the input is never overwritten");

        return CliResult::ok();
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray args;

    if (auto r = argumentsFromCommandLine (argc, argv, args); r.failed())
        return fail (r);

    RenderOptions options;

    if (auto r = parseRenderOptions (args, options); r.failed())
        return fail (r);

    if (options.mode == RenderOptions::Mode::Help)
    {
        std::printf ("%s", getRenderUsage().toRawUTF8());
        return 0;
    }

    if (options.mode == RenderOptions::Mode::Version)
    {
        std::printf ("grolt-render %s\n", JucePlugin_VersionString);
        return 0;
    }

    // The processor expects JUCE's message manager; no display is needed.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // After JUCE's initialiser, whose own SIGINT handler would leave Ctrl-C without effect.
    TemporaryFileCleanup::installSignalHandlers();

    if (options.mode == RenderOptions::Mode::ListParams)
    {
        GroltProcessor processor (GroltProcessor::SettingsAccess::none);
        processor.initialise();
        printParameterTable (processor);
        return 0;
    }

    const bool terminal = ! options.quiet && isatty (STDERR_FILENO) != 0;
    WarningPrinter warnings;

    if (! options.isBatch())
    {
        if (auto r = renderFile (options, terminal, {}, warnings); r.failed())
            return fail (r);

        return 0;
    }

    if (auto r = checkBatch (options); r.failed())
        return fail (r);

    // A file that fails does not stop the others; the exit status is the worst of them.
    int exitCode = 0;

    for (int i = 0; i < options.batchInputs.size(); ++i)
    {
        const auto& input = options.batchInputs[i];

        if (auto r = renderFile (options.forFile (i), terminal, input, warnings); r.failed())
        {
            std::fprintf (stderr, "grolt-render: %s: %s\n", input.toRawUTF8(), r.message.toRawUTF8());
            exitCode = std::max (exitCode, r.exitCode);
        }
    }

    return exitCode;
}
