/*
 * Turns the command line into a SnapshotOptions in one pass from left to right, and holds the help
 * text. Each option's value is checked as it is met and the first bad one ends the parse with a
 * usage error; plain arguments are only collected, then judged after the loop, when it is known
 * whether help or the version was asked for. The window names serve both the check of --show and
 * its error message, while the help text repeats names, limits and defaults by hand, so a new
 * option or window has to be added there too.
 */
#include "SnapshotOptions.h"

juce::String getSnapshotUsage()
{
    return "Usage:\n"
           "  grolt-snapshot [options] OUTPUT.png\n"
           "  grolt-snapshot --help | --version\n"
           "\n"
           "Draws Grolt's editor, without showing a window, into a PNG picture.\n"
           "\n"
           "Options:\n"
           "  --set ID=VALUE        plain value in the parameter's own unit, as grolt-render takes it\n"
           "  --preset FILE         load the \"PARAMS\" element of a preset file before any --set\n"
           "  --state FILE          restore a saved host state (binary) before the preset and --set\n"
           "  --size WxH            the editor's size (default: the size it opens at, 750x316);\n"
           "                        kept within its limits and its 2.37 ratio\n"
           "  --scale N             pixels per editor pixel, 1 to 4 (default 1; 2 for a 2x display)\n"
           "  --show NAME           draw the editor with one of its windows or menus open:\n"
           "                        browser, save, freezer, about, prefs, tips, midi-browser,\n"
           "                        midi-save, change-log (the release notes of an example\n"
           "                        update), presets-menu, clipboard-menu, midi-menu or\n"
           "                        midi-learn (the drive knob's learn panel, with controller 74\n"
           "                        assigned) or period-grid (the LFO's grid of synced periods,\n"
           "                        the LFO switched to sync)\n"
           "  --language CODE       the interface language: en, fr, es or pt (default: the\n"
           "                        system's, from LANGUAGE, LC_ALL, LC_MESSAGES or LANG)\n"
           "  --force               overwrite an existing OUTPUT\n"
           "\n"
           "The windows list the preset banks where the plugin finds them: the user's under\n"
           "$XDG_CONFIG_HOME/Pelmor/Grolt (default ~/.config), the factory and designers banks\n"
           "under $MIRVAK_COMMON_DATA_DIR/Pelmor/Grolt. Point both variables at a prepared folder\n"
           "for a picture that does not depend on this machine (the bank folders are created\n"
           "there when missing). The user's settings are neither read nor written.\n"
           "\n"
           "Exit status: 0 on success, 1 when a file cannot be read or written, 2 for usage errors.\n";
}

juce::StringArray getSnapshotWindowNames()
{
    return { "browser",   "save",       "freezer",      "about",          "prefs",     "tips",      "midi-browser",
             "midi-save", "change-log", "presets-menu", "clipboard-menu", "midi-menu", "midi-learn",
             "period-grid" };
}

// Writes into options as it goes, so after an error it holds whatever was parsed before the bad
// argument; use it only when the result is ok.
CliResult parseSnapshotOptions (const juce::StringArray& args, SnapshotOptions& options)
{
    juce::StringArray positional;

    // An index rather than a range loop, since takeValue() moves i past the word it consumes.
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // A single dash does not make an option: "-f" counts as a file name, while a bare "--"
        // ends up as an unknown option.
        if (! arg.startsWith ("--"))
        {
            if (arg.trim().isEmpty())
                return CliResult::usage ("an empty file name was given");

            positional.add (arg);
            continue;
        }

        juce::String name = arg, value;
        bool hasInlineValue = false;

        // Only the first '=' splits, so "--set=drive=3" gives the name "--set" and the value
        // "drive=3".
        if (arg.containsChar ('='))
        {
            name = arg.upToFirstOccurrenceOf ("=", false, false);
            value = arg.fromFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        // Succeeds with an inline value even when it is empty ("--size="), so callers that need
        // text test for that themselves. Otherwise it takes the next argument as the value, and
        // the loop will not see that word again as OUTPUT.
        auto takeValue = [&]() -> bool
        {
            if (hasInlineValue)
                return true;

            if (i + 1 >= args.size())
                return false;

            value = args[++i];
            return true;
        };

        auto missing = [&] { return CliResult::usage ("option " + name + " needs a value"); };

        if (name == "--help")
            options.help = true;
        else if (name == "--version")
            options.version = true;
        else if (name == "--force")
            options.force = true;
        else if (name == "--set")
        {
            if (! takeValue())
                return missing();

            // The ID must not be empty but the value may be: "drive=" passes, "=3" does not.
            // Whether the parameter exists is not checked here.
            if (! value.containsChar ('=') || value.startsWithChar ('='))
                return CliResult::usage ("--set expects ID=VALUE, got '" + value + "'");

            // Repeated --set options are all kept, in the order given.
            options.settings.settings.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                                    value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (name == "--preset" || name == "--state")
        {
            // takeValue() has to come first, as it fills the value that isEmpty() then looks at.
            // When an option is repeated, the last path wins.
            if (! takeValue() || value.isEmpty())
                return missing();

            (name == "--preset" ? options.settings.presetPath : options.settings.statePath) = value;
        }
        else if (name == "--size")
        {
            if (! takeValue())
                return missing();

            double w = 0, h = 0;
            // The separator is matched in either case, so "750X316" also gives 750 and 316.
            const auto wText = value.upToFirstOccurrenceOf ("x", false, true);
            const auto hText = value.fromFirstOccurrenceOf ("x", false, true);

            // Without an "x" the first half would be the whole text, hence the separate test. The
            // lower bound of 1 keeps 0 free to mean the editor's own size, and the range is
            // checked before the casts to int below.
            if (! value.containsIgnoreCase ("x") || ! parseStrictNumber (wText, w) || ! parseStrictNumber (hText, h) ||
                w != std::floor (w) || h != std::floor (h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return CliResult::usage ("--size must look like 750x316, got '" + value + "'");

            options.width = (int) w;
            options.height = (int) h;
        }
        else if (name == "--show")
        {
            if (! takeValue() || value.isEmpty())
                return missing();

            if (! getSnapshotWindowNames().contains (value))
                return CliResult::usage ("--show must be one of " + getSnapshotWindowNames().joinIntoString (", ") +
                                         ", got '" + value + "'");

            options.show = value;
        }
        else if (name == "--language")
        {
            if (! takeValue() || value.isEmpty())
                return missing();

            // The match is exact: "FR" or "fr_CA" is refused.
            if (! juce::StringArray { "en", "fr", "es", "pt" }.contains (value))
                return CliResult::usage ("--language must be one of en, fr, es, pt, got '" + value + "'");

            options.language = value;
        }
        else if (name == "--scale")
        {
            if (! takeValue())
                return missing();

            double s = 0;

            // Fractions are accepted, such as 1.5.
            if (! parseStrictNumber (value, s) || s < 1.0 || s > 4.0)
                return CliResult::usage ("--scale must be a number from 1 to 4, got '" + value + "'");

            options.scale = (float) s;
        }
        else
        {
            return CliResult::usage ("unknown option " + name + " (see --help)");
        }
    }

    // Comes before the OUTPUT checks so that "--help" works alone; a bad option anywhere on the
    // line has already returned its error by now.
    if (options.help || options.version)
        return CliResult::ok();

    if (positional.size() != 1)
        return CliResult::usage (positional.isEmpty() ? "expected the OUTPUT picture (see --help)"
                                                      : "too many arguments: expected OUTPUT only");

    options.outputPath = positional[0];

    // Only the name is tested, in either case (".PNG" passes); an existing file and --force are
    // left to the caller.
    if (! options.outputPath.endsWithIgnoreCase (".png"))
        return CliResult::usage ("OUTPUT must be a .png file, got '" + options.outputPath + "'");

    return CliResult::ok();
}
