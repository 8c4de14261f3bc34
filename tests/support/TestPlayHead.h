#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host transport the test moves by hand. */
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samples);
        info.setIsPlaying (playing);
        info.setIsLooping (looping);
        return info;
    }

    /** Moves the transport on by n samples at the given rate. */
    void advance (int n, double sampleRate)
    {
        samples += n;
        ppq += n / sampleRate * bpm / 60.0;
    }

    double bpm = 120.0;
    int numerator = 4, denominator = 4;
    double ppq = 0.0;
    juce::int64 samples = 0;
    bool playing = true, looping = false;
};
