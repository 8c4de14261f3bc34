/*
 * Turns the time:Position objects in an LV2 host's event sequences into a JUCE play head position.
 * beginBlock first carries the stored frame and beat count over the previous block, then lets
 * readPositions hand each position object to read, which overwrites what the object states.
 * getPosition only converts that stored state, so it must follow beginBlock in the same block.
 */
#include "Lv2PlayHead.h"

// The LV2 headers' macros and inline functions trip our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
#include <lv2/atom/util.h>
#include <lv2/time/time.h>
#pragma GCC diagnostic pop

#include <cmath>

namespace mirvak
{

// The rate is a divisor in every beat and seconds conversion, so zero, negative or NaN is replaced
// by 44100. All URIs are mapped here once, which leaves only integer comparisons for the audio
// thread.
Lv2PlayHead::Lv2PlayHead (const LV2_URID_Map& map, double rate)
    : sampleRate (rate > 0.0 ? rate : 44100.0)
{
    const auto urid = [&map] (const char* uri) { return map.map (map.handle, uri); };
    atomObject = urid (LV2_ATOM__Object);
    atomBlank = urid (LV2_ATOM__Blank);
    atomFloat = urid (LV2_ATOM__Float);
    atomDouble = urid (LV2_ATOM__Double);
    atomInt = urid (LV2_ATOM__Int);
    atomLong = urid (LV2_ATOM__Long);
    timePosition = urid (LV2_TIME__Position);
    timeFrame = urid (LV2_TIME__frame);
    timeSpeed = urid (LV2_TIME__speed);
    timeBar = urid (LV2_TIME__bar);
    timeBarBeat = urid (LV2_TIME__barBeat);
    timeBeat = urid (LV2_TIME__beat);
    timeBeatUnit = urid (LV2_TIME__beatUnit);
    timeBeatsPerBar = urid (LV2_TIME__beatsPerBar);
    timeBeatsPerMinute = urid (LV2_TIME__beatsPerMinute);
}

double Lv2PlayHead::getNumber (const LV2_Atom* atom, double fallback) const noexcept
{
    if (atom == nullptr)
        return fallback;

    const void* body = atom + 1;
    double value = fallback;

    // The size check keeps a short atom from being read past its end; an unlisted type keeps the
    // fallback.
    if (atom->type == atomFloat && atom->size >= sizeof (float))
        value = *static_cast<const float*> (body);
    else if (atom->type == atomDouble && atom->size >= sizeof (double))
        value = *static_cast<const double*> (body);
    else if (atom->type == atomInt && atom->size >= sizeof (int32_t))
        value = *static_cast<const int32_t*> (body);
    else if (atom->type == atomLong && atom->size >= sizeof (int64_t))
        value = (double) *static_cast<const int64_t*> (body);

    // A NaN or infinity let through here would stay in the running frame and beat counts in later
    // blocks.
    return std::isfinite (value) ? value : fallback;
}

void Lv2PlayHead::beginBlock (const LV2_Atom_Sequence* events, uint32_t numSamples, const LV2_Atom_Sequence* transport) noexcept
{
    // Past the previous block, at the speed it ran at.
    if (known)
    {
        // previousBlock must still hold the last block's length here. At 48000 Hz, 120 bpm and
        // speed 1, 512 frames add 512 * 120 / 2880000, about 0.0213 beats.
        const double moved = (double) previousBlock * speed;
        frame += moved;
        beats += moved * bpm / (60.0 * sampleRate);
    }

    previousBlock = numSamples;

    // A host sends the transport to one input or the other (Ardour only to an input that takes
    // no MIDI); were it sent to both, the two say the same.
    for (const auto* sequence : { events, transport })
        if (sequence != nullptr)
            readPositions (*sequence);
}

void Lv2PlayHead::readPositions (const LV2_Atom_Sequence& events) noexcept
{
    // Events are taken in sequence order, so a later position overrides an earlier one.
    for (auto* event = lv2_atom_sequence_begin (&events.body); ! lv2_atom_sequence_is_end (&events.body, events.atom.size, event);
         event = lv2_atom_sequence_next (event))
    {
        if ((event->body.type == atomObject || event->body.type == atomBlank)
            && reinterpret_cast<const LV2_Atom_Object*> (&event->body)->body.otype == timePosition)
            read (*reinterpret_cast<const LV2_Atom_Object*> (&event->body), event->time.frames);
    }
}

void Lv2PlayHead::read (const LV2_Atom_Object& position, int64_t offset) noexcept
{
    // lv2_atom_object_get leaves the pointer of an absent property untouched, so null marks what
    // the host did not send.
    const LV2_Atom *atomFrame = nullptr, *atomSpeed = nullptr, *atomBar = nullptr, *atomBarBeat = nullptr,
                   *atomBeat = nullptr, *atomBeatUnit = nullptr, *atomBeatsPerBar = nullptr, *atomBpm = nullptr;

    lv2_atom_object_get (&position, timeFrame, &atomFrame, timeSpeed, &atomSpeed, timeBar, &atomBar, timeBarBeat,
                         &atomBarBeat, timeBeat, &atomBeat, timeBeatUnit, &atomBeatUnit, timeBeatsPerBar,
                         &atomBeatsPerBar, timeBeatsPerMinute, &atomBpm, 0);

    // A position not given is the one followed on to; a new speed or tempo applies from here.
    speed = getNumber (atomSpeed, known ? speed : 0.0);
    // Tempo and meter are settled before the beat arithmetic below uses them. The lower limit of 1
    // keeps beatsPerBar and beatUnit usable as divisors.
    bpm = juce::jlimit (1.0, 10000.0, getNumber (atomBpm, bpm));
    beatsPerBar = juce::jlimit (1.0, 1024.0, getNumber (atomBeatsPerBar, beatsPerBar));
    beatUnit = juce::jlimit (1.0, 1024.0, getNumber (atomBeatUnit, beatUnit));

    // What the object says holds at its own time in the block: back to the block's start.
    const double back = (double) juce::jmax<int64_t> (0, offset) * speed;

    // Frame 48000 stamped at offset 100 with speed 1 is stored as 47900, so the next beginBlock
    // can add the whole block length.
    if (atomFrame != nullptr)
        frame = getNumber (atomFrame, frame) - back;

    if (atomBeat != nullptr || atomBar != nullptr || atomBarBeat != nullptr)
    {
        // time:beat wins over bar and bar beat. In 6/8, bar 2 with bar beat 3 gives 2 * 6 + 3 = 15
        // beats.
        beats = atomBeat != nullptr ? getNumber (atomBeat, 0.0)
                                    : getNumber (atomBar, 0.0) * beatsPerBar + getNumber (atomBarBeat, 0.0);
        beats -= back * bpm / (60.0 * sampleRate);
        hasMusicalPosition = true;
    }

    known = true;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> Lv2PlayHead::getPosition() const
{
    if (! known)
        return {};

    PositionInfo info;
    // Beats are counted in the meter's unit, JUCE's positions in quarter notes: in 6/8, 15 beats
    // become 7.5 quarters and the bar starts at 6.
    const auto quartersPerBeat = 4.0 / beatUnit;
    info.setIsPlaying (speed != 0.0);
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { (int) beatsPerBar, (int) beatUnit });
    info.setTimeInSamples ((int64_t) std::floor (frame));
    info.setTimeInSeconds (frame / sampleRate);

    if (hasMusicalPosition)
    {
        // Rounding down, not towards zero, keeps positions before the start right: beat -1 in 4/4
        // lies in bar -1.
        const auto bar = std::floor (beats / beatsPerBar);
        info.setPpqPosition (beats * quartersPerBeat);
        info.setBarCount ((int64_t) bar);
        info.setPpqPositionOfLastBarStart (bar * beatsPerBar * quartersPerBeat);
    }

    return info;
}

} // namespace mirvak
