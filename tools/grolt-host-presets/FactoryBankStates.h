#pragma once

#include "framework/processor/PluginProcessor.h"

#include <functional>
#include <memory>
#include <vector>

/** The factory bank as host presets: every preset of a bank folder loaded, as the presets
    browser loads it, into a fresh processor, and that processor's preset chunk (the parameter
    values and the current preset, in the form a host restores a plugin; restored, it leaves MIDI,
    the freezer and the preferences of the instance as they are). Each chunk names its preset
    where the bank is installed, so the plugin that restores it shows that preset as its current
    one.

    The processors run with their common and user folders in a private temporary folder (through
    $MIRVAK_COMMON_DATA_DIR, $XDG_CONFIG_HOME and $XDG_DATA_HOME, which stay so for the rest of
    the tool's run): the bank is copied there as their factory bank, and nothing of the user's or
    of the system's is read or created.
*/
class FactoryBankStates
{
public:
    struct Preset
    {
        juce::String bank;         // the folder inside the bank ("Drive and Saturation"); empty at its top
        juce::String name;         // the file name without its extension
        juce::String relativePath; // inside the bank, '/' between folders
        juce::MemoryBlock state;   // the processor's preset chunk (getPresetChunk)
        std::vector<float> values; // the host parameters after the load, normalised, in the host's order

        /** "Bank - Name", as host menus show it; the name alone at the bank's top. */
        juce::String getLabel() const;
    };

    using ProcessorFactory = std::function<std::unique_ptr<mirvak::PluginProcessor>()>;

    /** Loads every preset of sourceBank; the states name them inside installedBank. Fails (with
        a message) when the bank holds no preset, or one does not load. In the bank's order: by
        bank folder, then by name, as the browser lists them. defaults gets the preset chunk of a
        new instance that has no default preset of the user's: every parameter at its default
        ("Default", at the bank's top, no preset file). inspect, when given, is shown that new
        instance while the private folders exist; its failure is collect's. */
    static juce::Result collect (const ProcessorFactory& createProcessor, const juce::File& sourceBank,
                                 const juce::File& installedBank, std::vector<Preset>& result, Preset& defaults,
                                 const std::function<juce::Result (const mirvak::PluginProcessor&)>& inspect = {});
};
