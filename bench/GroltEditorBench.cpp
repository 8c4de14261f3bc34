// grolt-editor-bench: what Grolt's editor costs. Times createEditor to the first complete paint at
// the default size, and measures the CPU the open editor uses over a few seconds on a (virtual) X
// display: idle, and while the host automates parameters. Run under xvfb-run.
//
//   grolt-editor-bench [--seconds S]

#include "plugin/GroltProcessor.h"
#include "framework/gui/editor/PluginEditor.h"
#include "tools/common/HostXErrorHandler.h"
#include "tools/common/DispatchNextMessage.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace
{
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1.0e-6
             + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec * 1.0e-6;
    }

    /** Runs the message loop as a host's does: asleep until something is due. (A slow heartbeat
        in main wakes it at least every 250 ms, so the deadline is met.) */
    void pump (double seconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    /** CPU used by the whole process over the interval, as a percentage of one core. */
    template <typename Fn>
    double cpuPercentWhile (double seconds, Fn&& during)
    {
        const auto cpu0 = processCpuSeconds();
        const auto wall0 = juce::Time::getMillisecondCounterHiRes();
        during (seconds);
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wall0) / 1000.0;
        return 100.0 * (processCpuSeconds() - cpu0) / wall;
    }
}

int main (int argc, char* argv[])
{
    double seconds = 5.0;

    for (int i = 1; i + 1 < argc; i += 2)
        if (juce::String (argv[i]) == "--seconds")
            seconds = std::max (0.5, juce::String (argv[i + 1]).getDoubleValue());

    installHostXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    struct Heartbeat : juce::Timer
    {
        void timerCallback() override {}
    } heartbeat, fortyMs;

    heartbeat.startTimer (250);

    // What JUCE itself costs, for comparison: its message loop with one 40 ms timer, and an empty
    // window of the editor's size (JUCE 7 wakes every window on Linux at the display's refresh
    // rate, 100 Hz when the display names none, as a virtual one does).
    fortyMs.startTimer (40);
    const double bareJuce = cpuPercentWhile (seconds, [] (double s) { pump (s); });
    fortyMs.stopTimer();

    double emptyWindow = 0.0;

    {
        juce::Component window;
        window.setSize (750, 316);
        window.addToDesktop (0);
        window.setVisible (true);
        pump (0.5);
        emptyWindow = cpuPercentWhile (seconds, [] (double s) { pump (s); });
    }
    GroltProcessor processor (GroltProcessor::SettingsAccess::none);
    processor.getSettings().setValue ("checkVersionOnStartup", "0");
    processor.initialise();

    // First paint: createEditor, then everything drawn once into an image of the default size.
    double firstPaintMs = 1.0e9;

    for (int round = 0; round < 10; ++round)
    {
        const auto t0 = juce::Time::getMillisecondCounterHiRes();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        firstPaintMs = std::min (firstPaintMs, juce::Time::getMillisecondCounterHiRes() - t0);
        processor.editorBeingDeleted (editor.get());
        editor.reset();
        pump (0.02);
    }

    const double withoutEditor = cpuPercentWhile (seconds, [] (double s) { pump (s); });

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->addToDesktop (0);
    editor->setVisible (true);
    pump (0.5); // the first paints and layouts settle


    const double idle = cpuPercentWhile (seconds, [] (double s) { pump (s); });

    // The host automates four parameters at 100 writes a second each, from its own thread.
    std::atomic<bool> stop { false };
    const double automated = cpuPercentWhile (seconds, [&] (double s)
    {
        std::thread host ([&]
        {
            const char* ids[] = { "drive", "lowpassFreq", "dry", "crushModDepth" };
            double phase = 0.0;

            while (! stop.load())
            {
                phase += 0.05;

                for (auto* id : ids)
                {
                    auto* param = processor.getParamById (id);
                    param->setValue (param->convertFromNormalised (0.5 + 0.4 * std::sin (phase)), mirvak::ChangeSource::Host,
                                     nullptr);
                }

                juce::Thread::sleep (10);
            }
        });

        pump (s);
        stop = true;
        host.join();
    });

    processor.editorBeingDeleted (editor.get());
    editor.reset();

    std::printf ("| measure | value | target |\n|---|---|---|\n");
    std::printf ("| createEditor to first complete paint, 750 x 316 | %.1f ms | <= 50 ms |\n", firstPaintMs);
    std::printf ("| JUCE alone: the message loop with one 40 ms timer | %.2f %% of a core | |\n", bareJuce);
    std::printf ("| JUCE alone: an empty window of 750 x 316 on screen | %.2f %% of a core | |\n", emptyWindow);
    std::printf ("| the processor without an editor | %.2f %% of a core | |\n", withoutEditor);
    std::printf ("| open editor, idle | %.2f %% of a core | |\n", idle);
    std::printf ("| of which the editor's own (idle minus the empty window) | %.2f %% of a core | <= 1 %% |\n", idle - emptyWindow);
    std::printf ("| open editor, host automating 4 parameters at 100 Hz | %.2f %% of a core | |\n", automated);
    return 0;
}
