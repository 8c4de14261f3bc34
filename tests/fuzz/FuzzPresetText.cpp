// Preset files and clipboard text, through the preset manager's loading step.
#include "FuzzCommon.h"

#include "framework/services/XmlInput.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();

    // Preset files arrive as bytes.
    if (auto xml = mirvak::XmlInput::parse (data, size))
        p.getPresetManager()->loadStateFromXml (*xml, {});

    // Clipboard text arrives as a String that JUCE decoded from the system's UTF-8.
    if (mirvak::XmlInput::isValidUtf8 (data, size))
    {
        const auto text = juce::String::fromUTF8 ((const char*) data, (int) size);
        p.getPresetManager()->loadStateFromText (text);
        p.getMidiPresetManager()->loadStateFromText (text);
    }

    return 0;
}
