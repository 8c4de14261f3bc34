#pragma once

namespace mirvak
{

/** The lifecycle every DSP unit of the chain shares, as JUCE's own DSP classes have it.

    prepare() is called whenever the host prepares playback, with the same or other values, and
    must leave the unit ready to process any block up to maximumBlockSize samples at sampleRate
    without allocating; reset() clears what the signal left behind (filter states, countdowns).
    Processing itself differs from unit to unit and is not part of this interface.
*/
class DspUnit
{
public:
    virtual ~DspUnit() = default;

    virtual void prepare (double sampleRate, int maximumBlockSize) = 0;
    virtual void reset() = 0;
};

} // namespace mirvak
