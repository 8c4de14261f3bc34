/*
 * Exercises a settings store kept in an XML file, through instances opened on files in temporary
 * folders. Most tests follow one path: values are set or bytes put on disk, the instance saves
 * through saveIfNeeded or its destructor, and the file is then opened anew or parsed directly to
 * see what was stored. Damaged content has to be moved aside under a .damaged name, not
 * overwritten, and changes from other instances and processes have to be merged. Later tests bring
 * in a lock held by a child process, symbolic links and a bound on the number of values.
 */
#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/state/GlobalSettings.h"
#include "support/SymbolicLinks.h"
#include "support/MessagePump.h"
#include "support/RunProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace mirvak;

namespace
{
    // Each call makes a separate instance, so a test can hold two on one file or open it again for
    // a fresh look. The returned pointer owns the instance, and tests end its scope where they
    // need the save made on destruction.
    std::unique_ptr<GlobalSettings> open (const juce::File& file)
    {
        return std::make_unique<GlobalSettings> (file, GlobalSettings::makeOptions ("Pelmor", "Grolt"));
    }

    // The set has its own initializer, so it exists before the constructor body adds parameters to
    // it. The order drive, crush, bypassFilter matters: a test below expects the last one to be
    // written first.
    struct Params
    {
        Params()
        {
            new ParamFloat ("drive", "Drive", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
            new ParamFloat ("crush", "Crush", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
            new ParamBool ("bypassFilter", "Bypass Filter", &set, 0.0, {}, true);
        }
        ParamSet set { "PARAMS" };
    };
}

TEST (GlobalSettings, LivesUnderTheConfigFolder)
{
    const auto file = GlobalSettings::getDefaultFile ("Pelmor", "Grolt");
    EXPECT_EQ (file.getFileName(), "Grolt.settings");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Grolt");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Pelmor");
    // The tests point XDG_CONFIG_HOME (on Windows, APPDATA) at a temporary folder; it is honoured.
#if defined(_WIN32)
    const char* userFolder = "APPDATA";
#else
    const char* userFolder = "XDG_CONFIG_HOME";
#endif
    // isAChildOf accepts any depth, so folders between the user's folder and Pelmor would not fail
    // this.
    EXPECT_TRUE (file.isAChildOf (juce::File (juce::SystemStats::getEnvironmentVariable (userFolder, {}))));
}

TEST (GlobalSettings, ValuesBooleansAndPersistence)
{
    TempFolder tmp;
    const auto file = tmp.file ("Pelmor/Grolt/Grolt.settings");

    {
        auto s = open (file);
        // There is no file yet, so getBool returns the fallback passed in.
        EXPECT_TRUE (s->getBool ("checkVersionOnStartup", true));
        EXPECT_TRUE (s->getBool ("allowHiResUI", true));
        EXPECT_EQ (s->getValue ("lastVersionCheck", "0"), "0");
        EXPECT_EQ (s->getLanguage(), "");

        s->setValue ("checkVersionOnStartup", "true"); // only "1" is on
        s->setLanguage ("fr");
        s->setValue ("lastVersionCheck", "1765600000000");
    } // saved on destruction

    auto s = open (file);
    // The stored text is "true", not "1", so the answer is false although the fallback is true.
    // The fallback serves only when the key is missing.
    EXPECT_FALSE (s->getBool ("checkVersionOnStartup", true));
    EXPECT_EQ (s->getLanguage(), "fr");
    EXPECT_EQ (s->getValue ("lastVersionCheck"), "1765600000000");

    // Parsing the file without GlobalSettings pins down its layout: a PROPERTIES root whose
    // children carry their key in a name attribute. The helper valueOnDisk further down depends on
    // the same layout.
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    EXPECT_NE (xml->getChildByAttribute ("name", "language"), nullptr);
}

// A recent list and a default preset are held for each of two groups, PARAMS and MIDIMAPPING.
// Setting one of the four must leave the others alone, and the one that is not set here, the
// default for MIDIMAPPING, reads as an empty string.
TEST (GlobalSettings, RecentListAndDefaultPresetKeepEachOther)
{
    TempFolder tmp;
    auto s = open (tmp.file ("s.settings"));
    s->setRecentFiles ("PARAMS", "/a.pmpreset;/b.pmpreset");
    s->setDefaultPreset ("PARAMS", "/c.pmpreset");
    s->setRecentFiles ("MIDIMAPPING", "/m.pmpreset");

    EXPECT_EQ (s->getRecentFiles ("PARAMS"), "/a.pmpreset;/b.pmpreset");
    EXPECT_EQ (s->getDefaultPreset ("PARAMS"), "/c.pmpreset");
    EXPECT_EQ (s->getRecentFiles ("MIDIMAPPING"), "/m.pmpreset");
    EXPECT_EQ (s->getDefaultPreset ("MIDIMAPPING"), "");

    Params p;
    s->writeFrozenDefaults (p.set); // does not touch the preset keys
    EXPECT_EQ (s->getDefaultPreset ("PARAMS"), "/c.pmpreset");
}

TEST (GlobalSettings, FrozenDefaultsSaveRecallAndStayASingleSet)
{
    TempFolder tmp;
    auto s = open (tmp.file ("s.settings"));
    Params p;

    EXPECT_EQ (s->readFrozenDefaults (p.set).size(), 0); // nothing saved yet

    p.set.getParamById ("crush")->setFrozen (true);
    s->writeFrozenDefaults (p.set);
    // A second write has to replace the STATES element of the first. If it were added beside it,
    // the child count below would be 2 instead of 1.
    s->writeFrozenDefaults (p.set);

    auto frozen = s->getXmlValue ("frozen");
    ASSERT_NE (frozen, nullptr);
    EXPECT_EQ (frozen->getTagName(), "FROZEN");
    EXPECT_EQ (frozen->getNumChildElements(), 1);
    auto* states = frozen->getChildByName ("STATES");
    EXPECT_EQ (states->getAttributeName (0), "bypassFilter"); // last parameter first
    EXPECT_EQ (states->getStringAttribute ("crush"), "1");

    // Both flags are turned to the opposite of what was saved, so the recall must set crush and
    // also clear drive. A recall that only switched flags on would leave drive frozen.
    p.set.getParamById ("crush")->setFrozen (false);
    p.set.getParamById ("drive")->setFrozen (true);
    p.set.setFrozenStates (s->readFrozenDefaults (p.set));
    EXPECT_TRUE (p.set.getParamById ("crush")->isFrozen());
    EXPECT_FALSE (p.set.getParamById ("drive")->isFrozen());
}

TEST (GlobalSettings, DamagedFilesStartEmpty)
{
    TempFolder tmp;
    // In order: an empty file, text that is not XML, a well-formed file whose frozen value is not
    // an XML element, and a file cut off inside a tag.
    const char* contents[] = { "", "not xml at all", "<PROPERTIES><VALUE name=\"frozen\" val=\"oops\"/></PROPERTIES>",
                               "<PROPERTIES><VALUE name=\"language\"" };

    for (auto* text : contents)
    {
        // The name is the same in every round. The instance from the round before is gone by then,
        // as s ends with the loop body, so it cannot write over the new text.
        const auto file = tmp.file ("bad.settings");
        file.replaceWithText (text);
        auto s = open (file);
        Params p;
        EXPECT_EQ (s->readFrozenDefaults (p.set).size(), 0) << text;
        EXPECT_EQ (s->getRecentFiles ("PARAMS"), "") << text;
        EXPECT_TRUE (s->getBool ("checkVersionOnStartup", true)) << text;
    }
}

TEST (GlobalSettings, AFileJuceCannotReadSafelyIsKeptAsideAndDefaultsApply)
{
    TempFolder tmp;
    const auto file = tmp.file ("Grolt.settings");
    ASSERT_TRUE (juce::File (GROLT_FUZZ_REGRESSIONS_DIR).getChildFile ("settings-truncated-utf8.settings").copyFileTo (file));

    {
        auto s = open (file);
        EXPECT_TRUE (s->getBool ("checkVersionOnStartup", true));
        // This change is saved when s goes out of scope, into a new file under the name the bad
        // one was moved away from.
        s->setLanguage ("es");
    }

    // The temporary instance lives until the end of the full expression, so getLanguage still runs
    // on a live object.
    EXPECT_EQ (open (file)->getLanguage(), "es");
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles, "*.damaged"), 1); // the old bytes are kept
}

TEST (GlobalSettings, EveryDamagedFileKeepsItsOwnBackup)
{
    TempFolder tmp;
    const auto file = tmp.file ("Grolt.settings");

    for (auto* text : { "first damaged file", "second damaged file", "third damaged file" })
    {
        file.replaceWithText (text);
        // The temporary instance moves the damaged file aside on opening, takes the change and
        // saves as it is destroyed at the end of this statement. The next round replaces that
        // sound file with other bad text, so three backups must exist side by side in the end.
        open (file)->setLanguage ("fr");
    }

    juce::StringArray kept;
    for (const auto& f : tmp.folder.findChildFiles (juce::File::findFiles, false, "*.damaged"))
        kept.add (f.loadFileAsString());

    // Directory listings come in no fixed order, so the texts are sorted before comparing. The
    // expected ones are already in alphabetical order.
    kept.sort (false);
    EXPECT_EQ (kept, juce::StringArray ({ "first damaged file", "second damaged file", "third damaged file" }));
    EXPECT_EQ (open (file)->getLanguage(), "fr");
}

TEST (GlobalSettings, ADamagedFileThatCannotBeMovedIsNeitherReadNorOverwritten)
{
    // A backup name past the file system's 255-byte limit makes the move fail, as root too.
    TempFolder tmp;
    // 245 letters and ".settings" make a name of 254 bytes, which still fits. With the 8 bytes of
    // ".damaged" it would be 262, so the file can be created but its backup cannot.
    const auto file = tmp.file (juce::String::repeatedString ("g", 245) + ".settings");
    const std::string damaged = "<PROPERTIES><VALUE name=\"frozen\" val=\"&lt;a&gt;&amp;#x41\"/></PROPERTIES>";
    {
        juce::FileOutputStream out (file); // replaceWithText would need an even longer temporary name
        ASSERT_TRUE (out.openedOk() && out.write (damaged.data(), damaged.size()));
    }

    {
        auto s = open (file);
        EXPECT_EQ (s->getFile(), juce::File()); // in memory only
        EXPECT_EQ (s->getXmlValue ("frozen"), nullptr);
        s->setLanguage ("es");
        // Without a file behind it the instance still has to work for the session: a value that
        // was set can be read back.
        EXPECT_EQ (s->getLanguage(), "es");
        s->saveIfNeeded();
    }

    EXPECT_EQ (file.loadFileAsString().toStdString(), damaged);
    // A count of 1 shows that neither a backup nor a temporary file was left beside the original.
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (GlobalSettings, FilesThatAreNotSafeSettingsAreKeptAsideAndOrdinaryOnesLoad)
{
    const struct
    {
        // Held as std::string with its length, because the UTF-16 case contains null bytes at
        // which a plain C string would end.
        std::string bytes;
        bool keptAside;
    } cases[] = {
        { "not xml at all", true }, // would be overwritten by the next save
        { "<OTHER><VALUE name=\"language\" val=\"fr\"/></OTHER>", true },
        { std::string ("\xff\xfe<\0P\0>\0", 8), true }, // UTF-16, decoded by JUCE unchecked
        // Decoded, this value is "<a>&#x41", which JUCE parses again and reads past.
        { "<PROPERTIES><VALUE name=\"frozen\" val=\"&lt;a&gt;&amp;#x41\"/></PROPERTIES>", true },
        { "<PROPERTIES><VALUE name=\"language\" val=\"fr\"/>"
          "<VALUE name=\"note\" val=\"Rock &amp; Roll &lt;3\"/></PROPERTIES>",
          false },
        { "", false },
    };

    for (const auto& c : cases)
    {
        TempFolder tmp;
        const auto file = tmp.file ("Grolt.settings");
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        {
            auto s = open (file);
            Params p;
            // Asking for the frozen defaults makes the stored text go through a second XML parse,
            // after the one for the file itself. The write that follows gives the instance
            // something to save on destruction, which is when a bad file not yet moved aside would
            // be lost.
            s->readFrozenDefaults (p.set);
            s->writeFrozenDefaults (p.set);
        }

        EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles, "*.damaged"), c.keptAside ? 1 : 0) << c.bytes;

        // The empty file is not kept aside but held no values to look for, so only the ordinary
        // one is checked. Its note must come back with the escaped characters decoded, even after
        // the frozen value was saved beside it.
        if (! c.keptAside && ! c.bytes.empty())
        {
            auto s = open (file);
            EXPECT_EQ (s->getLanguage(), "fr");
            EXPECT_EQ (s->getValue ("note", {}), "Rock & Roll <3");
        }
    }
}

TEST (GlobalSettings, AFileDamagedWhileInUseIsKeptAsideAndTheValuesHeldAreSaved)
{
    TempFolder tmp;
    const auto file = tmp.file ("Grolt.settings");
    auto s = open (file);
    s->setLanguage ("fr");
    s->setRecentFiles ("PARAMS", "/a.pmpreset");
    // Saving first puts both values on disk, so the text written below really replaces something
    // the instance has stored.
    ASSERT_TRUE (s->saveIfNeeded());

    file.replaceWithText ("damaged by hand");
    EXPECT_EQ (s->getLanguage(), "fr"); // a damaged file is not taken in
    // Only this key changes, yet the save must write the language and the recent list again too,
    // since the damaged file no longer holds them.
    s->setValue ("checkVersionOnStartup", "0");
    ASSERT_TRUE (s->saveIfNeeded());
    // Instances in one process see each other's changes, so s has to go before the file is opened
    // again. What the new instance knows then comes from the disk.
    s.reset();

    auto again = open (file);
    EXPECT_EQ (again->getLanguage(), "fr");
    EXPECT_EQ (again->getRecentFiles ("PARAMS"), "/a.pmpreset");
    EXPECT_FALSE (again->getBool ("checkVersionOnStartup", true));
    const auto kept = tmp.folder.findChildFiles (juce::File::findFiles, false, "*.damaged");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (kept[0].loadFileAsString(), "damaged by hand");
}

TEST (GlobalSettings, ElementsFromADamagedFileAreStoredWithoutTheirText)
{
    TempFolder tmp;
    const auto file = tmp.file ("Grolt.settings");
    ASSERT_TRUE (
        juce::File (GROLT_FUZZ_REGRESSIONS_DIR).getChildFile ("settings-text-before-element.settings").copyFileTo (file));

    auto s = open (file);
    Params p;
    // The flags are read from the stored element and written straight back, so whatever the
    // damaged file held passes through both the reader and the writer.
    p.set.setFrozenStates (s->readFrozenDefaults (p.set));
    s->writeFrozenDefaults (p.set); // once crashed inside JUCE's XML writer
    s->setRecentFiles ("PARAMS", "/a.pmpreset");
    EXPECT_EQ (s->getRecentFiles ("PARAMS"), "/a.pmpreset");

    auto frozen = s->getXmlValue ("frozen");
    ASSERT_NE (frozen, nullptr);
    // One attribute for each parameter in Params: drive, crush and bypassFilter.
    EXPECT_EQ (frozen->getChildByName ("STATES")->getNumAttributes(), 3);
}

namespace
{
    // Runs the helper program on the file in a process of its own and returns its exit code and
    // output. The file's path is the first argument; after it come key=value pairs or options, as
    // each test needs.
    runprocess::Result runWriter (const juce::File& file, const juce::StringArray& args)
    {
        juce::StringArray command { MIRVAK_SETTINGS_WRITER_PATH, file.getFullPathName() };
        command.addArray (args);
        return runprocess::run (command);
    }
}

TEST (GlobalSettings, InstancesInOneProcessSeeEachOthersChangesAndKeepThem)
{
    TempFolder tmp;
    const auto file = tmp.file ("Pelmor/Grolt/Grolt.settings");

    {
        auto a = open (file);
        auto b = open (file);
        a->setLanguage ("fr");
        // b was opened before the change and is neither reopened nor told to reload, and still has
        // to see it.
        EXPECT_EQ (b->getLanguage(), "fr");
        b->setRecentFiles ("PARAMS", "/b.pmpreset");
        a->setDefaultPreset ("PARAMS", "/a.pmpreset");
        EXPECT_EQ (b->getDefaultPreset ("PARAMS"), "/a.pmpreset");
        b->setValue ("checkVersionOnStartup", "0");
        b.reset(); // the last writer is not the last to go
    }

    // Both instances are gone here, so the values come from the file. They were set by turns
    // through a and b, so a save that wrote only one instance's view would lose some of them.
    auto s = open (file);
    EXPECT_EQ (s->getLanguage(), "fr");
    EXPECT_EQ (s->getRecentFiles ("PARAMS"), "/b.pmpreset");
    EXPECT_EQ (s->getDefaultPreset ("PARAMS"), "/a.pmpreset");
    EXPECT_FALSE (s->getBool ("checkVersionOnStartup", true));
}

TEST (GlobalSettings, ASaveKeepsWhatAnotherProcessWroteMeanwhile)
{
    TempFolder tmp;
    const auto file = tmp.file ("Pelmor/Grolt/Grolt.settings");
    auto mine = open (file);
    mine->setLanguage ("fr");
    mine->setRecentFiles ("PARAMS", "/mine.pmpreset");
    // The save comes before the other process starts, so that process finds the recent list on
    // disk and has to keep it when it adds the default preset.
    ASSERT_TRUE (mine->saveIfNeeded());

    // Another process changes the switch and the default preset beside this one's recent list.
    const auto other = runWriter (file, { "checkVersionOnStartup=0", "--default-preset", "/theirs.pmpreset" });
    ASSERT_EQ (other.exitCode, 0) << other.output;

    EXPECT_FALSE (mine->getBool ("checkVersionOnStartup", true)); // read from the disk once it changed
    EXPECT_EQ (mine->getDefaultPreset ("PARAMS"), "/theirs.pmpreset");
    EXPECT_EQ (mine->getRecentFiles ("PARAMS"), "/mine.pmpreset");

    // A change made here before the other process saved, and saved after it, keeps theirs too.
    mine->setLanguage ("es");
    ASSERT_EQ (runWriter (file, { "lastVersionCheck=42" }).exitCode, 0);
    ASSERT_TRUE (mine->saveIfNeeded());

    mine.reset();
    auto s = open (file);
    EXPECT_EQ (s->getLanguage(), "es");
    EXPECT_EQ (s->getValue ("lastVersionCheck"), "42");
    EXPECT_FALSE (s->getBool ("checkVersionOnStartup", true));
    EXPECT_EQ (s->getDefaultPreset ("PARAMS"), "/theirs.pmpreset");
    EXPECT_EQ (s->getRecentFiles ("PARAMS"), "/mine.pmpreset");
}

TEST (GlobalSettings, ProcessesSavingAtOnceLoseNothing)
{
    TempFolder tmp;
    const auto file = tmp.file ("Grolt.settings");
    constexpr int keysEach = 40;

    // Each saves after every key: without the lock, one's read and write would interleave with
    // the other's and drop keys.
    std::vector<std::thread> writers;
    // Atomic because up to three threads may add to it at once.
    std::atomic<int> failures { 0 };

    // The prefix is captured by value because the loop variable changes with each round. The file
    // and the counter are captured by reference, which works because the threads are joined before
    // either goes out of scope.
    for (auto* prefix : { "first", "second", "third" })
        writers.emplace_back (
            [&, prefix]
            {
                if (runWriter (file, { "--keys", prefix, juce::String (keysEach) }).exitCode != 0)
                    ++failures;
            });

    for (auto& t : writers)
        t.join();

    EXPECT_EQ (failures.load(), 0);
    auto s = open (file);

    // The keys run from first0 to third39, 120 in all, and a single lost one fails the test.
    for (auto* prefix : { "first", "second", "third" })
        for (int k = 0; k < keysEach; ++k)
            EXPECT_EQ (s->getValue (prefix + juce::String (k)), "1") << prefix << k;
}

namespace
{
    /** The value a key has in the file on disk now, read apart from any instance. */
    juce::String valueOnDisk (const juce::File& file, const juce::String& key)
    {
        // A file that cannot be parsed and a missing key both give an empty string, the same as an
        // empty value would. Callers therefore compare with text that is not empty.
        if (auto xml = juce::parseXML (file))
            if (auto* value = xml->getChildByAttribute ("name", key))
                return value->getStringAttribute ("val");

        return {};
    }

    // The start has to come from the same counter, whose zero point means nothing by itself; only
    // differences do.
    double millisecondsSince (double start)
    {
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    /** Another process holding the settings lock until released. flock(1) takes the same flock(2)
        lock a save takes, and the child says so once it holds it; it lets go when the gate file
        goes. */
    struct LockHolder
    {
        explicit LockHolder (const juce::File& lockFile)
        {
            // flock(1) creates a missing lock file but not the folder it goes in.
            lockFile.getParentDirectory().createDirectory();
            // The gate has to exist before the child starts, or the shell's loop would end at once
            // and the lock would be dropped.
            gate.replaceWithText ("held");
            // With sh -c, the first argument after the script becomes $0, so the gate's path
            // reaches the loop without being pasted into the script text, and spaces in it do no
            // harm.
            const juce::StringArray command { "flock",
                                              lockFile.getFullPathName(),
                                              "sh",
                                              "-c",
                                              "echo held; while [ -e \"$0\" ]; do sleep 0.01; done",
                                              gate.getFullPathName() };

            if (child.start (command, juce::ChildProcess::wantStdOut))
            {
                // The child prints "held" and a line break, five bytes. Reading them waits until
                // the lock is taken, and if flock fails the output ends early, so the count is
                // below 5 and holding stays false.
                char said[5] = {};
                holding = child.readProcessOutput (said, 5) == 5 && std::string (said, 4) == "held";
            }
        }

        // Also runs after a test has called release itself. The gate is then already gone and the
        // child has ended, so the wait is over at once. A child that does not end in time is
        // killed, so it cannot keep the lock beyond the test.
        ~LockHolder()
        {
            if (! release() && child.isRunning())
                child.kill();
        }

        // With the gate gone the shell leaves its loop at the next check, about 10 ms later, and
        // the lock is freed as the child exits. Returns false if that takes more than ten seconds.
        bool release()
        {
            gate.deleteFile();
            return child.waitForProcessToFinish (10000);
        }

        // The order of these members matters: gate is made from folder, and as destruction runs
        // backwards, the folder is removed after the child object is gone.
        TempFolder folder;
        const juce::File gate { folder.file ("gate") };
        juce::ChildProcess child;
        bool holding = false;
    };
}

TEST (GlobalSettings, ASaveWhileAnotherProcessHoldsTheLockReturnsAtOnceAndLandsWhenItLetsGo)
{
    TempFolder tmp;
    const auto file = tmp.file ("Pelmor/Grolt/Grolt.settings");
    auto s = open (file);
    s->setLanguage ("fr");
    // "fr" must be on disk before the lock is taken, so that finding it there later proves the
    // refused save wrote nothing.
    ASSERT_TRUE (s->saveIfNeeded());

    LockHolder other (SharedSettingsFile::getLockFileFor (file));
#if defined(_WIN32)
    // Only Windows skips here. Elsewhere a holder that did not get the lock fails the test through
    // the assertion below.
    if (! other.holding)
        GTEST_SKIP() << "the lock holder is flock(1), which Windows does not have";
#endif
    ASSERT_TRUE (other.holding);
    s->setLanguage ("es");

    // The bound only guards against the seconds-long waits on the message thread.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // False tells the caller that nothing reached the disk. The change is not dropped: the
    // instance goes on holding "es".
    EXPECT_FALSE (s->saveIfNeeded());
    EXPECT_LT (millisecondsSince (start), 500.0);
    EXPECT_EQ (valueOnDisk (file, "language"), "fr"); // nothing written over the other's save
    EXPECT_EQ (s->getLanguage(), "es");

    ASSERT_TRUE (other.release());
    // The test asks for no further save, so the value can get to the disk only if the instance
    // tries again by itself.
    EXPECT_TRUE (messagepump::until ([&] { return valueOnDisk (file, "language") == "es"; }, 20000)); // tried again
}

TEST (GlobalSettings, LoadingAndUnloadingWhileAnotherProcessHoldsTheLockDoNotWaitAndKeepTheChange)
{
    TempFolder tmp;
    const auto file = tmp.file ("Pelmor/Grolt/Grolt.settings");
    // The lock is taken before the file is first opened, so loading meets it as well as the save
    // made on destruction.
    LockHolder other (SharedSettingsFile::getLockFileFor (file));
#if defined(_WIN32)
    if (! other.holding)
        GTEST_SKIP() << "the lock holder is flock(1), which Windows does not have";
#endif
    ASSERT_TRUE (other.holding);
    const auto start = juce::Time::getMillisecondCounterHiRes();

    {
        auto s = open (file);
        s->setLanguage ("de");
    } // the last save waits a moment, then merges the change into the file without the lock

    EXPECT_LT (millisecondsSince (start), 500.0);
    // The other process still has the lock at this point, since it is released only when the test
    // ends. The value cannot have been written by a later retry.
    EXPECT_EQ (valueOnDisk (file, "language"), "de");
}

TEST (GlobalSettings, ALockFileThatCannotBeOpenedDoesNotStopSaves)
{
    const struct
    {
        const char* what;
        // Puts the obstacle in place and returns whether that worked. The lambdas below capture
        // nothing, so they convert to this plain function pointer.
        bool (*spoil) (const juce::File& lockFile);
        bool deniedOnlyToUsers; // root opens any file
    } cases[] = {
        { "a lock file nobody may open",
          [] (const juce::File& lock)
          { return lock.replaceWithText ("") && ::chmod (lock.getFullPathName().toRawUTF8(), 0) == 0; },
          true },
        { "a folder where the lock file goes", [] (const juce::File& lock) { return lock.createDirectory().wasOk(); }, false },
    };

    for (const auto& c : cases)
    {
#if defined(_WIN32)
        // Windows' permission bits cannot keep a file's owner from opening it.
        if (c.deniedOnlyToUsers)
            continue;
#else
        // For an effective user id of 0 a mode of 0 stops nothing, so only the case with the
        // folder is left.
        if (c.deniedOnlyToUsers && ::geteuid() == 0)
            continue;
#endif

        TempFolder tmp;
        const auto file = tmp.file ("Pelmor/Grolt/Grolt.settings");
        // The obstacle is set up before any instance has run, so the folder it goes in is made
        // here.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (c.spoil (SharedSettingsFile::getLockFileFor (file))) << c.what;

        auto s = open (file);
        s->setLanguage ("fr");
        EXPECT_TRUE (s->saveIfNeeded()) << c.what;
        EXPECT_EQ (valueOnDisk (file, "language"), "fr") << c.what;

        // Still merged with what another process wrote meanwhile.
        const auto other = runWriter (file, { "lastVersionCheck=42" });
        EXPECT_EQ (other.exitCode, 0) << c.what << other.output;
        // Another change gives the second save something to write. It has to bring along the 42
        // that only the other process knew, so three keys from two writers end up in the file.
        s->setValue ("checkVersionOnStartup", "0");
        EXPECT_TRUE (s->saveIfNeeded()) << c.what;
        EXPECT_EQ (valueOnDisk (file, "lastVersionCheck"), "42") << c.what;
        EXPECT_EQ (valueOnDisk (file, "language"), "fr") << c.what;
        EXPECT_EQ (valueOnDisk (file, "checkVersionOnStartup"), "0") << c.what;
    }
}

TEST (GlobalSettings, ASettingsFileThatIsALinkStaysOneAndItsTargetGetsTheChanges)
{
    if (! canMakeSymbolicLinks())
        GTEST_SKIP() << "this system makes no symbolic links";

    const auto sound = juce::String ("<PROPERTIES><VALUE name=\"lastVersionCheck\" val=\"42\"/></PROPERTIES>");

    // Relative link text is resolved from the folder the link is in. From Pelmor/Grolt,
    // "../../dotfiles/Grolt.settings" climbs two levels to the temporary folder and then goes down
    // to the target.
    const struct
    {
        const char* what;
        const char* link;   // what the settings file links to; "@" the dotfiles copy's absolute path
        const char* middle; // when set, the link goes through this second link beside it
        const char* before; // the target's content, or none yet
        bool damaged;
    } cases[] = {
        { "absolute link", "@", nullptr, "sound", false },
        { "relative link through another link", "middle.settings", "../../dotfiles/Grolt.settings", "sound", false },
        { "link to a file not made yet", "../../dotfiles/Grolt.settings", nullptr, nullptr, false },
        { "link to a damaged file", "@", nullptr, "damaged by hand", true },
    };

    for (const auto& c : cases)
    {
        TempFolder tmp;
        const auto target = tmp.file ("dotfiles/Grolt.settings");
        const auto file = tmp.file ("Pelmor/Grolt/Grolt.settings");
        target.getParentDirectory().createDirectory();
        file.getParentDirectory().createDirectory();

        if (c.before != nullptr)
        {
            // The word "sound" stands for the whole XML text defined above, while other content is
            // written as it is.
            ASSERT_TRUE (target.replaceWithText (juce::String (c.before) == "sound" ? sound : juce::String (c.before)));
        }

        const auto linkText = [&] (const char* text)
        { return juce::String (text) == "@" ? target.getFullPathName() : juce::String (text); };
        ASSERT_TRUE (juce::File::createSymbolicLink (file, linkText (c.link), false)) << c.what;

        // Here the settings file links to middle.settings, which in turn links to the target, so a
        // save has to follow two steps to find the real file.
        if (c.middle != nullptr)
        {
            ASSERT_TRUE (juce::File::createSymbolicLink (file.getSiblingFile (c.link), linkText (c.middle), false));
        }

        {
            auto s = open (file);
            // 42 is expected only where the target held the sound text. A target not made yet and
            // a damaged one both start empty.
            EXPECT_EQ (s->getValue ("lastVersionCheck"), c.before != nullptr && ! c.damaged ? "42" : "") << c.what;
            s->setLanguage ("fr");
            EXPECT_TRUE (s->saveIfNeeded()) << c.what;
        }

        // A save that renamed a new file over this path would turn the link into an ordinary file
        // and leave the target as it was. These two checks catch both.
        EXPECT_TRUE (file.isSymbolicLink()) << c.what;
        EXPECT_EQ (valueOnDisk (target, "language"), "fr") << c.what;
        EXPECT_EQ (open (file)->getLanguage(), "fr") << c.what;

        // Nothing else is left beside the target: no temporary file, the damaged one kept aside.
        juce::StringArray beside;
        for (const auto& f : target.getParentDirectory().findChildFiles (juce::File::findFiles, false))
            beside.add (f.getFileName());

        beside.sort (false);
        EXPECT_EQ (beside, c.damaged ? juce::StringArray ({ "Grolt.settings", "Grolt.settings.damaged" })
                                     : juce::StringArray ({ "Grolt.settings" }))
            << c.what << ": " << beside.joinIntoString (", ");
    }
}

namespace
{
    // Writes the numbered values and then "language", so the file holds count + 1 values: for a
    // count of 2 these are key0, key1 and language.
    juce::String settingsWithValues (int count)
    {
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";

        for (int i = 0; i < count; ++i)
            text << "  <VALUE name=\"key" << i << "\" val=\"value number " << i << "\"/>\n";

        text << "  <VALUE name=\"language\" val=\"fr\"/>\n</PROPERTIES>\n";
        return text.toString();
    }
}

TEST (GlobalSettings, AFileOfTensOfThousandsOfValuesLoadsAtOnceAndIsKeptAside)
{
    const struct
    {
        int values;
        bool keptAside;
    } cases[] = {
        { SharedSettingsFile::maxValues - 3, false }, // with "language" and the two set here, as many as are kept
        { 40000, true },                              // 1.2 MB: beyond anything the plugin writes
    };

    for (const auto& c : cases)
    {
        TempFolder tmp;
        const auto file = tmp.file ("Grolt.settings");
        const auto text = settingsWithValues (c.values);
        // The line ending is given because JUCE would otherwise write a carriage return with each
        // line break, and the backup would not match the text it is compared with at the end.
        ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));

        // The bound only guards against a read and merge whose cost grows with the square of the size.
        const auto start = juce::Time::getMillisecondCounterHiRes();

        {
            auto s = open (file);
            EXPECT_EQ (s->getLanguage(), c.keptAside ? "" : "fr") << c.values;
            // Numbering starts at 0, so this is the last numbered value; finding it shows that the
            // file was read to its end.
            EXPECT_EQ (s->getValue ("key" + juce::String (c.values - 1)),
                       c.keptAside ? "" : "value number " + juce::String (c.values - 1));
            s->setValue ("lastVersionCheck", "42");
            EXPECT_TRUE (s->saveIfNeeded());
            s->setValue ("checkVersionOnStartup", "0"); // a second save merges with the file just written
        }

        // The time covers the load, both saves and the destruction of the instance.
        EXPECT_LT (millisecondsSince (start), 3000.0) << c.values;
        auto s = open (file);
        EXPECT_EQ (s->getValue ("lastVersionCheck"), "42") << c.values;
        EXPECT_FALSE (s->getBool ("checkVersionOnStartup", true)) << c.values;
        EXPECT_EQ (s->getLanguage(), c.keptAside ? "" : "fr") << c.values;

        const auto kept = tmp.folder.findChildFiles (juce::File::findFiles, false, "*.damaged");
        ASSERT_EQ (kept.size(), c.keptAside ? 1 : 0) << c.values;

        if (c.keptAside)
        {
            // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both texts on a failure, over
            // a megabyte each.
            EXPECT_TRUE (kept[0].loadFileAsString() == text); // the user's bytes are not lost
        }
    }
}

TEST (GlobalSettings, NewKeysBeyondTheBoundAreNotStoredSoTheFileStaysReadable)
{
    TempFolder tmp;
    const auto file = tmp.file ("Grolt.settings");

    {
        auto s = open (file);
        s->setLanguage ("fr");

        // The language already takes one place and the loop offers ten keys more than the bound,
        // so the last ones find no room. The key numbered maxValues + 5, looked up below, is among
        // them.
        for (int i = 0; i < SharedSettingsFile::maxValues + 10; ++i)
            s->setValue ("key" + juce::String (i), "1");

        s->setLanguage ("es"); // a key already there still changes
    }

    auto s = open (file);
    EXPECT_EQ (s->getLanguage(), "es");
    EXPECT_EQ (s->getValue ("key0"), "1");
    EXPECT_EQ (s->getValue ("key" + juce::String (SharedSettingsFile::maxValues + 5)), "");
    // Had the extra keys been stored, the file would be over the bound and put aside on reopening,
    // as with the 40000 values in the test before, and all settings would be lost with it.
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles, "*.damaged"), 0);
}
