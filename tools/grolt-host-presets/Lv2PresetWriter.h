#pragma once

#include "FactoryBankStates.h"

/** Writes the factory bank into a built LV2 bundle as LV2 presets, which hosts list in their
    preset menus: one Turtle file per preset in the bundle's "presets" folder (a pset:Preset with
    its label, its bank, the values of the parameter ports and the plugin's state under the key
    JUCE's LV2 wrapper restores it from), and the presets listed in manifest.ttl, which is where
    hosts find them. The port values are what hosts show after choosing a preset (they cannot ask
    the plugin); the state is what the plugin applies.

    The plugin's one program, "Default", which JUCE lists in the manifest as a program number
    that selects nothing, becomes a preset like the others (under the same URI, which hosts'
    sessions may name) holding the defaults. Every preset names its bank (pset:bank, a pset:Bank
    with the folder's name as its label), and the manifest lists them in the bank's order.

    JUCE's build step writes manifest.ttl afresh whenever the plugin is linked; the presets go in
    a section of their own at its end, which a later run replaces, so the bundle lists the bank
    as it is now however often it runs. The "presets" folder belongs to this writer and is
    rewritten whole. Every file is written beside its target and renamed over it.
*/
class Lv2PresetWriter
{
public:
    /** The line that opens the presets' section of manifest.ttl. */
    static constexpr const char* sectionMarker = "# Factory presets, one file each in presets/ (rewritten by grolt-host-presets)";

    /** portSymbols: the symbols of the parameter ports, in the order of each preset's values. */
    static juce::Result write (const juce::File& bundle, const juce::String& pluginUri,
                               const std::vector<FactoryBankStates::Preset>& presets,
                               const FactoryBankStates::Preset& defaults, const juce::StringArray& portSymbols);

    /** A path of lower-case letters, digits and dashes for a preset's URI and file (the bank
        then the name, '/' between them). */
    static juce::String slugFor (const FactoryBankStates::Preset& preset);

    /** Text as a Turtle string literal, quotes included. */
    static juce::String quoted (const juce::String& text);
};
