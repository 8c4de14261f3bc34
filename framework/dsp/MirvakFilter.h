#pragma once

namespace mirvak
{

/** The contract of the framework's filters: prepare, reset, and in-place block or sample
    processing. Implementations never allocate while processing.
*/
class MirvakFilter
{
public:
    virtual ~MirvakFilter() = default;
    virtual void prepare (float sampleRate, int blockSize) = 0;
    virtual void reset() = 0;
    virtual void processBlock (float* samples, int count) = 0;
    virtual float processSample (float x) = 0;
};

} // namespace mirvak
