// The plugin's code in a library of its own, loaded with dlopen as a host loads a plugin, for the
// allocation test: state kept per thread lives in the library's own thread-local storage there,
// which glibc may allocate on a thread's first touch unless it is static.

#include "plugin/GroltProcessor.h"

#define GROLT_PROBE_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
    struct Probe
    {
        GroltProcessor processor { mirvak::PluginProcessor::SettingsAccess::none };
        std::vector<juce::AudioProcessorParameter*> written; // looked up before any block
    };
}

GROLT_PROBE_EXPORT void* groltProbeCreate (double sampleRate, int blockSize)
{
    auto* probe = new Probe();
    auto& processor = probe->processor;
    processor.initialise();
    processor.prepareToPlay (sampleRate, blockSize);

    // With the dry/wet link on, a write of wet drags dry as well.
    for (auto* id : { "drive", "dryWetLink", "wet" })
        probe->written.push_back (processor.getHostParameter (processor.getParamSet().indexOf (processor.getParamById (id))));

    return probe;
}

/** One block as a host's audio thread runs it: host writes, then the block. */
GROLT_PROBE_EXPORT void groltProbeProcess (void* instance, float* const* channels, int numSamples, float value)
{
    auto& probe = *static_cast<Probe*> (instance);

    for (auto* parameter : probe.written)
        parameter->setValue (value);

    juce::AudioBuffer<float> buffer (channels, 2, numSamples);
    juce::MidiBuffer midi;
    probe.processor.processBlock (buffer, midi);
}

GROLT_PROBE_EXPORT void groltProbeDestroy (void* instance)
{
    delete static_cast<Probe*> (instance);
}
