#pragma once

namespace mirvak
{

/** The contract every DSP unit of the chain shares.

    prepare() is called whenever the host prepares playback, with the same or other values; it
    allocates whatever the unit needs for blocks of up to maximumBlockSize samples on up to
    numChannels channels at sampleRate, so processing never allocates, and clears the unit's state
    as reset() does (except what a unit documents it keeps). reset() clears what the signal left
    behind (filter states, countdowns). reserve() is the one exception to "no allocation while
    processing": a host that sends a longer block than it announced gets the units' capacity grown
    once, state kept.

    Every unit processes in place with the same shape: process (channels, numChannels, numSamples,
    ...), the channel pointers first, then what the unit itself needs (an amount, the LFO's
    modulation, per-sample cutoffs). The caller decides how many channels are processed; a unit
    handles at most the channel count it was prepared for.
*/
class DspUnit
{
public:
    virtual ~DspUnit() = default;

    virtual void prepare (double sampleRate, int maximumBlockSize, int numChannels) = 0;
    virtual void reset() = 0;

    /** Grows buffers to hold blocks of maximumBlockSize samples, keeping the unit's state. */
    virtual void reserve (int maximumBlockSize) { (void) maximumBlockSize; }
};

/** The LFO's hold on a unit's amount: amount · (1 − depth · lfo[i]) for sample i. Depth 0 (or no
    signal) leaves the amount as it is, and units then take their block path. */
struct Modulation
{
    float depth = 0.0f;
    const float* lfo = nullptr;

    bool isActive() const noexcept { return depth != 0.0f && lfo != nullptr; }
};

} // namespace mirvak
