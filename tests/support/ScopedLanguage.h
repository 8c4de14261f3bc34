#pragma once

#include <juce_core/juce_core.h>

#include "Environment.h"

#include <cstdlib>

/** Sets the locale variables for one test and puts them back afterwards, with JUCE's mappings
    cleared: the interface language is process-wide, and the next test must not inherit it. */
struct ScopedLanguage
{
    explicit ScopedLanguage (const char* lang, const char* language = "")
    {
        for (auto* name : names)
            previous.add (juce::SystemStats::getEnvironmentVariable (name, {}));

        setenv ("LANG", lang, 1);
        setenv ("LANGUAGE", language, 1);
        unsetenv ("LC_ALL");
        unsetenv ("LC_MESSAGES");
    }

    ~ScopedLanguage()
    {
        for (int i = 0; i < 4; ++i)
        {
            if (previous[i].isEmpty())
                unsetenv (names[i]);
            else
                setenv (names[i], previous[i].toRawUTF8(), 1);
        }

        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }

    static constexpr const char* names[4] = { "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES" };
    juce::StringArray previous;
};
