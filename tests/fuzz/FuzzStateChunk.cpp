// Host state chunks: anything a host or a damaged project may hand to setStateInformation.
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();
    p.setStateInformation (data, (int) std::min<size_t> (size, 1 << 20));

    // Whatever was loaded must save again and still be loadable.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    return 0;
}
