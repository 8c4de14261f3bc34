#include "framework/services/UpdateChecker.h"
#include "support/Environment.h"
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
#if defined(_WIN32)
    setenv ("APPDATA", home.getChildFile ("AppData/Roaming").getFullPathName().toRawUTF8(), 1);
#endif

    // The interface language follows the locale variables: tests expect English unless they
    // choose another one.
    for (auto* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES" })
        unsetenv (name);

    setenv ("LANG", "C.UTF-8", 1);

    // No test reaches the network: update checks here ask only the tests' own server on
    // 127.0.0.1, directly (no proxy). The variable covers the plugin binaries, tools and apps
    // that tests load or start, which have their own copy of the switch.
    mirvak::UpdateChecker::allowOnlyLoopback (true);
    setenv ("MIRVAK_NO_NETWORK", "1", 1);
    setenv ("no_proxy", "127.0.0.1", 1);
    setenv ("NO_PROXY", "127.0.0.1", 1);

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
