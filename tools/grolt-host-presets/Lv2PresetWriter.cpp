#include "Lv2PresetWriter.h"

#include "Lv2PortsWriter.h"

#include <set>
#include <string>

namespace
{
    const char* const prefixes = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                 "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                                 "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                 "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";

    juce::String slugPart (const juce::String& text)
    {
        juce::String slug;
        bool dash = false;

        for (auto c : text.toLowerCase())
        {
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            {
                if (dash && slug.isNotEmpty())
                    slug << '-';

                slug << juce::String::charToString (c);
                dash = false;
            }
            else
            {
                dash = true;
            }
        }

        return slug;
    }

    /** The manifest without the presets JUCE writes for its program numbers ("<uri:presetN>",
        ending "] ."), whose state selects nothing in our plugin. */
    juce::String withoutJucePrograms (juce::String manifest, const juce::String& pluginUri)
    {
        const auto opening = "<" + pluginUri + ":preset";

        for (int start = manifest.indexOf (opening); start >= 0; start = manifest.indexOf (start + 1, opening))
        {
            const int end = manifest.indexOf (start, "] .\n");

            if (end < 0)
                break;

            if (juce::CharacterFunctions::isDigit (manifest[start + opening.length()]))
            {
                manifest = manifest.substring (0, start) + manifest.substring (end + 4).trimStart();
                --start;
            }
        }

        return manifest;
    }

    bool writeFile (const juce::File& target, const juce::String& text)
    {
        juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
        return temp.getFile().replaceWithText (text, false, false, "\n") && temp.overwriteTargetFileWithTemporary();
    }
}

juce::String Lv2PresetWriter::slugFor (const FactoryBankStates::Preset& preset)
{
    juce::StringArray parts;

    for (const auto& folder : juce::StringArray::fromTokens (preset.bank, "/", {}))
        if (const auto part = slugPart (folder); part.isNotEmpty())
            parts.add (part);

    const auto name = slugPart (preset.name);
    parts.add (name.isNotEmpty() ? name : "preset");
    return parts.joinIntoString ("/");
}

juce::String Lv2PresetWriter::quoted (const juce::String& text)
{
    juce::String result ("\"");

    for (auto c : text)
    {
        switch (c)
        {
            // clang-format off
            case '\\': result << "\\\\"; break;
            case '"':  result << "\\\""; break;
            case '\n': result << "\\n"; break;
            case '\r': result << "\\r"; break;
            case '\t': result << "\\t"; break;
            default:   result << juce::String::charToString (c); break;
            // clang-format on
        }
    }

    return result + "\"";
}

juce::Result Lv2PresetWriter::write (const juce::File& bundle, const juce::String& pluginUri,
                                     const std::vector<FactoryBankStates::Preset>& presets,
                                     const FactoryBankStates::Preset& defaults, const juce::StringArray& portSymbols)
{
    const auto manifestFile = bundle.getChildFile ("manifest.ttl");

    if (! manifestFile.existsAsFile())
        return juce::Result::fail ("no manifest.ttl in '" + bundle.getFullPathName() + "': build the LV2 plugin first");

    // The key of JUCE's LV2 wrapper for the state it gives to setStateInformation, base64 in
    // JUCE's own form (juce_LV2_Client.cpp, JucePluginLV2UriState).
    const auto stateKey = pluginUri + ":StateString";

    const auto folder = bundle.getChildFile ("presets");

    if (! folder.deleteRecursively() || ! folder.createDirectory())
        return juce::Result::fail ("cannot make '" + folder.getFullPathName() + "'");

    juce::String section;
    section << sectionMarker << "\n" << prefixes;
    std::set<juce::String> used, banks;

    // Hosts that keep the manifest's order see Default first, then the bank in its order.
    std::vector<const FactoryBankStates::Preset*> all { &defaults };

    for (const auto& preset : presets)
        all.push_back (&preset);

    for (const auto* preset : all)
    {
        const bool isDefault = preset == &defaults;

        // Two names that differ only in punctuation would share a slug: number the later ones.
        auto slug = isDefault ? juce::String ("default") : slugFor (*preset);

        for (int n = 2; used.count (slug) != 0; ++n)
            slug = slugFor (*preset) + "-" + juce::String (n);

        used.insert (slug);

        // Default keeps the URI of JUCE's program preset, which hosts' sessions may name.
        const auto uri = "<" + pluginUri + (isDefault ? ":preset1" : ":preset/" + slug) + ">";
        const auto label = quoted (isDefault ? preset->name : preset->getLabel());
        const auto file = folder.getChildFile (slug + ".ttl");

        if (! file.getParentDirectory().createDirectory())
            return juce::Result::fail ("cannot make '" + file.getParentDirectory().getFullPathName() + "'");

        if (preset->values.size() != (size_t) portSymbols.size())
            return juce::Result::fail ("the preset '" + preset->getLabel() + "' has " + juce::String ((int) preset->values.size())
                                       + " values for " + juce::String (portSymbols.size()) + " ports");

        // What the preset is, said alike in its own file and in the manifest.
        auto description = uri + "\n\ta pset:Preset ;\n\tlv2:appliesTo <" + pluginUri + "> ;\n\trdfs:label " + label + " ;\n";

        if (preset->bank.isNotEmpty())
        {
            FactoryBankStates::Preset bankAsName;
            bankAsName.name = preset->bank;
            const auto bankUri = "<" + pluginUri + ":bank/" + slugFor (bankAsName) + ">";
            description << "\tpset:bank " << bankUri << " ;\n";

            if (banks.insert (bankUri).second)
                section << "\n" << bankUri << "\n\ta pset:Bank ;\n\trdfs:label " << quoted (preset->bank.replace ("/", " - ")) << " .\n";
        }

        juce::String text;
        text << prefixes << "\n" << description << "\tlv2:port ";

        for (int i = 0; i < portSymbols.size(); ++i)
            text << (i == 0 ? "[\n" : " , [\n") << "\t\tlv2:symbol " << quoted (portSymbols[i]) << " ;\n"
                 << "\t\tpset:value " << Lv2PortsWriter::decimal (preset->values[(size_t) i]) << "\n\t]";

        // The same values in the state, where the plugin learns that the host sets its ports to
        // them with the state (framework/processor/Lv2EntryPoints.cpp).
        juce::StringArray portValues;

        for (const auto value : preset->values)
            portValues.add (Lv2PortsWriter::decimal (value));

        text << " ;\n"
             << "\tstate:state [\n"
             << "\t\t<" << stateKey << "> " << quoted (preset->state.toBase64Encoding()) << " ;\n"
             << "\t\t<" << pluginUri << ":PortValues> " << quoted (portValues.joinIntoString (" ")) << "\n"
             << "\t] .\n";

        if (! writeFile (file, text))
            return juce::Result::fail ("cannot write '" + file.getFullPathName() + "'");

        section << "\n"
                << description
                << "\trdfs:seeAlso <presets/" << slug << ".ttl> .\n";
    }

    // JUCE's part of the manifest, without the section an earlier run added nor JUCE's program.
    auto manifest = manifestFile.loadFileAsString();
    const int start = manifest.indexOf (sectionMarker);

    if (start >= 0)
        manifest = manifest.substring (0, start);

    manifest = withoutJucePrograms (manifest, pluginUri).trimEnd() + "\n\n" + section;

    if (! writeFile (manifestFile, manifest))
        return juce::Result::fail ("cannot write '" + manifestFile.getFullPathName() + "'");

    return juce::Result::ok();
}
