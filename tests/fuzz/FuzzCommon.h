#pragma once

#include "../support/IsolatedFolders.h"
#include "plugin/GroltProcessor.h"

#include <juce_events/juce_events.h>

/** One processor for the whole fuzzing run, in private folders, created on first use. */
inline GroltProcessor& fuzzProcessor()
{
    static struct Holder
    {
        Holder()
        {
            juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            processor = std::make_unique<GroltProcessor>();
            processor->initialise();
            processor->prepareToPlay (48000.0, 256);
        }

        IsolatedFolders folders; // first, so the folders are in place before anything reads them
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
        std::unique_ptr<GroltProcessor> processor;
    } holder;

    return *holder.processor;
}
