#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Writes the host parameters into a built LV2 bundle's dsp.ttl as control input ports (one per
    parameter, in the host's order, from mirvak::Lv2ParameterPorts::getFirstIndex on), which is
    what hosts such as Ardour show, automate and read back, and takes out JUCE's declarations of the
    same parameters as patch properties, so that no host lists them twice. Each port's symbol is
    the parameter's identifier; its values are the normalised ones JUCE's patch messages carry,
    with labelled scale points for switches and choices.

    JUCE's build step writes dsp.ttl afresh whenever the plugin is linked; the ports go in a section
    of their own at its end, which a later run replaces. The file is written beside itself and
    renamed over it.
*/
class Lv2PortsWriter
{
public:
    static constexpr const char* sectionMarker = "# The parameters as control ports (written by grolt-host-presets)";

    /** Fails, leaving the file as it was, when dsp.ttl is missing, when JUCE's ports there do not
        end just before the first parameter port, or when an identifier is no LV2 symbol. */
    static juce::Result write (const juce::File& bundle, const juce::String& pluginUri, const juce::AudioProcessor& processor);

    /** The symbol of a parameter's port (its identifier). */
    static juce::String getSymbol (const juce::AudioProcessorParameter& parameter);

    /** A number as a Turtle decimal. */
    static juce::String decimal (double value);
};
