// Another process using the same settings file, for the settings tests:
//   mirvak-settings-writer FILE [KEY=VALUE ...] [--default-preset PATH] [--keys PREFIX COUNT]
// sets each value and the parameter manager's default preset, and with --keys writes COUNT keys
// PREFIX0, PREFIX1, ... one save each; everything is saved before it exits.

#include "framework/state/GlobalSettings.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr
            << "usage: mirvak-settings-writer FILE [KEY=VALUE ...] [--default-preset PATH] [--keys PREFIX COUNT]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    mirvak::GlobalSettings settings (juce::File (argv[1]), mirvak::GlobalSettings::makeOptions ("Pelmor", "Grolt"));

    // A save gives way at once while another process holds the lock: the same changes are tried
    // again until they land, for as long as a loaded machine may need.
    const auto save = [&]
    {
        const auto giveUpAt = juce::Time::getMillisecondCounter() + 30000;

        while (! settings.saveIfNeeded())
        {
            if (juce::Time::getMillisecondCounter() > giveUpAt)
                return false;

            juce::Thread::sleep (1);
        }

        return true;
    };

    for (int i = 2; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--default-preset" && i + 1 < argc)
        {
            settings.setDefaultPreset ("PARAMS", argv[++i]);
        }
        else if (arg == "--keys" && i + 2 < argc)
        {
            const juce::String prefix (argv[i + 1]);
            const int count = juce::String (argv[i + 2]).getIntValue();
            i += 2;

            for (int k = 0; k < count; ++k)
            {
                settings.setValue (prefix + juce::String (k), "1");

                if (! save())
                    return 1;
            }
        }
        else if (arg.containsChar ('='))
        {
            settings.setValue (arg.upToFirstOccurrenceOf ("=", false, false), arg.fromFirstOccurrenceOf ("=", false, false));
        }
    }

    return save() ? 0 : 1;
}
