// grolt-render: runs audio files through Grolt from the command line, exactly as a host would.

#include "OfflineRenderer.h"
#include "RenderOptions.h"
#include "TemporaryFileCleanup.h"

#include "plugin/GroltProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace
{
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

    /** A one-line bar on stderr, redrawn in place; only when stderr is a terminal. */
    class ProgressBar
    {
    public:
        explicit ProgressBar (bool enabled) : active (enabled) {}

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
            std::fprintf (stderr, "\r[%s%s] %3d%%", juce::String::repeatedString ("#", filled).toRawUTF8(),
                          juce::String::repeatedString (" ", width - filled).toRawUTF8(), percent);
            std::fflush (stderr);
        }

    private:
        bool active = false, drawn = false;
        int lastPercent = -1;
    };

    int fail (const CliResult& r)
    {
        std::fprintf (stderr, "grolt-render: %s\n", r.message.toRawUTF8());
        return r.exitCode;
    }

    constexpr double longFileSeconds = 10.0;

    // Any fixed number does: what matters is that every run of a command draws the same steps.
    constexpr juce::int64 randomLfoSeed = 0x67726f6c74;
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

    // Renders never depend on, nor change, the user's plugin settings (frozen parameters, recent
    // presets): the same command gives the same file on any machine.
    GroltProcessor processor (GroltProcessor::SettingsAccess::none);
    processor.initialise();
    processor.seedRandomLfo (randomLfoSeed);

    if (options.mode == RenderOptions::Mode::ListParams)
    {
        printParameterTable (processor);
        return 0;
    }

    OfflineRenderer renderer (processor, options);

    if (auto r = renderer.applySettings(); r.failed())
        return fail (r);

    if (! options.rendersAudio())
    {
        if (auto r = renderer.saveOutputs(); r.failed())
            return fail (r);

        return 0;
    }

    const bool terminal = ! options.quiet && isatty (STDERR_FILENO) != 0;
    std::unique_ptr<ProgressBar> bar;

    auto result = renderer.render (
        [&] (double proportion, double totalSeconds)
        {
            if (bar == nullptr)
                bar = std::make_unique<ProgressBar> (terminal && totalSeconds >= longFileSeconds);

            bar->update (proportion);
        });

    bar.reset();

    for (const auto& warning : renderer.getWarnings())
        std::fprintf (stderr, "grolt-render: warning: %s\n", warning.toRawUTF8());

    if (result.failed())
        return fail (result);

    if (auto r = renderer.saveOutputs(); r.failed())
        return fail (r);

    return 0;
}
