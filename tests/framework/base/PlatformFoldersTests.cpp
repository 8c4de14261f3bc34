#include "framework/base/PlatformFolders.h"

#include "support/Environment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using mirvak::PlatformFolders;

TEST (PlatformFolders, CommonFolderIsTheFirstWhoseProductFolderHoldsAFile)
{
    // Three stand-ins for /opt, /usr/local/share and /usr/share, in that order of preference.
    struct Case
    {
        const char* name;
        std::vector<const char*> files;   // created, relative to the temporary root
        std::vector<const char*> folders; // created empty
        const char* expected;             // the candidate chosen
    };

    const Case cases[] = {
        { "nothing installed: JUCE's folder, as before", {}, {}, "opt" },
        { "an install from source", { "opt/Pelmor/Grolt/presets/Bank/A.pmpreset" }, {}, "opt" },
        { "the package alone", { "usr-share/Pelmor/Grolt/presets/Bank/A.pmpreset" }, {}, "usr-share" },
        { "the package beside the empty tree a plugin run as root made in /opt",
          { "usr-share/Pelmor/Grolt/presets/Bank/A.pmpreset" },
          { "opt/Pelmor/Grolt/presets", "opt/Pelmor/Grolt/midi", "opt/Pelmor/Grolt/DesignersPresets" },
          "usr-share" },
        { "an install from source keeps its banks when the package comes",
          { "opt/Pelmor/Grolt/DesignersPresets/Mine.pmpreset", "usr-share/Pelmor/Grolt/presets/Bank/A.pmpreset" },
          {},
          "opt" },
        { "an install under /usr/local", { "usr-local-share/Pelmor/Grolt/midi/Map.pmpreset" }, {}, "usr-local-share" },
        { "another product's files do not count",
          { "opt/Pelmor/Other/presets/A.pmpreset", "usr-share/Pelmor/Grolt/presets/A.pmpreset" },
          {},
          "usr-share" },
        { "a plain file where the product folder would be",
          { "opt/Pelmor/Grolt", "usr-share/Pelmor/Grolt/presets/A.pmpreset" },
          {},
          "usr-share" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TempFolder tmp;

        for (auto* folder : c.folders)
            ASSERT_TRUE (tmp.file (folder).createDirectory());

        for (auto* file : c.files)
        {
            ASSERT_TRUE (tmp.file (file).getParentDirectory().createDirectory());
            ASSERT_TRUE (tmp.file (file).replaceWithText ("<Grolt/>"));
        }

        const juce::Array<juce::File> candidates { tmp.file ("opt"), tmp.file ("usr-local-share"), tmp.file ("usr-share") };
        EXPECT_EQ (PlatformFolders::chooseCommonDataFolder ({}, candidates, "Pelmor/Grolt"), tmp.file (c.expected));

        // A folder named by $MIRVAK_COMMON_DATA_DIR wins over every candidate, even empty.
        EXPECT_EQ (PlatformFolders::chooseCommonDataFolder (tmp.file ("elsewhere"), candidates, "Pelmor/Grolt"),
                   tmp.file ("elsewhere"));
    }
}

// The variable that names the user's folder on this system: what a test points elsewhere.
#if defined(_WIN32)
static constexpr const char* userFolderVariable = "APPDATA";
#else
static constexpr const char* userFolderVariable = "XDG_CONFIG_HOME";
#endif

TEST (PlatformFolders, UserFolderKeepsANonAsciiUserNameAndPlatformSeparators)
{
    // A user called Zoë: her settings file and banks must be in her folder, whose name the
    // environment holds encoded (UTF-8 on Linux, UTF-16 on Windows), not in one named after its bytes.
    TempFolder tmp;
    const auto home = tmp.file (juce::String::fromUTF8 ("Zo\xc3\xab")).getChildFile ("AppData/Roaming");
    ASSERT_TRUE (home.createDirectory());

    const auto previous = juce::SystemStats::getEnvironmentVariable (userFolderVariable, {});
    setenv (userFolderVariable, home.getFullPathName().toRawUTF8(), 1);

    const auto folder = PlatformFolders::getUserDataFolder();
    const auto settings = folder.getChildFile ("Pelmor/Grolt/Grolt.settings");

    setenv (userFolderVariable, previous.toRawUTF8(), 1);

    EXPECT_EQ (folder, home);
    EXPECT_TRUE (settings.getFullPathName().contains (juce::String::fromUTF8 ("Zo\xc3\xab")));
    EXPECT_TRUE (settings.getFullPathName().endsWith (juce::String ("Pelmor") + juce::File::getSeparatorString() + "Grolt"
                                                      + juce::File::getSeparatorString() + "Grolt.settings"));
    EXPECT_TRUE (settings.getParentDirectory().createDirectory());
    EXPECT_TRUE (settings.replaceWithText ("<Grolt/>"));
    EXPECT_TRUE (home.getChildFile ("Pelmor").getChildFile ("Grolt").getChildFile ("Grolt.settings").existsAsFile());
}

TEST (PlatformFolders, UserFolderIgnoresARelativeValue)
{
    const auto previous = juce::SystemStats::getEnvironmentVariable (userFolderVariable, {});
    setenv (userFolderVariable, "relative/folder", 1);
    const auto folder = PlatformFolders::getUserDataFolder();
    setenv (userFolderVariable, previous.toRawUTF8(), 1);

    EXPECT_EQ (folder, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

TEST (PlatformFolders, SafeFileNamesHoldNoSeparatorOfEitherSystem)
{
    // A preset named on one system is saved on the other: neither separator nor a drive's colon
    // may reach the file name, and letters beyond ASCII stay.
    const struct
    {
        const char* typed;
        const char* expected;
    } cases[] = {
        { "a/b", "ab" },
        { "a\\b", "ab" },
        { "C:\\Users\\x", "CUsersx" },
        { "..\\..\\evil", "evil" },
        { "Zo\xc3\xab's bank", "Zo\xc3\xab's bank" },
    };

    for (const auto& c : cases)
    {
        const auto safe = PlatformFolders::toSafeFileName (juce::String::fromUTF8 (c.typed));
        EXPECT_EQ (safe, juce::String::fromUTF8 (c.expected)) << c.typed;
        EXPECT_FALSE (safe.containsAnyOf ("/\\:")) << c.typed;
    }
}
