// grolt-host-presets: the factory bank as the presets of the hosts' own preset menus, LV2 presets
// inside a built LV2 bundle and VST3 preset files, made from the bank's .pmpreset files by Grolt
// itself so that they always hold what Grolt's browser loads.
//
//   grolt-host-presets --bank DIR --installed-bank DIR [--lv2-bundle DIR] [--vst3-folder DIR]
//
// --bank is the bank to read (assets/presets/factory); --installed-bank is where the plugins that
// restore these presets find that bank (the states name their preset file there). Exit status 0
// on success, 1 when something cannot be read or written, 2 for usage errors.

#include "FactoryBankStates.h"
#include "Lv2PortsWriter.h"
#include "Lv2PresetWriter.h"
#include "Vst3PresetWriter.h"

#include "framework/base/XmlInput.h"
#include "plugin/GroltProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstring>

namespace
{
    int usage (const char* problem)
    {
        std::fprintf (stderr, "grolt-host-presets: %s\n", problem);
        std::fprintf (stderr,
                      "usage: grolt-host-presets --bank DIR --installed-bank DIR [--lv2-bundle DIR] [--vst3-folder DIR]\n");
        return 2;
    }

    int fail (const juce::String& message)
    {
        std::fprintf (stderr, "grolt-host-presets: %s\n", message.toRawUTF8());
        return 1;
    }
}

int main (int argc, char* argv[])
{
    juce::String bank, installedBank, lv2Bundle, vst3Folder;

    for (int i = 1; i < argc; ++i)
        if (! mirvak::XmlInput::isValidUtf8 (argv[i], std::strlen (argv[i])))
            return usage ("an argument is not valid UTF-8 text");

    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String::fromUTF8 (argv[i]);
        juce::String* value = nullptr;

        // clang-format off
        if      (arg == "--bank")           value = &bank;
        else if (arg == "--installed-bank") value = &installedBank;
        else if (arg == "--lv2-bundle")     value = &lv2Bundle;
        else if (arg == "--vst3-folder")    value = &vst3Folder;
        else return usage (("unknown argument '" + arg + "'").toRawUTF8());
        // clang-format on

        if (i + 1 >= argc)
            return usage (("'" + arg + "' needs a folder").toRawUTF8());

        *value = juce::String::fromUTF8 (argv[++i]);
    }

    if (bank.isEmpty() || installedBank.isEmpty())
        return usage ("--bank and --installed-bank are needed");

    if (! juce::File::isAbsolutePath (installedBank))
        return usage ("--installed-bank must be an absolute path");

    const auto cwd = juce::File::getCurrentWorkingDirectory();

    // The processor expects JUCE's message manager; no display is needed.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    std::vector<FactoryBankStates::Preset> presets;
    FactoryBankStates::Preset defaults;
    juce::StringArray portSymbols;

    // The parameter ports go into dsp.ttl first: the presets give their values.
    const auto collected = FactoryBankStates::collect (
        [] { return std::make_unique<GroltProcessor> (GroltProcessor::SettingsAccess::none); },
        cwd.getChildFile (bank), juce::File (installedBank), presets, defaults,
        [&] (const mirvak::PluginProcessor& processor)
        {
            for (auto* parameter : processor.getParameters())
                portSymbols.add (Lv2PortsWriter::getSymbol (*parameter));

            return lv2Bundle.isEmpty() ? juce::Result::ok()
                                       : Lv2PortsWriter::write (cwd.getChildFile (lv2Bundle), JucePlugin_LV2URI, processor);
        });

    if (collected.failed())
        return fail (collected.getErrorMessage());

    if (lv2Bundle.isNotEmpty())
        if (const auto r = Lv2PresetWriter::write (cwd.getChildFile (lv2Bundle), JucePlugin_LV2URI, presets, defaults, portSymbols);
            r.failed())
            return fail (r.getErrorMessage());

    if (vst3Folder.isNotEmpty())
        if (const auto r = Vst3PresetWriter::write (cwd.getChildFile (vst3Folder), presets); r.failed())
            return fail (r.getErrorMessage());

    return 0;
}
