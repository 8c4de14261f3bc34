#pragma once

#include "framework/processor/PluginProcessor.h"

#include <atomic>
#include <thread>

/** A host's audio thread automating a processor while it lives, for tests that open and close
    editors meanwhile: over and over, four host writes to random parameters, then a block of 256
    silent stereo samples. The processor must be initialised and prepared for that block size. */
class HostAutomation
{
public:
    HostAutomation (mirvak::PluginProcessor& processor, juce::int64 seed)
        : audio ([this, &processor, seed] { run (processor, seed); })
    {
    }

    ~HostAutomation() { stop(); }

    void stop()
    {
        stopped = true;

        if (audio.joinable())
            audio.join();
    }

private:
    void run (mirvak::PluginProcessor& processor, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! stopped.load())
        {
            for (int k = 0; k < 4; ++k)
                processor.getHostParameter (random.nextInt (processor.getParamSet().size()))->setValue (random.nextFloat());

            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    }

    std::atomic<bool> stopped { false };
    std::thread audio; // last, so that it starts once the flag is there
};
