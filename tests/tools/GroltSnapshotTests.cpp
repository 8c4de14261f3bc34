// Runs the built grolt-snapshot as a user would: the picture it writes and its messages.

#include "support/IsolatedFolders.h"
#include "support/RunProcess.h"
#include "support/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
    // Each call starts the program with the given arguments and hands back its exit code and text.
    // Files on disk are all that one call leaves for the next.
    runprocess::Result runSnapshot (const juce::StringArray& args)
    {
        return runprocess::run (GROLT_SNAPSHOT_PATH, args);
    }
}

TEST (GroltSnapshot, DrawsTheEditorAtTheAskedSizeAndScale)
{
    TempFolder tmp;
    struct Case
    {
        juce::StringArray args;
        int width, height;
    };
    // The width and height are pixels in the written picture, so 1000x422 at scale 2 must give
    // 2000x844. For 5000x100 the width is cut to 1000 and the height follows from the ratio, about
    // 1000 / 2.37 = 422; the 100 asked for is not what decides it.
    const Case cases[] = {
        { {}, 750, 316 }, // the size it opens at
        { { "--size", "1000x422", "--scale", "2" }, 2000, 844 },
        { { "--size", "5000x100" }, 1000, 422 }, // kept within its limits and ratio
    };

    for (const auto& c : cases)
    {
        // The cases share one file name, so from the second case on the picture already exists and
        // --force is needed: without it the program refuses with exit code 1, as the next test
        // shows.
        const auto out = tmp.file ("editor.png");
        // The copy leaves c.args as the table has it, so the messages below name just the
        // arguments that set the case apart.
        auto args = c.args;
        args.addArray ({ "--set", "drive=70", "--force", out.getFullPathName() });
        const auto run = runSnapshot (args);
        // Stopping here matters: after a failed run the picture of the previous case would still
        // be on disk under this name and would be measured instead.
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto image = juce::ImageFileFormat::loadFrom (out);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width) << c.args.joinIntoString (" ");
        EXPECT_EQ (image.getHeight(), c.height) << c.args.joinIntoString (" ");
    }

    // Only the picture is left behind.
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST (GroltSnapshot, BadRequestsGetOneLineAndKeepExistingFiles)
{
    TempFolder tmp;
    const auto existing = tmp.file ("keep.png");
    existing.replaceWithText ("not a picture, but mine");
    // Only the path is made here. The rows share it, and the check at the end relies on none of
    // them having written to it.
    const auto fresh = tmp.file ("fresh.png").getFullPathName();

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* fragment;
    };
    // Exit code 2 goes with arguments that are wrong in themselves, such as a malformed size, an
    // unknown name or a wrong extension. Exit code 1 goes with well-formed arguments that fail
    // against the disk: a missing preset, an output already there without --force, or a missing
    // folder.
    const Case cases[] = {
        { { "--size", "750by316", fresh }, 2, "--size must look like" },
        { { "--scale", "9", fresh }, 2, "--scale must be" },
        { { "--show", "mixer", fresh }, 2, "--show must be one of browser, save" },
        { { "--language", "de", fresh }, 2, "--language must be one of en, fr, es, pt" },
        { { "--set", "drvie=10", fresh }, 2, "did you mean 'drive'" },
        { { fresh, fresh }, 2, "too many arguments" },
        { { tmp.file ("picture.jpg").getFullPathName() }, 2, "must be a .png" },
        { { "--preset", tmp.file ("missing.pmpreset").getFullPathName(), fresh }, 1, "no such file" },
        { { existing.getFullPathName() }, 1, "use --force" },
        { { tmp.file ("no/such/folder.png").getFullPathName() }, 1, "folder does not exist" },
    };

    for (const auto& c : cases)
    {
        const auto run = runSnapshot (c.args);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.args.joinIntoString (" ") << ": " << run.output;
        EXPECT_TRUE (run.output.startsWith ("grolt-snapshot: ")) << run.output;
        EXPECT_TRUE (run.output.contains (c.fragment)) << run.output;
        // trimEnd drops the line ending that closes the message, so a newline found after that
        // means a second line. indexOfChar gives -1 when there is none.
        EXPECT_EQ (run.output.trimEnd().indexOfChar ('\n'), -1) << "one line: " << run.output;
    }

    EXPECT_EQ (existing.loadFileAsString(), "not a picture, but mine");
    EXPECT_FALSE (juce::File (fresh).exists());
}

TEST (GroltSnapshot, DrawsEachFrameworkWindowOpenInTheEditor)
{
    // The windows list the banks of a prepared folder, whatever this machine holds.
    IsolatedFolders folders;
    const auto bank = folders.userPresets().getChildFile ("Bank A");
    ASSERT_TRUE (bank.createDirectory());
    ASSERT_TRUE (bank.getChildFile ("Crunch.pmpreset").replaceWithText ("<Grolt><PARAMS drive=\"40\"/></Grolt>"));

    TempFolder tmp;
    const auto plainFile = tmp.file ("plain.png");
    // This picture, taken without --show, is the baseline both loops below compare against pixel
    // by pixel, so it is drawn once and must be valid before they start.
    ASSERT_EQ (runSnapshot ({ plainFile.getFullPathName() }).exitCode, 0);
    const auto plain = juce::ImageFileFormat::loadFrom (plainFile);
    ASSERT_TRUE (plain.isValid());

    for (const auto* name :
         { "browser", "save", "freezer", "about", "prefs", "tips", "midi-browser", "midi-save", "change-log" })
    {
        const auto out = tmp.file (juce::String (name) + ".png");
        const auto run = runSnapshot ({ "--show", name, out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << name << ": " << run.output;

        const auto image = juce::ImageFileFormat::loadFrom (out);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), 750) << name;
        EXPECT_EQ (image.getHeight(), 316) << name;

        // Every window opens centred on the editor: its middle no longer shows the bare editor.
        int changed = 0;

        // The block is 100 x 60 pixels around (375, 158), the middle of a 750 x 316 picture. That
        // makes 6000 pixels, so the limit of 3000 below asks for more than half of them to differ.
        // A new default size means moving these bounds too.
        for (int y = 128; y < 188; ++y)
            for (int x = 325; x < 425; ++x)
                changed += image.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;

        EXPECT_GT (changed, 3000) << name << ": the window is not drawn over the editor";
    }

    // Menus and the learn panel open where their buttons are: somewhere, the picture changes.
    for (const auto* name : { "presets-menu", "clipboard-menu", "midi-menu", "midi-learn", "period-grid" })
    {
        const auto out = tmp.file (juce::String (name) + ".png");
        const auto run = runSnapshot ({ "--show", name, out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << name << ": " << run.output;

        const auto image = juce::ImageFileFormat::loadFrom (out);
        ASSERT_TRUE (image.isValid()) << name;
        int changed = 0;

        // The position of these is not fixed, so the whole picture is searched. With 237000 pixels
        // at 750 x 316, the limit of 1000 is under half a percent, enough for a small menu to
        // pass.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                changed += image.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;

        EXPECT_GT (changed, 1000) << name << ": nothing is drawn over the editor";
    }
}

TEST (GroltSnapshot, DrawsTheInterfaceInTheLanguageAsked)
{
    TempFolder tmp;
    // Pictures are kept by language code, since the comparison needs all of them drawn first.
    // Looking up a missing code with [] would quietly add an empty image, so each is checked as it
    // is stored.
    std::map<juce::String, juce::Image> pictures;

    for (const auto* code : { "en", "fr", "es", "pt" })
    {
        const auto out = tmp.file (juce::String (code) + ".png");
        const auto run = runSnapshot ({ "--language", code, "--show", "prefs", out.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << code << ": " << run.output;
        pictures[code] = juce::ImageFileFormat::loadFrom (out);
        ASSERT_TRUE (pictures[code].isValid()) << code;
    }

    // The tab names and the switch's text differ between every two languages.
    for (const auto* a : { "en", "fr", "es", "pt" })
        for (const auto* b : { "en", "fr", "es", "pt" })
        {
            // Keeps each pair once and drops a language paired with itself: of 16 combinations 6
            // remain, such as en with es but not es with en. The juce::String conversion compares
            // the text, where plain const char* would compare addresses.
            if (juce::String (a) >= juce::String (b))
                continue;

            int changed = 0;

            for (int y = 0; y < 316; ++y)
                for (int x = 0; x < 750; ++x)
                    changed += pictures[a].getPixelAt (x, y) != pictures[b].getPixelAt (x, y) ? 1 : 0;

            // The limit is low because the same window is open in both pictures and just its
            // wording differs.
            EXPECT_GT (changed, 200) << a << " and " << b << " look the same";
        }
}
