// Host state chunks: anything a host or a damaged project may hand to setStateInformation.
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();
    p.setStateInformation (data, (int) std::min<size_t> (size, 1 << 20));

    // Whatever was loaded saves again, and that state loads and saves back to the same bytes.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    if (! p.restoreState (saved.getData(), (int) saved.getSize()))
        __builtin_trap();

    juce::MemoryBlock again;
    p.getStateInformation (again);

    if (again != saved)
        __builtin_trap();

    return 0;
}
