/*
 * Merges the plugin's own translation table for a language code over the mappings in force, once
 * at construction and whenever the base asks for it.
 */
#include "GroltLocalisedStringsManager.h"

#include <GroltTranslations.h>

GroltLocalisedStringsManager::GroltLocalisedStringsManager (mirvak::GlobalSettings* settingsToUse)
    : mirvak::LocalisedStringsManager (settingsToUse)
{
    // The base chose while this override did not exist yet.
    chooseLanguage();
}

void GroltLocalisedStringsManager::addPluginTranslations (const juce::String& code)
{
    const auto table = getPluginTable (code);

    // An empty table means an unknown code; the current mappings then stay as they are.
    if (table.isNotEmpty())
        mergeIntoCurrentMappings (table);
}

juce::String GroltLocalisedStringsManager::getPluginTable (const juce::String& code)
{
    return findTable (GroltTranslations::getNamedResource, "plugin", code);
}
