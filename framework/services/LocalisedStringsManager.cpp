/*
 * Turns a stored or system language code into the translation mappings JUCE uses for the whole
 * process. Construction runs the choice, which ends in setLanguage: that installs the framework's
 * table, records the code, then lets a derived class merge its own table on top. The table text
 * comes from compiled-in resources looked up by name.
 */
#include "LocalisedStringsManager.h"

#include "../state/GlobalSettings.h"

#include <MirvakTranslations.h>

namespace mirvak
{

namespace
{
    bool isSupported (const juce::String& code)
    {
        return LocalisedStringsManager::getSupportedLanguages().contains (code);
    }

    // "pt_BR.UTF-8@euro" -> "pt-BR"; "fr" -> "fr".
    juce::String localeToLanguageTag (juce::String locale)
    {
        locale = locale.upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false).trim();
        return locale.replaceCharacter ('_', '-');
    }
} // namespace

LocalisedStringsManager::LocalisedStringsManager (GlobalSettings* settingsToUse) : settings (settingsToUse)
{
    // While this constructor runs, virtual calls reach only this class's empty
    // addPluginTranslations, so a derived override takes no part yet.
    chooseLanguage();
}

void LocalisedStringsManager::chooseLanguage()
{
    const auto stored = settings != nullptr ? settings->getLanguage() : juce::String();

    if (stored.isNotEmpty() && setLanguage (stored))
        return;

    // Only the part before the hyphen counts: "pt-BR" becomes "pt", while "de-DE" becomes "de" and
    // then "en". The normalised code is one of the supported four, so this call succeeds.
    setLanguage (normaliseLanguageCode (getSystemLanguage().upToFirstOccurrenceOf ("-", false, false)));
}

bool LocalisedStringsManager::setLanguage (const juce::String& code)
{
    if (! isSupported (code))
    {
        addPluginTranslations (code);
        return false;
    }

    language = code;
    // JUCE takes ownership of the new object and drops the previous mappings whole. Plugin entries
    // must therefore be merged after this line, or they would be lost.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (getFrameworkTable (code), false));

    // A choice taken from the system is stored as well, so the next chooseLanguage finds it here
    // first.
    if (settings != nullptr)
        settings->setLanguage (code);

    addPluginTranslations (code);
    return true;
}

void LocalisedStringsManager::addPluginTranslations (const juce::String&)
{
}

juce::String LocalisedStringsManager::getSystemLanguage()
{
    auto variable = [] (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}).trim(); };

#if JUCE_WINDOWS
    // Windows names the user's interface language itself, as a tag such as "fr-FR". The POSIX
    // variables count only where a shell of that kind (MSYS, Cygwin, Wine) has set them.
    const auto anySet = [&]
    {
        for (auto* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
            if (variable (name).isNotEmpty())
                return true;
        return false;
    };

    if (! anySet())
    {
        const auto display = juce::SystemStats::getDisplayLanguage().trim();
        return display.isNotEmpty() ? display : juce::String ("en");
    }
#endif

    // POSIX order for messages; GNU's LANGUAGE list comes first, but a C locale turns it off.
    juce::String locale;

    // The first non-empty variable wins: with LC_ALL unset and LANG "fr_FR.UTF-8", the tag below
    // is "fr-FR".
    for (auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if ((locale = variable (name)).isNotEmpty())
            break;

    const auto tag = localeToLanguageTag (locale);

    // The encoding suffix is already cut off, so "C.UTF-8" matches too.
    if (tag == "C" || tag == "POSIX")
        return "en";

    const auto list = variable ("LANGUAGE");

    // Only the first non-blank entry is used: "pt_BR:fr" gives "pt-BR".
    for (auto& item : juce::StringArray::fromTokens (list, ":", {}))
        if (item.trim().isNotEmpty())
            return localeToLanguageTag (item);

    return tag.isNotEmpty() ? tag : juce::String ("en");
}

juce::String LocalisedStringsManager::normaliseLanguageCode (const juce::String& code)
{
    if (code == "fr" || code == "fre")
        return "fr";
    if (code == "es" || code == "spa")
        return "es";
    if (code == "pt" || code == "por")
        return "pt";
    return "en";
}

juce::String LocalisedStringsManager::getFrameworkTable (const juce::String& code)
{
    return findTable (MirvakTranslations::getNamedResource, "framework", code);
}

juce::String LocalisedStringsManager::findTable (const char* (*getNamedResource) (const char*, int&),
                                                 const juce::String& prefix, const juce::String& code)
{
    if (! isSupported (code))
        return {};

    int size = 0;
    const auto name = prefix + "_" + code + "_txt";

    // For "framework" and "fr" the name is "framework_fr_txt"; the lookup fills in size, which
    // bounds the conversion.
    if (auto* data = getNamedResource (name.toRawUTF8(), size))
        return juce::String::fromUTF8 (data, size);

    return {};
}

void LocalisedStringsManager::mergeIntoCurrentMappings (const juce::String& tableText)
{
    const juce::LocalisedStrings table (tableText, false);

    if (auto* current = juce::LocalisedStrings::getCurrentMappings())
    {
        // The merge works on a copy, because setCurrentMappings deletes the object it replaces.
        auto merged = std::make_unique<juce::LocalisedStrings> (*current);
        merged->addStrings (table);
        juce::LocalisedStrings::setCurrentMappings (merged.release());
    }
    else
    {
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (table));
    }
}

} // namespace mirvak
