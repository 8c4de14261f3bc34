#pragma once

#include "DspUnit.h"

namespace mirvak
{

/** The contract of the framework's filters: the DSP units' prepare and reset, and in-place block
    or sample processing. Implementations never allocate while processing.
*/
class MirvakFilter : public DspUnit
{
public:
    virtual void processBlock (float* samples, int count) = 0;
    virtual float processSample (float x) = 0;
};

} // namespace mirvak
