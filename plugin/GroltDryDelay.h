#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A whole-sample delay: it holds the dry signal back by the wet chain's latency, so that mixing
    the two never comb-filters (the oversampled modes give the dry signal their stages' phase
    instead). It takes every block whatever the delay, so a new delay reads what was really played
    before it instead of silence. The ring is sized in prepare() for the longest delay; delays beyond it are
    clamped.
*/
class GroltDryDelay
{
public:
    /** Allocates for numChannels channels and delays of up to maximumDelay samples. */
    void prepare (int numChannels, int maximumDelay)
    {
        size = juce::nextPowerOfTwo (std::max (maximumDelay, 1) + 1);
        ring.setSize (std::max (numChannels, 1), size, false, true, false);
        ring.clear();
        writePosition = 0;
    }

    void reset() noexcept
    {
        ring.clear();
        writePosition = 0;
    }

    /** In place: channel ch comes out delay samples late (0: unchanged). */
    void process (float* const* channels, int numChannels, int numSamples, int delay) noexcept
    {
        numChannels = std::min (numChannels, ring.getNumChannels());
        delay = juce::jlimit (0, size - 1, delay);
        const int mask = size - 1;
        int end = writePosition;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* r = ring.getWritePointer (ch);
            float* s = channels[ch];
            int w = writePosition;

            for (int i = 0; i < numSamples; ++i)
            {
                r[w] = s[i];
                s[i] = r[(w - delay) & mask];
                w = (w + 1) & mask;
            }

            end = w;
        }

        writePosition = end;
    }

private:
    juce::AudioBuffer<float> ring;
    int size = 1;
    int writePosition = 0;
};
