#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>

namespace mirvak
{

/** The transport as an LV2 host describes it, for the processor of the LV2 library.

    LV2 hosts send a time:Position object only when the transport or the tempo changes (a start,
    a stop, a locate, a new tempo); between two of them the plugin is to follow on by itself.
    Ardour does exactly that, and sends the bar and the beat in the bar (time:bar, time:barBeat)
    rather than the beat count (time:beat). JUCE's wrapper forgets the position at every block
    and reads only time:beat, so in Ardour the processor saw no position at all in almost every
    block, while playing and while exporting, and a synced LFO ran as if the transport were
    stopped. This play head keeps the last position, moves it on by each block's length at the
    host's speed, and takes the musical position from time:beat or from time:bar and
    time:barBeat. Until the host has sent a position it reports none.

    Real time: beginBlock runs on the audio thread, reads the block's events and allocates nothing;
    getPosition is for the processor, on the same thread, during the block.
*/
class Lv2PlayHead : public juce::AudioPlayHead
{
public:
    Lv2PlayHead (const LV2_URID_Map& map, double sampleRate);

    /** Called before each block with the block's control events (may be null), its length and
        the events of the transport input (may be null): moves the position on past the previous
        block, then takes the newest time:Position object of this block, as at the block's start. */
    void beginBlock (const LV2_Atom_Sequence* events, uint32_t numSamples,
                     const LV2_Atom_Sequence* transport = nullptr) noexcept;

    juce::Optional<PositionInfo> getPosition() const override;

private:
    void readPositions (const LV2_Atom_Sequence& events) noexcept;
    void read (const LV2_Atom_Object& position, int64_t offset) noexcept;
    double getNumber (const LV2_Atom* atom, double fallback) const noexcept;

    const double sampleRate;
    LV2_URID atomObject, atomBlank, atomFloat, atomDouble, atomInt, atomLong, timePosition, timeFrame, timeSpeed,
        timeBar, timeBarBeat, timeBeat, timeBeatUnit, timeBeatsPerBar, timeBeatsPerMinute;

    bool known = false, hasMusicalPosition = false;
    double frame = 0.0, speed = 0.0, beats = 0.0, beatsPerBar = 4.0, beatUnit = 4.0, bpm = 120.0;
    uint32_t previousBlock = 0;
};

} // namespace mirvak
