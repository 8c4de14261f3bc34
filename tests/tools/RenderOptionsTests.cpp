/*
 * Feeds command lines, written as plain text, to parseRenderOptions and checks both what it
 * returns and what it fills in. A good line must leave its values in the RenderOptions passed by
 * reference; a bad one must come back with exit code 2 and a message. The tests create no files,
 * so names such as a.wav count only as text. Batch lines are also followed one step further,
 * through forFile, which turns one input of the batch into the options of a single run.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

namespace
{
    CliResult parse (const juce::String& line, RenderOptions& o)
    {
        // Splits at each space and treats quotes as ordinary characters, so an argument in these
        // tests cannot contain a space, and two spaces in a row would pass an empty argument.
        return parseRenderOptions (juce::StringArray::fromTokens (line, " ", ""), o);
    }
}

TEST (RenderOptions, ParsesEveryOption)
{
    RenderOptions o;
    // Both ways of giving a value appear: after a space and after an equals sign. In
    // --set=filterType=1 the first equals sign ends the option's name and the second splits the
    // setting. The -2 must be read as the value of --start-ppq although it starts with a dash.
    ASSERT_FALSE (parse ("--set drive=50 --set=filterType=1 --preset p.xml --block-size 64 --tempo 93.5 "
                         "--time-signature 7/8 --start-ppq -2 --stopped --format s24 --force --quiet in.wav out.wav",
                         o)
                      .failed());
    EXPECT_EQ (o.mode, RenderOptions::Mode::Render);
    // Must stop the test on a wrong size, because the next lines index the second setting.
    ASSERT_EQ (o.settings.size(), 2u);
    EXPECT_EQ (o.settings[1].first, "filterType");
    EXPECT_EQ (o.settings[1].second, "1");
    EXPECT_EQ (o.presetPath, "p.xml");
    EXPECT_EQ (o.blockSize, 64);
    EXPECT_EQ (o.tempo, 93.5);
    EXPECT_EQ (o.timeSigNumerator, 7);
    EXPECT_EQ (o.timeSigDenominator, 8);
    EXPECT_EQ (o.startPpq, -2.0);
    EXPECT_FALSE (o.playing);
    EXPECT_EQ (o.bitsPerSample(), 24);
    EXPECT_TRUE (o.force && o.quiet);
    EXPECT_EQ (o.inputPath, "in.wav");
    EXPECT_EQ (o.outputPath, "out.wav");

    RenderOptions defaults;
    ASSERT_FALSE (parse ("a.wav b.wav", defaults).failed());
    EXPECT_EQ (defaults.blockSize, 512);
    EXPECT_EQ (defaults.bitsPerSample(), 32);
    EXPECT_TRUE (defaults.playing);
}

TEST (RenderOptions, UsageErrorsExitWithTwo)
{
    // Block sizes 0 and 65537 are refused as out of range and 1.5 as not whole. --force=1 fails
    // because a switch takes no value, and --list-params refuses a stray word.
    const char* bad[] = {
        "--bogus a.wav b.wav",
        "--set",
        "--set drive a.wav b.wav",
        "--block-size 0 a.wav b.wav",
        "--block-size 65537 a.wav b.wav",
        "--block-size 1.5 a.wav b.wav",
        "--tempo fast a.wav b.wav",
        "--tempo 0 a.wav b.wav",
        "--time-signature 4 a.wav b.wav",
        "--time-signature 0/4 a.wav b.wav",
        "--format mp3 a.wav b.wav",
        "--start-ppq x a.wav b.wav",
        "a.wav",
        "a.wav b.wav c.wav",
        "--force=1 a.wav b.wav",
        "--list-params extra",
    };

    for (auto* line : bad)
    {
        RenderOptions o;
        const auto r = parse (line, o);
        EXPECT_EQ (r.exitCode, 2) << line;
        EXPECT_TRUE (r.message.isNotEmpty()) << line;
    }
}

TEST (RenderOptions, ModesAndStrictNumbers)
{
    // One object serves all three lines, so each parse must replace the mode the one before it
    // set. Help is chosen even with other words after it.
    RenderOptions o;
    parse ("--list-params", o);
    EXPECT_EQ (o.mode, RenderOptions::Mode::ListParams);
    parse ("--version", o);
    EXPECT_EQ (o.mode, RenderOptions::Mode::Version);
    parse ("--help a b", o);
    EXPECT_EQ (o.mode, RenderOptions::Mode::Help);

    double v = 0;
    EXPECT_TRUE (parseStrictNumber ("-48", v) && v == -48.0);
    EXPECT_TRUE (parseStrictNumber (" 0.25 ", v) && v == 0.25);
    // The whole text has to be a finite number: 12abc is not cut down to 12, and nan and inf are
    // refused too. Spaces around a number are accepted, as the line above shows.
    for (auto* text : { "", "12abc", "nan", "inf", "1,5", "--" })
        EXPECT_FALSE (parseStrictNumber (text, v)) << text;
}

TEST (RenderOptions, ABatchNamesEachOutputAfterItsInputOrIsRefused)
{
    RenderOptions o;
    // With -o, the words that belong to no option are all inputs, before or after it. Each output
    // keeps the file name alone, with its last extension replaced: sub/b.flac gives out/b.wav,
    // c.tar.aiff gives out/c.tar.wav, and d gains .wav.
    ASSERT_FALSE (parse ("--set drive=5 a.wav sub/b.flac -o out c.tar.aiff d", o).failed());
    EXPECT_TRUE (o.isBatch() && o.rendersAudio());
    EXPECT_EQ (o.batchInputs, juce::StringArray ({ "a.wav", "sub/b.flac", "c.tar.aiff", "d" }));
    EXPECT_EQ (o.batchOutputs, juce::StringArray ({ "out/a.wav", "out/b.wav", "out/c.tar.wav", "out/d.wav" }));

    // Each file gets exactly the options of a run of its own.
    const auto second = o.forFile (1);
    EXPECT_EQ (second.inputPath, "sub/b.flac");
    EXPECT_EQ (second.outputPath, "out/b.wav");
    EXPECT_FALSE (second.isBatch());
    ASSERT_EQ (second.settings.size(), 1u);

    RenderOptions saves;
    EXPECT_FALSE (parse ("--save-preset p.pmpreset --output-dir=out/ a.wav", saves).failed()); // one input may save
    EXPECT_EQ (saves.batchOutputs, juce::StringArray ({ "out/a.wav" }));

    struct Case
    {
        const char* line;
        const char* fragment;
    };
    // Dropping folder and extension can bring two inputs to one output: a.wav and sub/a.flac both
    // become out/a.wav. Such a batch is refused whole, while the same input given twice gets a
    // message of its own. Three names without -o are answered with the batch form.
    const Case bad[] = {
        { "-o out", "needs INPUT files" },
        { "a.wav -o", "-o needs a value" },
        { "a.wav sub/a.flac -o out", "'a.wav' and 'sub/a.flac' would both be written as 'out/a.wav'" },
        { "Kick.wav kick.aiff -o out", "would both be written" }, // one file where case does not count
        { "a.wav a.wav -o out", "'a.wav' is given twice" },
        { "--save-state s.state -o out a.wav b.wav", "--save-state takes a single INPUT" },
        { "--save-preset p.pmpreset -o out a.wav b.wav", "--save-preset takes a single INPUT" },
        { "a.wav b.wav c.wav", "INPUT... -o DIR" },
    };

    for (const auto& c : bad)
    {
        RenderOptions refused;
        const auto r = parse (c.line, refused);
        EXPECT_EQ (r.exitCode, 2) << c.line;
        EXPECT_TRUE (r.message.contains (c.fragment)) << c.line << ": " << r.message;
    }
}
