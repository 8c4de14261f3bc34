#pragma once

#include "DspUnit.h"

namespace mirvak
{

/** The contract of the framework's filters: the DSP units' prepare and reset, and in-place block
    or sample processing. One filter object serves all its channels, each with its own state; the
    coefficients are shared. Implementations never allocate while processing.
*/
class MirvakFilter : public DspUnit
{
public:
    virtual void process (float* const* channels, int numChannels, int numSamples) = 0;
    virtual float processSample (int channel, float x) = 0;
};

} // namespace mirvak
