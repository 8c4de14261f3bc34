#include "framework/state/PresetBankScan.h"
#include "support/SymbolicLinks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

using mirvak::PresetBankScan;

namespace
{
    juce::File writePreset (const juce::File& folder, const juce::String& name, const juce::String& text = "<Grolt/>")
    {
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".pmpreset");
        file.replaceWithText (text);
        return file;
    }

    /** The presets' names, sorted and joined: "A B". */
    std::string namesOf (const juce::StringArray& paths)
    {
        juce::StringArray names;

        for (const auto& path : paths)
            names.add (juce::File (path).getFileNameWithoutExtension());

        names.sort (false);
        return names.joinIntoString (" ").toStdString();
    }
}

TEST (PresetBankScan, FollowsNoLinkOutOfTheBankAndGoesNoDeeperThanTheBound)
{
    if (! canMakeSymbolicLinks())
        GTEST_SKIP() << "this system makes no symbolic links";

    TempFolder tmp;
    const auto bank = tmp.file ("bank"), elsewhere = tmp.file ("elsewhere");
    writePreset (bank, "Top");
    writePreset (bank, "Broken", "not a preset");
    writePreset (bank, ".Hidden");
    writePreset (bank.getChildFile (".versions"), "Kept"); // listed from a hidden folder, as ever
    writePreset (bank.getChildFile ("Sub"), "Sub");
    writePreset (elsewhere, "Outside");

    // A link to a folder elsewhere on the disk (a bank linking to /usr once walked all of it),
    // links back up the bank, and a second way into one of its folders.
    ASSERT_TRUE (juce::File::createSymbolicLink (bank.getChildFile ("usr"), elsewhere.getFullPathName(), false));
    ASSERT_TRUE (juce::File::createSymbolicLink (bank.getChildFile ("Sub/up"), "..", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (bank.getChildFile ("Sub/self"), ".", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (bank.getChildFile ("alias"), bank.getChildFile ("Sub").getFullPathName(), false));

    // As deep as the bound, and one folder more.
    auto deep = bank;

    for (int depth = 1; depth <= PresetBankScan::maxDepth + 1; ++depth)
    {
        deep = deep.getChildFile ("d");
        writePreset (deep, "Depth" + juce::String (depth));
    }

    PresetBankScan scan;
    juce::StringArray expected { "Kept", "Sub", "Top" };

    for (int depth = 1; depth <= PresetBankScan::maxDepth; ++depth)
        expected.add ("Depth" + juce::String (depth));

    expected.sort (false);
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), expected.joinIntoString (" ").toStdString());

    EXPECT_TRUE (PresetBankScan::containsAny (bank, "*.pmpreset"));
    writePreset (tmp.file ("onlyHidden/.versions"), "Kept");
    EXPECT_FALSE (PresetBankScan::containsAny (tmp.file ("onlyHidden"), "*.pmpreset"));
    EXPECT_FALSE (PresetBankScan::containsAny (bank, "*.other"));
    EXPECT_TRUE (scan.getPresets (tmp.file ("missing"), ".pmpreset").isEmpty());
}

TEST (PresetBankScan, OneScanServesUntilAFolderChangesOrIsAskedAgain)
{
    TempFolder tmp;
    const auto bank = tmp.file ("bank");
    const auto first = writePreset (bank, "A");
    writePreset (bank.getChildFile ("Sub"), "B");

    PresetBankScan scan;
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), "A B");
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), "A B");
    EXPECT_EQ (scan.getWalkCount(), 1);

    // A preset added in a sub-folder, one removed, a folder that appears: each is seen next time.
    writePreset (bank.getChildFile ("Sub"), "C");
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), "A B C");
    ASSERT_TRUE (first.deleteFile());
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), "B C");
    EXPECT_EQ (scan.getWalkCount(), 3);

    const auto later = tmp.file ("later");
    EXPECT_TRUE (scan.getPresets (later, ".pmpreset").isEmpty());
    writePreset (later, "D");
    EXPECT_EQ (namesOf (scan.getPresets (later, ".pmpreset")), "D");

    // Asked to, it walks again.
    const int walks = scan.getWalkCount();
    scan.invalidate (bank.getChildFile ("Sub"));
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), "B C");
    EXPECT_EQ (scan.getWalkCount(), walks + 1);
}

TEST (PresetBankScan, StopsAfterTheBoundOnEntries)
{
    TempFolder tmp;
    const auto bank = tmp.file ("bank");
    bank.createDirectory();

    for (int i = 0; i < PresetBankScan::maxEntries + 10; ++i)
        std::fclose (std::fopen (bank.getChildFile (juce::String (i) + ".pmpreset").getFullPathName().toRawUTF8(), "w"));

    int visited = 0;
    PresetBankScan::walk (bank, "*.pmpreset", true, [&] (const juce::File&) { return ++visited > 0; });
    EXPECT_EQ (visited, PresetBankScan::maxEntries);
}

TEST (PresetBankScan, ABankUnderANonAsciiUserNameIsListedAndItsChangesSeen)
{
    // A user called Zoë: her banks lie below a folder named after her. Windows' standard library
    // reads a plain string path in the ANSI code page, where her folder does not exist.
    TempFolder tmp;
    const auto bank = tmp.file (juce::String::fromUTF8 ("Zo\xc3\xab")).getChildFile ("presets");
    writePreset (bank.getChildFile (juce::String::fromUTF8 ("B\xc3\xa4nk")), juce::String::fromUTF8 ("\xc3\x89t\xc3\xa9"));
    writePreset (bank, "Plain");

    PresetBankScan scan;
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), "Plain \xc3\x89t\xc3\xa9");
    EXPECT_TRUE (PresetBankScan::containsAny (bank, "*.pmpreset"));

    // Saved right after the scan, a preset is seen at the next one.
    writePreset (bank.getChildFile (juce::String::fromUTF8 ("B\xc3\xa4nk")), "New");
    EXPECT_EQ (namesOf (scan.getPresets (bank, ".pmpreset")), "New Plain \xc3\x89t\xc3\xa9");
}

TEST (PresetBankScan, ListsBankByBankInTheNaturalOrderOfThePaths)
{
    // Written in an order of their own; the file system may give them back in any order.
    TempFolder tmp;
    const auto bank = tmp.file ("bank");

    for (const auto* path : { "Pads/Preset 10", "Bass/Zed", "Pads/Preset 2", "Bass/Alpha", "Keys/Mid", "Bass/Beta",
                              "Pads/Preset 1", "Keys/Low" })
    {
        const juce::String p (path);
        writePreset (bank.getChildFile (p.upToFirstOccurrenceOf ("/", false, false)),
                     p.fromFirstOccurrenceOf ("/", false, false));
    }

    PresetBankScan scan;
    juce::StringArray names;

    for (const auto& path : scan.getPresets (bank, ".pmpreset"))
        names.add (juce::File (path).getParentDirectory().getFileName() + "/" +
                   juce::File (path).getFileNameWithoutExtension());

    EXPECT_EQ (names.joinIntoString (", ").toStdString(),
               "Bass/Alpha, Bass/Beta, Bass/Zed, Keys/Low, Keys/Mid, Pads/Preset 1, Pads/Preset 2, Pads/Preset 10");
}
