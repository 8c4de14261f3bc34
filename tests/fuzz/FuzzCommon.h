#pragma once

#include "../support/IsolatedFolders.h"
#include "FuzzTarget.h"
#include "plugin/GroltProcessor.h"

#include <juce_events/juce_events.h>

/** One processor for the whole fuzzing run, in private folders, created on first use. */
struct FuzzHolder
{
    FuzzHolder()
    {
        // JUCE keeps its shutdown list in a function-local static made on first use. The holder
        // is itself a static, destroyed at exit in reverse order of construction, and its
        // initialiser walks that list; so the list must exist before the holder is finished,
        // even when the first timer or singleton of the run comes later.
        struct ListProbe : juce::DeletedAtShutdown
        {
        };
        delete new ListProbe();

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
