// presets-browser-bench: what opening the presets browser on a big bank costs. Times, on a user
// bank of 5,000 presets (50 folders of 100), from constructing the browser to the moment its user
// table holds all 5,000 rows, best of a few runs. Runs under a (virtual) X display; the banks live
// in a temporary folder, never in the user's own.
//
//   presets-browser-bench [--runs N]

#include "framework/gui/lookandfeel/MirvakLookAndFeel.h"
#include "framework/gui/presets/PresetsBrowserTabbedComponent.h"
#include "plugin/GroltProcessor.h"
#include "tools/common/HostXErrorHandler.h"
#include "tools/common/DispatchNextMessage.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
    constexpr int numBanks = 50, presetsPerBank = 100, numPresets = numBanks * presetsPerBank;

    void writeBank (const juce::File& userPresets)
    {
        for (int b = 0; b < numBanks; ++b)
        {
            const auto bank = userPresets.getChildFile ("Bank " + juce::String (b));
            bank.createDirectory();

            for (int p = 0; p < presetsPerBank; ++p)
            {
                juce::FileOutputStream out (bank.getChildFile ("Preset " + juce::String (p) + ".pmpreset"));
                out.writeText (
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Grolt company=\"Pelmor\" version=\"1.1.0\">"
                    "<PARAMS drive=\"" +
                        juce::String (p % 100) + "\"/></Grolt>\n",
                    false, false, nullptr);
            }
        }
    }

    void drain()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }
}

int main (int argc, char* argv[])
{
    int runs = 5;

    for (int i = 1; i + 1 < argc; i += 2)
        if (juce::String (argv[i]) == "--runs")
            runs = std::max (1, juce::String (argv[i + 1]).getIntValue());

    installHostXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Every folder the processor uses points into a fresh temporary tree.
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("presets-browser-bench-" + juce::Uuid().toString());
    setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    setenv ("MIRVAK_COMMON_DATA_DIR", root.getChildFile ("common").getFullPathName().toRawUTF8(), 1);

    double bestMs = 1.0e9;
    int rows = 0;

    {
        mirvak::MirvakLookAndFeel lookAndFeel; // the framework's colours, as in an editor
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        GroltProcessor processor (GroltProcessor::SettingsAccess::none);
        processor.getSettings().setValue ("checkVersionOnStartup", "0");
        writeBank (root.getChildFile ("config/Pelmor/Grolt/presets"));
        processor.initialise(); // the manager lists (and checks) the 5,000 files once

        auto& manager = *processor.getPresetManager();
        constexpr int tabs =
            mirvak::PresetsBrowserTabbedComponent::userTabBit | mirvak::PresetsBrowserTabbedComponent::recentTabBit;

        for (int run = 0; run < runs; ++run)
        {
            const auto t0 = juce::Time::getMillisecondCounterHiRes();
            auto browser = std::make_unique<mirvak::PresetsBrowserTabbedComponent> (manager, 2, tabs);
            browser->setSize (600, 300);
            auto& table = browser->getBankTab (browser->getUserTabIndex())->getTable();

            // The list fills as the root folder is selected; pump in case a message is needed.
            while (table.getModel().getNumRows() < numPresets && juce::Time::getMillisecondCounterHiRes() - t0 < 60000.0)
                juce::dispatchNextMessageOnSystemQueue (true);

            bestMs = std::min (bestMs, juce::Time::getMillisecondCounterHiRes() - t0);
            rows = table.getModel().getNumRows();
            browser.reset();
            drain();
        }

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    root.deleteRecursively();

    std::printf ("| measure | value |\n|---|---|\n");
    std::printf ("| presets browser on a %d-preset user bank: construction to all %d rows in its table (best of %d) | "
                 "%.1f ms |\n",
                 numPresets, rows, runs, bestMs);
    return rows == numPresets ? 0 : 1;
}
