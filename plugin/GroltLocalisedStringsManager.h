#pragma once

#include "framework/services/LocalisedStringsManager.h"

/** Grolt's interface language: the framework's tables with the plugin's own table (its
    tooltips) merged on top, so that a text present in both shows the plugin's translation. */
class GroltLocalisedStringsManager : public mirvak::LocalisedStringsManager
{
public:
    /** Chooses the language again once the plugin's table can be merged. */
    explicit GroltLocalisedStringsManager (mirvak::GlobalSettings* settings);

    void addPluginTranslations (const juce::String& code) override;

    /** The plugin's table text for a code; empty for an unknown code. */
    static juce::String getPluginTable (const juce::String& code);
};
