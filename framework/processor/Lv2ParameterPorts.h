#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace mirvak
{

/** Where the LV2 library shows the host parameters as control input ports, one per parameter in
    the host's order, after JUCE's own ports. Hosts such as Ardour show and automate only control
    ports; JUCE's patch parameters reach them one way only. The build writes these ports into the
    bundle's dsp.ttl and the LV2 entry points serve them, both from this numbering.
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
};

} // namespace mirvak
