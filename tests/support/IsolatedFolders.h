/*
 * Works through environment variables, which the whole process shares, so an instance must exist
 * before the code under test looks up its folders, and two that overlap must end in reverse order.
 */
#pragma once

#include "TempFolder.h"

#include "Environment.h"

#include <cstdlib>

/** Points the user, common and trash folders at a fresh temporary tree for one test, and puts
    the previous values back afterwards. */
struct IsolatedFolders
{
    IsolatedFolders()
    {
        // Read before the first setenv below, in the order of names, so that previous[i] belongs
        // to names[i].
        for (auto* name : names)
            previous.add (juce::SystemStats::getEnvironmentVariable (name, {}));

        setenv ("XDG_CONFIG_HOME", tmp.file ("config").getFullPathName().toRawUTF8(), 1);
        setenv ("MIRVAK_COMMON_DATA_DIR", tmp.file ("common").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", tmp.file ("data").getFullPathName().toRawUTF8(), 1);
#if defined(_WIN32)
        previousAppData = juce::SystemStats::getEnvironmentVariable ("APPDATA", {});
        // The same folder as XDG_CONFIG_HOME, so userPresets() needs no Windows case.
        setenv ("APPDATA", tmp.file ("config").getFullPathName().toRawUTF8(), 1);
#endif
    }

    ~IsolatedFolders()
    {
        // The bound is the size of names: a fourth name would need it raised to be restored.
        for (int i = 0; i < 3; ++i)
            setenv (names[i], previous[i].toRawUTF8(), 1);
#if defined(_WIN32)
        setenv ("APPDATA", previousAppData.toRawUTF8(), 1);
#endif
    }

    juce::File userPresets() const { return tmp.file ("config/Pelmor/Grolt/presets"); }
    juce::File factoryPresets() const { return tmp.file ("common/Pelmor/Grolt/presets"); }
    juce::File trashFiles() const { return tmp.file ("data/Trash/files"); }

    static constexpr const char* names[3] = { "XDG_CONFIG_HOME", "MIRVAK_COMMON_DATA_DIR", "XDG_DATA_HOME" };
    juce::StringArray previous;
    juce::String previousAppData; // Windows' user folder
    // Destroyed after the destructor's body, when the variables have already been set back.
    TempFolder tmp;
};
