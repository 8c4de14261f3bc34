// The update checker against a small HTTP server on 127.0.0.1, alone and inside an editor. The
// test main allows only loopback addresses, so nothing here can reach the network.

#include "support/TestEditor.h"
#include "framework/services/UpdateChecker.h"
#include "support/TestProcessor.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/LoopbackHttpServer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
    using mirvak::UpdateChecker;

    constexpr juce::int64 hourMs = 3600000, dayMs = 24 * hourMs;

    struct Recorder : UpdateChecker::Listener
    {
        void updateCheckFinished (UpdateChecker*, bool newer, juce::int64 date, const juce::String& notes) override
        {
            ++calls;
            newerAvailable = newer;
            releaseDate = date;
            releaseNotes = notes;
        }

        /** Back to having heard nothing (assigning a fresh one would copy the listener base). */
        void forget()
        {
            calls = 0;
            newerAvailable = false;
            releaseDate = -1;
            releaseNotes = {};
        }

        int calls = 0;
        bool newerAvailable = false;
        juce::int64 releaseDate = -1;
        juce::String releaseNotes;
    };

    struct CheckerFixture : ::testing::Test
    {
        void SetUp() override
        {
            if (! UpdateChecker::isAvailable)
                GTEST_SKIP() << "built without the update check";

            ASSERT_TRUE (server.start());
        }

        /** One full check of a checker running the given version against the pages under base;
            returns the checker once its listener has heard the result. */
        std::unique_ptr<UpdateChecker> check (const juce::String& runningVersion, const juce::String& baseUrl)
        {
            recorder.forget();
            auto checker = std::make_unique<UpdateChecker> (runningVersion);
            checker->setBaseUrl (juce::URL (baseUrl));
            checker->addListener (&recorder);
            checker->startCheck();
            EXPECT_TRUE (messagepump::until ([&] { return recorder.calls > 0; })) << baseUrl;
            checker->removeListener (&recorder);
            return checker;
        }

        JuceAssertionCatcher assertions;
        LoopbackHttpServer server;
        Recorder recorder;
    };
}

TEST (UpdateCheckerVersion, ParsesAndRanksVersionTexts)
{
    struct Case
    {
        const char* text;
        juce::int64 value;
        bool isBeta;
    };
    const Case cases[] = {
        { "1.1.0", 11099, false },
        { "1.2.0 beta 3", 12003, true },
        { "1.2.0beta3", 12003, true },
        { "1.2.0 beta", 12000, true },
        { "1.2", 12099, false },
        { "", 99, false },
        { "1.10.0", 20099, false }, // the fixed weights: minor 10 carries into major
        { "-1.-2.3", 399, false },  // negative fields read as 0
        { "one.two.three", 99, false },
        { "1.2.0 beta 99", 12098, true }, // every beta stays below its release (12099)
        { "1.2.0 beta 12345", 12098, true },
        { "123456789012345678901234567890.1.0", 99991099, false }, // clamped, no overflow
    };

    for (const auto& c : cases)
    {
        const auto v = UpdateChecker::Version::parse (c.text);
        EXPECT_EQ (v.getValue(), c.value) << c.text;
        EXPECT_EQ (v.isBeta, c.isBeta) << c.text;
    }
}

TEST (UpdateCheckerAddress, OnlyHttpsOrTheLoopbackAddressIsRequested)
{
    struct Case
    {
        const char* url;
        bool allowed, allowedWhenOnlyLoopback;
    };
    const Case cases[] = {
        { "https://plugins.example/releaseNotes/grolt/lastVersion.php", true, false },
        { "HTTPS://Plugins.example/x", true, false },
        { "http://plugins.example/x", false, false },
        { "http://127.0.0.1/x", true, true },
        { "http://127.0.0.1:8080/x", true, true },
        { "http://localhost:8080/x", false, false },
        { "http://127.0.0.1.example/x", false, false },
        { "http://127.0.0.1@example/x", false, false },
        { "http://127.0.0.1:80@example/x", false, false },
        { "http://127.0.0.1:80\\@example/x", false, false },
        { "http://127.0.0.1:/x", false, false },
        { "ftp://127.0.0.1/x", false, false },
        { "file:///etc/passwd", false, false },
        { "https:///x", false, false },
        { "https://plugins.example/a b", false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (UpdateChecker::isAddressAllowed (juce::URL (c.url), false), c.allowed) << c.url;
        EXPECT_EQ (UpdateChecker::isAddressAllowed (juce::URL (c.url), true), c.allowedWhenOnlyLoopback) << c.url;
    }
}

TEST_F (CheckerFixture, ComparesTheRunningVersionWithTheServers)
{
    // latest: the version read (0 when there was no answer, 99 for an answer without one).
    struct Case
    {
        const char* running;
        int status;
        std::string answer;
        bool newer;
        juce::int64 latest, date;
    };
    const juce::int64 maxDate = std::numeric_limits<juce::int64>::max() / 2;
    const Case cases[] = {
        { "1.1.0", 200, "winVersion:1.1.1;winReleaseDate:1700000000000", true, 11199, 1700000000000 },
        { "1.1.0", 200, "winVersion:1.1.0;winReleaseDate:1700000000000", false, 11099, 1700000000000 },
        { "1.1.0", 200, "winVersion:1.1.0 beta 5", false, 11005, 0 },
        { "1.2.0 beta 3", 200, "winVersion:1.2.0", true, 12099, 0 },
        { "1.1.0", 200, "winVersion:1.2.0;winReleaseDate:0", true, 12099, 0 },
        { "1.1.0", 200, "WINVERSION:1.0.0;winreleasedate:7;winversion:1.3.0", true, 13099, 7 }, // later items win
        { "1.1.0", 200, "winReleaseDate:5", false, 99, 5 },
        { "1.1.0", 200, "winVersion:123456789012345678901234567890;winReleaseDate:99999999999999999999999", true,
          99990099, maxDate },
        { "1.1.0", 200, "winVersion:2.0;winReleaseDate:-5", true, 20099, 0 },
        { "1.1.0", 200, "\xff\xfe\x01\x02;;::;\"unclosed", false, 99, 0 },
        { "1.1.0", 404, "winVersion:9.0.0", false, 0, 0 }, // only a 200 answer counts
        { "1.1.0", 500, "winVersion:9.0.0", false, 0, 0 },
    };

    int index = 0;

    for (const auto& c : cases)
    {
        const auto base = "/case" + juce::String (++index);
        server.setAnswer (base + "/lastVersion.php", c.status, juce::MemoryBlock (c.answer.data(), c.answer.size()));
        server.setAnswer (base + "/changeLogWin.php", 200, "notes of " + base);

        const auto checker = check (c.running, server.url (base));
        EXPECT_EQ (recorder.newerAvailable, c.newer) << index;
        EXPECT_EQ (checker->isNewerVersionAvailable(), c.newer) << index;
        EXPECT_EQ (checker->getLatestVersion().getValue(), c.latest) << index;
        EXPECT_EQ (recorder.releaseDate, c.date) << index;
        EXPECT_EQ (server.getNumRequests (base + "/lastVersion.php"), 1) << index;

        // The notes are asked for only when there is something newer.
        EXPECT_EQ (server.getNumRequests (base + "/changeLogWin.php"), c.newer ? 1 : 0) << index;
        EXPECT_EQ (recorder.releaseNotes, c.newer ? "notes of " + base : juce::String()) << index;
    }
}

TEST_F (CheckerFixture, ReleaseNotesArePlainTextFromAGoodAnswer)
{
    struct Case
    {
        int status;
        std::string answer;
        juce::String notes;
    };
    // clang-format off
    const Case cases[] = {
        { 200, "Grolt 1.2.0\n- faster\n- fixes", "Grolt 1.2.0\n- faster\n- fixes" },
        { 200, "<html>Sorry, the page you're looking for is not available.</html>", {} },
        { 404, "Grolt 1.2.0", {} },
        { 200, std::string ("a\x01" "b\tc\r\nd\x1b[1m\x7f" "e\0f", 16), "ab\tc\r\nd[1mef" }, // control characters go
        { 200, "\xff\xfe ok \xc3\xa9 \xed\xa0\x80 \xc3", juce::String::fromUTF8 (" ok \xc3\xa9  ") }, // malformed bytes go
    };
    // clang-format on

    int index = 0;

    for (const auto& c : cases)
    {
        const auto base = "/notes" + juce::String (++index);
        server.setAnswer (base + "/lastVersion.php", 200, juce::String ("winVersion:9.0.0"));
        server.setAnswer (base + "/changeLogWin.php", c.status, juce::MemoryBlock (c.answer.data(), c.answer.size()));

        const auto checker = check ("1.1.0", server.url (base));
        EXPECT_TRUE (recorder.newerAvailable) << index;
        EXPECT_EQ (recorder.releaseNotes, c.notes) << index;
        EXPECT_EQ (checker->getReleaseNotes(), c.notes) << index;
    }
}

TEST_F (CheckerFixture, ReadsAtMost64KiBOfAnAnswer)
{
    // 10 MB each; the notes are 'x' and then two-byte characters, so the limit cuts one in half.
    std::string version = "winVersion:2.0.0;winReleaseDate:1;padding:", notes = "x";

    while (version.size() < 10'000'000)
    {
        version += "0123456789";
        notes += "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    }

    server.setAnswer ("/big/lastVersion.php", 200, juce::MemoryBlock (version.data(), version.size()));
    server.setAnswer ("/big/changeLogWin.php", 200, juce::MemoryBlock (notes.data(), notes.size()));

    const auto checker = check ("1.1.0", server.url ("/big"));
    EXPECT_TRUE (recorder.newerAvailable);
    EXPECT_EQ (recorder.releaseDate, 1);
    EXPECT_EQ (recorder.releaseNotes.getNumBytesAsUTF8(), (size_t) UpdateChecker::maxAnswerBytes - 1);
    EXPECT_EQ (recorder.releaseNotes.length(), UpdateChecker::maxAnswerBytes / 2);
}

TEST_F (CheckerFixture, RefusedAddressesAreNeverRequested)
{
    // Loopback only (the test main's switch): https is refused even to this machine, and a name
    // is refused as it could resolve anywhere.
    for (const auto& base : { "https://127.0.0.1:" + juce::String (server.url().getTrailingIntValue()) + "/r",
                              server.url ("/r").replace ("127.0.0.1", "localhost") })
    {
        server.setAnswer ("/r/lastVersion.php", 200, juce::String ("winVersion:9.0.0"));
        check ("1.1.0", base);
        EXPECT_FALSE (recorder.newerAvailable) << base;
    }

    EXPECT_EQ (server.getNumConnections(), 0);
}

TEST_F (CheckerFixture, StoppingDuringAStalledRequestIsQuickAndSilent)
{
    server.setSilent (true);
    UpdateChecker checker ("1.1.0");
    checker.setBaseUrl (juce::URL (server.url ("/stalled")));
    checker.addListener (&recorder);
    checker.startCheck();
    ASSERT_TRUE (messagepump::until ([&] { return server.getNumConnections() > 0; }));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker.stop();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0); // a hang guard, not a speed target
    EXPECT_FALSE (checker.isChecking());

    messagepump::drain();
    EXPECT_EQ (recorder.calls, 0);
    checker.removeListener (&recorder);
}

TEST_F (CheckerFixture, AStopNeverWaitsForARequestThatWillNotBeCancelled)
{
    // As a name lookup does: the network library ends it at its own time-out, whatever cancels it.
    std::atomic<bool> entered { false }, released { false }, finished { false };
    UpdateChecker checker ("1.1.0");
    checker.setBaseUrl (juce::URL (server.url ("/stuck")));
    checker.setPageFetcher (
        [&] (const juce::URL&, const juce::Thread&) -> std::optional<juce::String>
        {
            entered = true;

            while (! released)
                juce::Thread::sleep (1);

            finished = true;
            return juce::String ("winVersion:9.0.0");
        });
    checker.addListener (&recorder);
    checker.startCheck();
    ASSERT_TRUE (messagepump::until ([&] { return entered.load(); }));

    checker.stop(); // returns while the request still holds on
    EXPECT_FALSE (finished.load());
    EXPECT_FALSE (checker.isChecking());

    released = true;
    ASSERT_TRUE (messagepump::until ([&] { return finished.load(); }));
    messagepump::drain();
    EXPECT_EQ (recorder.calls, 0); // what it found after the stop reaches nobody

    // A new check starts at once and is heard.
    checker.setPageFetcher ([] (const juce::URL&, const juce::Thread&) { return std::optional<juce::String> ("winVersion:9.0.0"); });
    checker.startCheck();
    EXPECT_TRUE (messagepump::until ([&] { return recorder.calls == 1; }));
    checker.removeListener (&recorder);
}

//==============================================================================
namespace
{
    /** An editor whose release-notes address is the loopback server, on a processor whose
        settings are this test's own. */
    struct EditorUpdateFixture : ::testing::Test
    {
        static constexpr const char* base = "/releaseNotes/grolt";

        void SetUp() override
        {
            if (! UpdateChecker::isAvailable)
                GTEST_SKIP() << "built without the update check";

            ASSERT_TRUE (server.start());
            processor.initialise();
            answerLatest ("1.1.0", 0);
        }

        void answerLatest (const juce::String& version, juce::int64 releaseDate)
        {
            server.setAnswer (juce::String (base) + "/lastVersion.php", 200,
                              "winVersion:" + version + ";winReleaseDate:" + juce::String (releaseDate));
            server.setAnswer (juce::String (base) + "/changeLogWin.php", 200, notes);
        }

        std::unique_ptr<TestEditor> openEditor()
        {
            auto editor = std::make_unique<TestEditor> (processor);
            editor->releaseNotesUrl = server.url (base);
            editor->initialiseEditor();
            return editor;
        }

        juce::int64 storedTime (const char* key) { return processor.getSettings().getValue (key).getLargeIntValue(); }

        void storeTimeAgo (const char* key, juce::int64 ago)
        {
            processor.getSettings().setValue (key, juce::String (juce::Time::currentTimeMillis() - ago));
        }

        /** Opens an editor and waits until its check has ended (it stores the time of the check). */
        std::unique_ptr<TestEditor> openEditorAndWaitForTheCheck()
        {
            const auto opened = juce::Time::currentTimeMillis();
            auto editor = openEditor();
            EXPECT_TRUE (messagepump::until ([&] { return storedTime ("lastVersionCheck") >= opened; }));
            return editor;
        }

        const juce::String notes { "Grolt 9.9.9\n- new things" };
        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        LoopbackHttpServer server;
        TestProcessor processor;
    };
}

TEST_F (EditorUpdateFixture, ChecksAtMostOnceADayAndOnlyWhenSwitchedOn)
{
    struct Case
    {
        const char* enabled;
        juce::int64 lastCheckAgo;
        int requests;
    };
    const Case cases[] = { { "1", 23 * hourMs, 0 }, { "1", 25 * hourMs, 1 }, { "0", 25 * hourMs, 0 } };

    for (const auto& c : cases)
    {
        processor.getSettings().setValue ("checkVersionOnStartup", c.enabled);
        storeTimeAgo ("lastVersionCheck", c.lastCheckAgo);
        const int before = server.getNumConnections();

        auto editor = c.requests > 0 ? openEditorAndWaitForTheCheck() : openEditor();
        EXPECT_EQ (editor->getUpdateChecker().getNumChecksStarted(), c.requests) << c.enabled << " " << c.lastCheckAgo;
        editor.reset();

        EXPECT_EQ (server.getNumConnections() - before, c.requests) << c.enabled << " " << c.lastCheckAgo;
    }
}

TEST_F (EditorUpdateFixture, NotesShowForAFreshReleaseOrAfterAWeek)
{
    const auto now = juce::Time::currentTimeMillis();
    struct Case
    {
        juce::int64 releaseDate;
        juce::int64 lastShownAgo;
        bool shown;
    };
    const Case cases[] = {
        { now - 30 * dayMs, 2 * dayMs, false },
        { now - 30 * dayMs, 8 * dayMs, true },
        { now - hourMs, 2 * hourMs, true }, // less than a day old: at every check
        { 0, 2 * dayMs, false },            // no release date: once a week
        { 0, 8 * dayMs, true },
    };

    for (const auto& c : cases)
    {
        answerLatest ("9.9.9", c.releaseDate);
        storeTimeAgo ("lastVersionCheck", 2 * dayMs);
        storeTimeAgo ("lastChangeLogTime", c.lastShownAgo);
        const auto before = juce::Time::currentTimeMillis();

        const auto editor = openEditorAndWaitForTheCheck();
        EXPECT_EQ (editor->isShowingChangeLog(), c.shown) << c.releaseDate << " " << c.lastShownAgo;

        if (c.shown)
        {
            EXPECT_EQ (editor->getChangeLog().getChangeLogText(), notes);
            EXPECT_GE (storedTime ("lastChangeLogTime"), before);
        }
        else
        {
            EXPECT_LT (storedTime ("lastChangeLogTime"), before);
        }
    }
}

TEST_F (EditorUpdateFixture, AFailedCheckStillWaitsADay)
{
    server.setAnswer (juce::String (base) + "/lastVersion.php", 404, juce::String ("winVersion:9.9.9"));
    storeTimeAgo ("lastVersionCheck", 2 * dayMs);

    const auto editor = openEditorAndWaitForTheCheck();
    EXPECT_FALSE (editor->isShowingChangeLog());
    EXPECT_EQ (server.getNumRequests (juce::String (base) + "/changeLogWin.php"), 0);
}

TEST_F (EditorUpdateFixture, ClosingTheEditorDuringAStalledRequestIsQuick)
{
    server.setSilent (true);
    storeTimeAgo ("lastVersionCheck", 2 * dayMs);

    auto editor = openEditor();
    ASSERT_TRUE (messagepump::until ([&] { return server.getNumConnections() > 0; }));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    editor.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0); // a hang guard, not a speed target
}
