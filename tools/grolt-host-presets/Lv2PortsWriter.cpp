#include "Lv2PortsWriter.h"

#include "Lv2PresetWriter.h"
#include "framework/processor/Lv2ParameterPorts.h"

#include <regex>
#include <string>

namespace
{
    bool isSymbol (const juce::String& text)
    {
        return std::regex_match (text.toStdString(), std::regex ("[A-Za-z_][A-Za-z0-9_]*"));
    }
}

juce::String Lv2PortsWriter::getSymbol (const juce::AudioProcessorParameter& parameter)
{
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
        return withId->paramID;

    return "parameter_" + juce::String (parameter.getParameterIndex());
}

juce::String Lv2PortsWriter::decimal (double value)
{
    return juce::String (value, 6);
}

juce::Result Lv2PortsWriter::write (const juce::File& bundle, const juce::String& pluginUri, const juce::AudioProcessor& processor)
{
    const auto file = bundle.getChildFile ("dsp.ttl");

    if (! file.existsAsFile())
        return juce::Result::fail ("no dsp.ttl in '" + bundle.getFullPathName() + "': build the LV2 plugin first");

    auto text = file.loadFileAsString().toStdString();

    if (const auto start = text.find (sectionMarker); start != std::string::npos)
        text.erase (start);

    // JUCE's own ports must end where ours begin, or the library would serve the wrong ones.
    const auto first = mirvak::Lv2ParameterPorts::getFirstIndex (processor);
    long highest = -1;
    const std::regex indexPattern ("lv2:index ([0-9]+)");

    for (std::sregex_iterator it (text.begin(), text.end(), indexPattern), end; it != end; ++it)
        highest = std::max (highest, std::stol ((*it)[1].str()));

    if (highest + 1 != (long) first)
        return juce::Result::fail ("dsp.ttl's ports end at index " + juce::String (highest) + ", the parameter ports start at "
                                   + juce::String (first));

    // The same parameters as patch properties: hosts would show those too, and Ardour never
    // takes their values from the plugin.
    text = std::regex_replace (text, std::regex ("\tpatch:(writable|readable)[^;]*;\n"), "");

    juce::String section;
    section << sectionMarker << "\n<" << pluginUri << ">\n\tlv2:port ";

    const auto& parameters = processor.getParameters();

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& p = *parameters[i];
        const auto symbol = getSymbol (p);

        if (! isSymbol (symbol) || text.find ("lv2:symbol \"" + symbol.toStdString() + "\"") != std::string::npos)
            return juce::Result::fail ("the parameter '" + symbol + "' cannot be a port symbol");

        section << (i == 0 ? "[\n" : " , [\n")
                << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
                << "\t\tlv2:index " << juce::String (first + (uint32_t) i) << " ;\n"
                << "\t\tlv2:symbol \"" << symbol << "\" ;\n"
                << "\t\tlv2:name " << Lv2PresetWriter::quoted (p.getName (1024)) << " ;\n"
                << "\t\tlv2:default " << decimal (p.getDefaultValue()) << " ;\n"
                << "\t\tlv2:minimum 0.0 ;\n"
                << "\t\tlv2:maximum 1.0 ;\n";

        juce::StringArray properties;

        if (! p.isAutomatable())
            properties.add ("pprop:notAutomatic");

        const auto steps = p.getNumSteps();
        const bool choice = p.isDiscrete() && steps >= 2 && steps < 1000;

        if (choice)
        {
            properties.add ("lv2:enumeration");

            if (p.isBoolean())
                properties.add ("lv2:toggled");
        }

        if (! properties.isEmpty())
            section << "\t\tlv2:portProperty " << properties.joinIntoString (" , ") << " ;\n";

        if (choice)
        {
            section << "\t\tlv2:scalePoint ";

            for (int s = 0; s < steps; ++s)
            {
                const auto value = (float) s / (float) (steps - 1);
                section << (s == 0 ? "[ " : " , [ ") << "rdfs:label " << Lv2PresetWriter::quoted (p.getText (value, 1024))
                        << " ; rdf:value " << decimal (value) << " ]";
            }

            section << " ;\n";
        }

        section << "\t]";
    }

    // The transport input (see Lv2ParameterPorts): time:Position only, so Ardour sends it there.
    section << (parameters.isEmpty() ? "[\n" : " , [\n")
            << "\t\ta lv2:InputPort , atom:AtomPort ;\n"
            << "\t\tatom:bufferType atom:Sequence ;\n"
            << "\t\tatom:supports time:Position ;\n"
            << "\t\tlv2:portProperty lv2:connectionOptional ;\n"
            << "\t\tlv2:index " << juce::String (mirvak::Lv2ParameterPorts::getTransportIndex (processor)) << " ;\n"
            << "\t\tlv2:symbol \"transport\" ;\n"
            << "\t\tlv2:name \"Transport\" ;\n"
            << "\t] .\n";

    const auto result = juce::String (juce::CharPointer_UTF8 (text.c_str())).trimEnd() + "\n\n" + section;
    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);

    if (! temp.getFile().replaceWithText (result, false, false, "\n") || ! temp.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write '" + file.getFullPathName() + "'");

    return juce::Result::ok();
}
