#include "framework/base/PlatformFolders.h"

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
