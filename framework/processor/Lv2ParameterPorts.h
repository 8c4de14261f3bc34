#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace mirvak
{

/** Where the LV2 library shows the host parameters as control input ports, one per parameter in
    the host's order, after JUCE's own ports, and after them a transport input. Hosts such as
    Ardour show and automate only control ports; JUCE's patch parameters reach them one way only.
    And Ardour sends the transport (time:Position) only to an event input that takes no MIDI,
    which JUCE's events input does, so on an audio track the plugin never heard where the
    transport was: the transport input takes time:Position alone. The build writes these ports
    into the bundle's dsp.ttl and the LV2 entry points serve them, both from this numbering.
*/
class Lv2ParameterPorts
{
public:
    /** JUCE's LV2 wrapper numbers the audio inputs, then the audio outputs, then five ports of its
        own: events in, events out, latency, free-wheeling and enabled. */
    static uint32_t getFirstIndex (const juce::AudioProcessor& processor)
    {
        return (uint32_t) (processor.getTotalNumInputChannels() + processor.getTotalNumOutputChannels() + 5);
    }

    /** The transport input, after the parameter ports. */
    static uint32_t getTransportIndex (const juce::AudioProcessor& processor)
    {
        return getFirstIndex (processor) + (uint32_t) processor.getParameters().size();
    }
};

} // namespace mirvak
