#pragma once

#include "../support/IsolatedFolders.h"
#include "plugin/GroltProcessor.h"

#include <juce_events/juce_events.h>

/** One processor for the whole fuzzing run, in private folders, created on first use. */
struct FuzzHolder
{
    FuzzHolder()
    {
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        processor = std::make_unique<GroltProcessor>();
        processor->initialise();
        processor->prepareToPlay (48000.0, 256);
    }

    static FuzzHolder& get()
    {
        static FuzzHolder holder;
        return holder;
    }

    IsolatedFolders folders; // first, so the folders are in place before anything reads them
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::unique_ptr<GroltProcessor> processor;
};

inline GroltProcessor& fuzzProcessor()
{
    return *FuzzHolder::get().processor;
}

/** A folder of the run's own, inside its private folders. */
inline juce::File fuzzFolder (const juce::String& name)
{
    auto folder = FuzzHolder::get().folders.tmp.file (name);
    folder.createDirectory();
    return folder;
}
