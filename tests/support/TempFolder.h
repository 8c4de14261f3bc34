#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder for one test, deleted with everything in it afterwards. The name is unique
    across processes, since ctest runs tests in parallel. */
struct TempFolder
{
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("grolt-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TempFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;
};
