// Preset files and clipboard text, through the preset manager's loading step.
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();
    const auto text = juce::String::fromUTF8 ((const char*) data, (int) size);
    p.getPresetManager()->loadStateFromText (text);
    p.getMidiPresetManager()->loadStateFromText (text);

    if (auto xml = juce::parseXML (text))
        p.getPresetManager()->loadStateFromXml (*xml, {});

    return 0;
}
