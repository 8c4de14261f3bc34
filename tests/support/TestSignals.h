/*
 * Fills float buffers with a fixed level or a sine and compares two buffers bit for bit; the
 * helpers share no state, so they can be called in any order.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** Small signal helpers shared by the tests. */
namespace testsignals
{
    /** Every sample of every channel at v. */
    inline juce::AudioBuffer<float> constant (int channels, int n, float v)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), v, n);
        return b;
    }

    inline void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double sampleRate, float amplitude = 0.5f)
    {
        /* The phase comes from the sample index alone, so each channel gets the same wave and each
           call starts it again from zero. */
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (
                    ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
    }

    inline bool buffersEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        /* Compares the stored bits, not the values: 0.0f and -0.0f count as different. */
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }
}
