// The interface language: the stored choice, the system's from the locale variables, and the
// tables JUCE's translation then uses.

#include "framework/services/LocalisedStringsManager.h"
#include "framework/state/GlobalSettings.h"
#include "support/ScopedLanguage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace mirvak;

namespace
{
    // The settings file lives inside the caller's folder, so the TempFolder has to outlive the
    // returned object. A new folder starts without a stored language.
    std::unique_ptr<GlobalSettings> openSettings (const TempFolder& tmp)
    {
        return std::make_unique<GlobalSettings> (tmp.file ("Grolt.settings"),
                                                 GlobalSettings::makeOptions ("Pelmor", "Grolt"));
    }
} // namespace

TEST (LocalisedStringsManager, ChoosesTheStoredLanguageElseTheSystemsAndStoresIt)
{
    struct Case
    {
        // The first three fields are the inputs: the stored setting and the two values given to
        // ScopedLanguage. The expected code must be both returned and written back.
        const char *stored, *lang, *languageList, *expected, *yes;
    };

    // "Yes" shows the table in use.
    const Case cases[] = {
        { "", "fr_FR.UTF-8", "", "fr", "Oui" },     // no choice yet: the system's
        { "de", "de_DE.UTF-8", "", "en", "Yes" },   // an unknown choice and an unknown system language
        { "es", "en_US.UTF-8", "", "es", "Si" },    // the stored choice wins
        { "", "pt_BR.UTF-8", "", "pt", "Sim" },     // Brazilian Portuguese
        { "", "C", "", "en", "Yes" },               // the C locale is English
        { "", "C", "fr", "en", "Yes" },             // ...and turns the LANGUAGE list off
        { "", "en_GB.UTF-8", "es:en", "es", "Si" }, // the LANGUAGE list comes first otherwise
        { "", "", "", "en", "Yes" },                // nothing set at all
        { "FR", "fr_CA.UTF-8", "", "fr", "Oui" },   // codes compare exactly; the system decides
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.stored) + " / " + c.lang + " / " + c.languageList);
        // Locale and stored value must be in place before the manager is built, because its
        // constructor makes the choice.
        ScopedLanguage locale (c.lang, c.languageList);
        TempFolder tmp;
        auto settings = openSettings (tmp);
        settings->setValue ("language", c.stored);

        LocalisedStringsManager manager (settings.get());

        EXPECT_EQ (manager.getLanguage(), c.expected);
        // A rejected choice is overwritten: with "de" stored on a German system, neither is
        // supported, so "en" replaces it.
        EXPECT_EQ (settings->getValue ("language"), c.expected);
        EXPECT_EQ (TRANS ("Yes"), juce::String (c.yes));
    }
}

TEST (LocalisedStringsManager, AnUnknownCodeChangesNothing)
{
    ScopedLanguage locale ("fr_FR.UTF-8");
    TempFolder tmp;
    auto settings = openSettings (tmp);
    LocalisedStringsManager manager (settings.get());

    // Starting from French, these cover an unsupported code, an empty one, wrong case, a longer
    // word and a mere prefix; only a whole, exact code may match.
    for (auto* code : { "de", "", "FR", "english", "e" })
    {
        EXPECT_FALSE (manager.setLanguage (code)) << code;
        EXPECT_EQ (manager.getLanguage(), "fr");
        EXPECT_EQ (settings->getValue ("language"), "fr");
        // Looks at the translation itself, since JUCE's current table is shared by the whole
        // process and could change even if the manager's code did not.
        EXPECT_EQ (TRANS ("About"), "A propos");
    }

    EXPECT_TRUE (manager.setLanguage ("es"));
    EXPECT_EQ (TRANS ("About"), "Acerca de");
    EXPECT_EQ (settings->getValue ("language"), "es");
}

TEST (LocalisedStringsManager, WorksWithoutASettingsObject)
{
    ScopedLanguage locale ("pt_PT.UTF-8");
    // With null settings there is no stored choice to read and nowhere to save one, so the system
    // language decides.
    LocalisedStringsManager manager (nullptr);
    EXPECT_EQ (manager.getLanguage(), "pt");
    EXPECT_EQ (TRANS ("About"), "Sobre");
}

TEST (LocalisedStringsManager, SystemLanguageAndCodeNormalisation)
{
    struct Case
    {
        const char *lang, *system, *normalised;
    };

    // The system language keeps its region and may be unsupported; only normalising reduces it.
    // "pt_BR.UTF-8@latin" becomes "pt-BR" and then "pt", while "de-AT" is cut to "de" and falls
    // back to "en".
    for (const auto& c :
         { Case { "fr_FR.UTF-8", "fr-FR", "fr" }, Case { "pt_BR.UTF-8@latin", "pt-BR", "pt" },
           Case { "es", "es", "es" }, Case { "POSIX", "en", "en" }, Case { "de_AT.ISO-8859-1", "de-AT", "en" } })
    {
        ScopedLanguage locale (c.lang);
        const auto system = LocalisedStringsManager::getSystemLanguage();
        EXPECT_EQ (system, c.system) << c.lang;
        EXPECT_EQ (LocalisedStringsManager::normaliseLanguageCode (system.upToFirstOccurrenceOf ("-", false, false)), c.normalised)
            << c.lang;
    }

    struct Code
    {
        const char *in, *out;
    };

    // Three-letter codes map to their two-letter forms. Case matters, so "Fr" falls back to "en".
    for (const auto& c : { Code { "eng", "en" }, Code { "fre", "fr" }, Code { "spa", "es" }, Code { "por", "pt" },
                           Code { "Fr", "en" }, Code { "de", "en" }, Code { "", "en" } })
        EXPECT_EQ (LocalisedStringsManager::normaliseLanguageCode (c.in), c.out) << c.in;
}

TEST (LocalisedStringsManager, APluginTableWinsOverTheFrameworksForTheSameText)
{
    struct WithPluginTable : LocalisedStringsManager
    {
        // Chooses again here because a virtual call made during the base constructor can't reach
        // this class's override; without it the plugin's entries would not be merged.
        explicit WithPluginTable (GlobalSettings* s) : LocalisedStringsManager (s) { chooseLanguage(); }

        // Merges on top of the framework's table: a repeated text such as "About" takes the
        // plugin's wording, and a new one is added.
        void addPluginTranslations (const juce::String& code) override
        {
            if (code == "fr")
                mergeIntoCurrentMappings ("language: [french]\ncountries: [fr]\n\"About\" = \"A propos du plugin\"\n"
                                          "\"Drive only\" = \"Drive seul\"\n");
        }
    };

    ScopedLanguage locale ("fr_FR.UTF-8");
    WithPluginTable manager (nullptr);
    EXPECT_EQ (TRANS ("About"), "A propos du plugin");
    EXPECT_EQ (TRANS ("Drive only"), "Drive seul");
    EXPECT_EQ (TRANS ("Yes"), "Oui"); // the framework's other entries stay
}
