#include "tools/common/HostXErrorHandler.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // The tests host editors as a plugin host would: X errors are not fatal.
    installHostXErrorHandler();

    // Keep tests away from the user's real settings and presets.
    const auto home =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("grolt-tests-home-" + juce::Uuid().toString());
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    setenv ("MIRVAK_COMMON_DATA_DIR", home.getChildFile ("common").getFullPathName().toRawUTF8(), 1);

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
