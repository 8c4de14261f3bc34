#pragma once

#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

/** An audio file opened for rendering: its reader, and how many samples it really holds.

    A header may claim more than the file holds (a streaming recorder's placeholder size, a copy
    cut short, a damaged length field), and JUCE's readers answer with silence past the real end.
    The length here is what the file's bytes decode to, never more than the header claims: PCM
    WAV, RF64 and AIFF are bounded by the bytes present after the start of their audio data, and
    a FLAC file's frames are counted (by JUCE's own reader, shown the file without its total).
    Audio the reader would turn into silence (bit depths it does not convert, WAV data before its
    format) is refused instead of rendered.
*/
class InputAudioFile
{
public:
    /** Opens the file; a failure carries a one-line message naming it as nameForMessages. */
    CliResult open (const juce::File& file, const juce::String& nameForMessages);

    juce::AudioFormatReader& getReader() const noexcept { return *reader; }

    /** The samples to render: what the file really holds. */
    juce::int64 getLength() const noexcept { return length; }

    /** What the header says the file holds. */
    juce::int64 getClaimedLength() const noexcept { return claimedLength; }

    bool isShorterThanClaimed() const noexcept { return length < claimedLength; }

private:
    CliResult boundPcmLength (const juce::File& file, const juce::String& name, bool isWav);
    void openFlacCounted (const juce::File& file);

    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 length = 0, claimedLength = 0;
};
