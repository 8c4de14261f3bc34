#pragma once

#include "FactoryBankStates.h"

/** Writes the factory bank as VST3 preset files (".vstpreset"), which VST3 hosts list from the
    preset folders of the format ($HOME/.vst3/presets/<vendor>/<plugin>/, /usr/share/vst3/presets/
    ... on Linux). One file per preset, named after its label, straight in the given folder: hosts
    differ in whether they look into folders below it.

    A file holds the header (the format's tag, version 1, the plugin component's class id as 32
    hexadecimal digits and where the chunk list starts), the component's state as JUCE's VST3
    wrapper takes it in setState (the plugin's own chunk, which it hands to setStateInformation),
    and the chunk list naming that one "Comp" chunk; all numbers little-endian. Each file is
    written beside its target and renamed over it; other files in the folder are left alone.
*/
class Vst3PresetWriter
{
public:
    static juce::Result write (const juce::File& folder, const std::vector<FactoryBankStates::Preset>& presets);

    /** The file name of a preset: its label made a legal file name, with the extension. */
    static juce::String fileNameFor (const FactoryBankStates::Preset& preset);

    /** The bytes of a preset file holding a component state. */
    static juce::MemoryBlock makePresetFile (const juce::MemoryBlock& componentState);

    /** The class id of the plugin's VST3 component, as JUCE's wrapper declares it. */
    static juce::String componentClassId();
};
