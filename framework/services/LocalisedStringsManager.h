#pragma once

#include <juce_core/juce_core.h>

namespace mirvak
{

class GlobalSettings;

/** Chooses the interface language (English, French, Spanish or Brazilian Portuguese), installs
    the framework's translation table for it as JUCE's current mappings, so that every TRANS text
    shows in that language, and remembers the choice in the settings file.

    The language comes from the settings ("language") or, when there is none or it is not one of
    the four, from the system's: on Linux the locale variables, read without touching the process
    locale (a plugin must never call setlocale inside its host). A plugin derives from this class
    to merge its own table over the framework's; the mappings are global to the process, so the
    last instance that chose a language decides for all.

    Message thread only (JUCE guards the mappings with its own lock).
*/
class LocalisedStringsManager
{
public:
    /** Chooses the language at once; settings may be null (the system language decides and
        nothing is stored). */
    explicit LocalisedStringsManager (GlobalSettings* settings);
    virtual ~LocalisedStringsManager() = default;

    /** The choice made at construction: the stored language, else the system's. A derived class
        runs it again once its addPluginTranslations override is in place. */
    void chooseLanguage();

    /** Installs the tables of "en", "fr", "es" or "pt", stores the code in the settings and
        returns true; any other code changes nothing and returns false. */
    bool setLanguage (const juce::String& code);

    /** The current code; empty before the first successful choice. */
    juce::String getLanguage() const { return language; }

    /** Adds the plugin's table for a code on top of the framework's mappings; nothing here. */
    virtual void addPluginTranslations (const juce::String& code);

    /** The four codes, in the order the interface lists them. */
    static juce::StringArray getSupportedLanguages() { return { "en", "es", "fr", "pt" }; }

    /** The system's interface language as language-COUNTRY ("fr-FR", "pt-BR", "en" ...), from
        LANGUAGE, LC_ALL, LC_MESSAGES and LANG; "C" and "POSIX" read as English. On Windows, the
        user's display language as the system names it, unless one of those variables is set. */
    static juce::String getSystemLanguage();

    /** "en"/"eng", "fr"/"fre", "es"/"spa", "pt"/"por" give the two-letter code; anything else "en". */
    static juce::String normaliseLanguageCode (const juce::String& code);

    /** The framework's table text for a code; empty for an unknown code. */
    static juce::String getFrameworkTable (const juce::String& code);

protected:
    /** The text of the table resource "<prefix>_<code>_txt" from a binary-data lookup function;
        empty for an unknown code. */
    static juce::String findTable (const char* (*getNamedResource) (const char*, int&), const juce::String& prefix,
                                   const juce::String& code);

    /** Merges a table over JUCE's current mappings: its entries win. */
    static void mergeIntoCurrentMappings (const juce::String& tableText);

private:
    GlobalSettings* settings;
    juce::String language;

    JUCE_DECLARE_NON_COPYABLE (LocalisedStringsManager)
};

} // namespace mirvak
