// The eight translation tables read from the source tree and parsed as JUCE parses them: each
// holds every text of its list, names its language, and the French, Spanish and Portuguese tables
// leave no text of the English one untranslated.

#ifndef GROLT_SOURCE_DIR
#define GROLT_SOURCE_DIR "/work/main"
#endif

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
    // Every text the framework table must translate, in table order (case variants are texts of their own).
    const char* const frameworkTexts[] = {
        "About",
        "about",
        "Yes",
        "yes",
        "No",
        "no",
        "OK",
        "ok",
        "ON",
        "On",
        "on",
        "OFF",
        "Off",
        "off",
        "Presets",
        "presets",
        "Name",
        "name",
        "Preferences",
        "preferences",
        "Version",
        "version",
        "Bank",
        "bank",
        "Factory",
        "factory",
        "User",
        "user",
        "Author",
        "author",
        "Description",
        "description",
        "Recent",
        "recent",
        "Favorite",
        "favorite",
        "Preset Name",
        "preset name",
        "New Bank",
        "new bank",
        "new bank name",
        "Last Loaded Preset",
        "Last loaded preset",
        "last loaded preset",
        "Filter",
        "filter",
        "New Folder",
        "new folder",
        "New Preset",
        "new preset",
        "sec",
        "Input",
        "input",
        "Inputs",
        "inputs",
        "Output",
        "output",
        "Outputs",
        "outputs",
        "Channel",
        "channel",
        "Channels",
        "channels",
        "All Channels",
        "Cut",
        "cut",
        "Copy",
        "copy",
        "Select All",
        "Select all",
        "select all",
        "Paste",
        "paste",
        "Close",
        "close",
        "Cancel",
        "cancel",
        "Browse",
        "browse",
        "Save",
        "save",
        "Save as",
        "save as",
        "Rename",
        "rename",
        "Delete",
        "delete",
        "Delete Preset",
        "Move to",
        "move to",
        "Remove",
        "remove",
        "Create",
        "create",
        "Create bank",
        "create bank",
        "Clear all",
        "clear all",
        "Replace",
        "replace",
        "Clear",
        "clear",
        "Save As Default",
        "Recall Default",
        "Stop Midi Learn",
        "Create new point",
        "Delete selected points",
        "Select all points",
        "Unselect all points",
        "Reveal in the explorer",
        "reveal in the explorer",
        "Reveal in the finder",
        "reveal in the finder",
        "Set as default Preset",
        "click to turn on midi learn",
        "Checked parameters will not get changed when loading presets",
        "Automatically check for new versions",
        "A new version is available",
        "proceed to download page",
        "General",
        "Freezer",
        "Copy to clipboard",
        "Paste from clipboard",
        "Update preset with current settings",
        "Save Preset",
        " - Save Preset",
        " - Save Curve",
        " - Presets Browser",
        "Freeze Parameters",
        " - Save MIDI Preset",
        " - MIDI Presets Browser",
        "MIDI Learn",
        "No presets bank selected!",
        "Please select an existing one if any, or create\na new one with the \"new bank\" button.",
        "This file already exists!",
        "A preset with this name already exists!",
        "Do you want to replace it?",
        "Visit our website for updates",
        "MIDI",
        "GUI",
        "language",
        "Language",
        "Hide TapTempo buttons",
        "Display sync delay times as:",
        "Ratios",
        "ratios",
        "Notes",
        "notes",
        "Default theme",
        "Current theme",
        "Dark",
        "dark",
        "Light",
        "light",
        "Tap Tempo",
        "Tap tempo",
        "tap tempo",
        "Show",
        "show",
        "Hide",
        "hide",
        "Disable MIDI",
        "disable MIDI",
        "Enable MIDI",
        "enable MIDI",
        "Bypass",
        "bypass",
        "left tap tempo",
        "right tap tempo",
        "Tips",
        "Stereo width",
        "Link dry and wet gains",
        "Low-cut frequency",
        "Hi-cut frequency",
        "Enable or disable the dry signal",
        "Amount of dry signal in the output mix",
        "Enable or disable the wet signal",
        "Amount of wet signal in the output mix",
        "Hide Tap Tempo buttons",
        "Synced times",
        "Right-click on the preset name to copy/paste the current state using the system clipboard",
        "The interface is fully resizable (drag the bottom-right corner)",
        "Double-click a knob to reset it to its default factory value",
        "If you need more precision while dragging a knob, press ctrl (win) or cmd (osx)",
        "If you want to lock a parameter so that it does not change when you load a preset, check it in the 'freezer' "
        "which is accessible through the 'presets' menu",
        "In the presets browser : right click on a preset to show a contextual menu with some options (rename, show, "
        "set as default...) renaming is only available for user's presets. Double-clicking on a user's preset name "
        "also turns on renaming. press enter to validate the new name or click anywhere to cancel."
    };

    // The effect's tooltips (main controls, modulation, filter) and its rows of the preferences.
    const char* const pluginTexts[] = { "Adjust the drive level",
                                        "Crush : bit depth reduction",
                                        "Downsample : sample rate reduction",
                                        "Adjust the modulation depth of the drive control",
                                        "Adjust the modulation depth of the crush control",
                                        "Adjust the modulation depth of the downsample control",
                                        "Adjust the modulation depth of the filter's frequency",
                                        "Adjust the modulation depth of the filter's resonance",
                                        "Adjust the modulation speed",
                                        "Adjust the modulation speed (drag the knob, or click to open a menu)",
                                        "Set the modulation speed to be independent of the host application tempo",
                                        "Synchronize the modulation speed to the host application tempo",
                                        "Set the filter type to low-pass",
                                        "Set the filter type to high-pass",
                                        "Bypass the filter",
                                        "Turn on the filter",
                                        "Adjust the filter's cutoff frequency",
                                        "Adjust the filter's resonance",
                                        "Quality",
                                        "Offline render",
                                        "Standard",
                                        "As live" };

    // Kind "plugin" and code "fr" give assets/translations/plugin_fr.txt below the source folder.
    // JUCE returns an empty string for a file it can't open, so a caller must check for that
    // before trusting what a parse shows.
    juce::String tableText (const juce::String& kind, const juce::String& code)
    {
        return juce::File (GROLT_SOURCE_DIR).getChildFile ("assets/translations/" + kind + "_" + code + ".txt").loadFileAsString();
    }

    // The false keeps keys case-sensitive. "About" and "about" are separate entries with their own
    // translations, and ignoring case would merge them.
    juce::LocalisedStrings parseTable (const juce::String& kind, const juce::String& code)
    {
        return juce::LocalisedStrings (tableText (kind, code), false);
    }

    /** Lines that look like entries: JUCE drops one whose translation is empty and keeps only the
        last of two with the same source text, so their count shows both faults. */
    int countEntryLines (const juce::String& text)
    {
        juce::StringArray lines;
        // Splits at real line breaks only, so an entry containing an escaped one still counts as a
        // single line.
        lines.addLines (text);
        int count = 0;

        // Trimming lets indented entries count too. The language and country header lines don't
        // begin with a quote and are left out.
        for (auto& line : lines)
            if (line.trim().startsWithChar ('"'))
                ++count;

        return count;
    }
}

// Goes through two kinds in four languages and checks each table in two directions: against the
// fixed list above, and against the keys of the English table of the same kind. The fixed list
// catches a text dropped from every language at once, which a comparison with English alone would
// not notice.
TEST (TranslationTables, EachTableHoldsItsListInItsLanguageWithoutGaps)
{
    struct Language
    {
        const char* code;
        const char* name;
    };
    // The square brackets belong to the names as the files write them, and JUCE hands them back
    // unchanged, so they are part of the comparison. The Portuguese name mentions Brazil although
    // its code is plain "pt".
    const Language languages[] = {
        { "en", "[english]" }, { "fr", "[french]" }, { "es", "[spanish]" }, { "pt", "[portuguese (br)]" }
    };

    struct Kind
    {
        const char* name;
        const char* const* texts;
        // The length travels beside the pointer, because an array passed as a pointer no longer
        // knows its size.
        size_t numTexts;
    };
    // std::size works here because both lists are still seen as arrays, so adding a text to a list
    // needs no change to a count.
    const Kind kinds[] = { { "framework", frameworkTexts, std::size (frameworkTexts) },
                           { "plugin", pluginTexts, std::size (pluginTexts) } };

    for (const auto& kind : kinds)
    {
        // Plain auto copies the mappings. A reference would dangle, since the parsed table is a
        // temporary that is gone at the end of this statement.
        const auto english = parseTable (kind.name, "en").getMappings();

        for (const auto& language : languages)
        {
            // Adds the table's name, such as "framework_fr", to any failure below, which otherwise
            // would not say which table it came from.
            SCOPED_TRACE (juce::String (kind.name) + "_" + language.code);
            const auto text = tableText (kind.name, language.code);
            // Stops the whole test at the first table that can't be read; going on would only
            // report every text as missing.
            ASSERT_TRUE (text.isNotEmpty());

            // Parsed from the text already loaded, since the raw lines are needed as well for the
            // count below.
            const juce::LocalisedStrings table (text, false);
            const auto& mappings = table.getMappings();
            EXPECT_EQ (table.getLanguageName(), language.name);
            // JUCE splits the countries line into tokens and keeps the brackets, so the French
            // table must give exactly one entry, "[fr]".
            EXPECT_EQ (table.getCountryCodes(), juce::StringArray (juce::String ("[") + language.code + "]"));
            // If a file had three entry lines and two shared a source text, the count would be 3
            // but the mappings 2, and the check would fail.
            EXPECT_EQ (countEntryLines (text), mappings.size());

            for (size_t i = 0; i < kind.numTexts; ++i)
                EXPECT_TRUE (mappings.containsKey (kind.texts[i])) << kind.texts[i];

            // Also covers English keys that the fixed list does not name. When the language is
            // English the table is compared with itself, so only the checks on the shown text
            // below can fail.
            for (auto& key : english.getAllKeys())
            {
                // A missing key is reported here and skipped, because looking it up would give an
                // empty string and set off misleading failures in the checks that follow.
                if (! mappings.containsKey (key))
                {
                    ADD_FAILURE() << "untranslated: " << key;
                    continue;
                }

                const auto shown = mappings[key];

                // The code appends to these titles and fills in the name.
                if (key.startsWith (" - "))
                {
                    // For " - Save Preset" the translation must keep the leading space, dash and
                    // space, or the title would run into the text it is joined to.
                    EXPECT_TRUE (shown.startsWith (" - ")) << shown;
                }

                // The placeholder has to survive translation letter for letter, as the search is
                // case-sensitive. No text in the fixed lists contains it, so this applies only to
                // further keys of the English table.
                if (key.contains ("PRESETNAME"))
                {
                    EXPECT_TRUE (shown.contains ("PRESETNAME")) << shown;
                }
            }
        }
    }
}

// The previous test asks only whether a text is present; this one checks the English wording. Each
// key must show itself, apart from the listed pairs, which must show exactly their second string.
TEST (TranslationTables, EnglishShowsEachTextAsWrittenExceptItsSpecialCases)
{
    // Each pair holds the source text and then what English shows for it. Spaces and line breaks
    // count: the clipboard entry ends in several spaces, and the bank message has a line break in
    // its source but a space in its translation.
    const juce::StringArray specialCases[] = {
        { "Delete Preset", "Delete" },
        { "Checked parameters will not get changed when loading presets",
          "Every checked parameter won't get changed when loading presets" },
        { "Copy to clipboard", "Copy to clipboard      " },
        { "Display sync delay times as:", "Synced times:" },
        { "Adjust the modulation depth of the crush control",
          "Adjust the depth of the modulation of the crush control" },
        { "Please select an existing one if any, or create\na new one with the \"new bank\" button.",
          "Please select an existing one if any, or create a new one with the \"new bank\" button." },
    };

    // The false makes keys case-sensitive again. StringPairArray ignores case by default, and then
    // "Yes" and "yes" would share one entry and one of them would fail the comparison with its
    // key.
    juce::StringPairArray english (false);
    english.addArray (parseTable ("framework", "en").getMappings());
    // Added second, so for a text found in both tables the plugin's wording would replace the
    // framework's.
    english.addArray (parseTable ("plugin", "en").getMappings());

    // Checks the exceptions by themselves, since the loop below passes over them. A missing key
    // yields the empty default and so fails against its expected text.
    for (const auto& special : specialCases)
        EXPECT_EQ (english.getValue (special[0], {}), special[1]) << special[0];

    for (auto& key : english.getAllKeys())
    {
        // Looks for the key among the source texts by exact comparison; reaching the end means the
        // key has no special wording.
        const auto* special = std::find_if (std::begin (specialCases), std::end (specialCases),
                                            [&key] (const juce::StringArray& s) { return s[0] == key; });

        if (special == std::end (specialCases))
        {
            // "About" must show "About", whereas "Delete Preset" never gets here because it is
            // listed as showing "Delete".
            EXPECT_EQ (english[key], key);
        }
    }
}
