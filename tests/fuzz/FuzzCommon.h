#pragma once

#include "plugin/GroltProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

/** One processor for the whole fuzzing run, in private folders, created on first use. */
inline GroltProcessor& fuzzProcessor()
{
    static struct Holder
    {
        Holder()
        {
            const auto home = juce::File::createTempFile ("grolt-fuzz-home");
            home.createDirectory();
            setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
            setenv ("MIRVAK_COMMON_DATA_DIR", home.getChildFile ("common").getFullPathName().toRawUTF8(), 1);
            setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
            juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            processor = std::make_unique<GroltProcessor>();
            processor->initialise();
            processor->prepareToPlay (48000.0, 256);
        }

        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
        std::unique_ptr<GroltProcessor> processor;
    } holder;

    return *holder.processor;
}
