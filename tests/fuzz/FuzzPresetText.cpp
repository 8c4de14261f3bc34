// Preset files and clipboard text, through the preset manager's loading step.
#include "FuzzCommon.h"

#include "framework/base/XmlInput.h"

namespace
{
    int depthOf (const juce::XmlElement& element)
    {
        int deepest = 0;

        for (auto* child : element.getChildIterator())
            deepest = std::max (deepest, depthOf (*child));

        return deepest + 1;
    }

    /** False when the element or any below it holds more than the reader's per-element bounds;
        counts the elements and attributes into the totals. */
    bool withinBreadth (const juce::XmlElement& element, int& elements, int& attributes)
    {
        ++elements;
        attributes += element.getNumAttributes();

        if (element.getNumAttributes() > mirvak::XmlInput::maxAttributesPerElement ||
            element.getNumChildElements() > mirvak::XmlInput::maxChildrenPerElement)
            return false;

        for (auto* child : element.getChildIterator())
            if (! withinBreadth (*child, elements, attributes))
                return false;

        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();
    auto& presets = *p.getPresetManager();

    // Preset files arrive as bytes.
    if (auto xml = mirvak::XmlInput::parse (data, size))
    {
        // Whatever the reader accepts nests no deeper than its bound, or a longer input could
        // overflow the stack.
        if (depthOf (*xml) > mirvak::XmlInput::maxDepth)
            __builtin_trap();

        // Nor broader than its bounds, or a document could cost minutes to read.
        int elements = 0, attributes = 0;

        if (! withinBreadth (*xml, elements, attributes) || elements > mirvak::XmlInput::maxElements ||
            attributes > mirvak::XmlInput::maxAttributes)
            __builtin_trap();

        presets.loadStateFromXml (*xml, {});

        // A file naming itself as the last preset loaded, loaded from the disk as a preset and as
        // the preset a host state names.
        if (auto* last = xml->getChildByName ("LastLoadedPresetPARAMS"))
        {
            static const auto file = fuzzFolder ("presets").getChildFile ("Self.pmpreset");
            last->setAttribute ("preset", file.getFullPathName());

            if (xml->writeTo (file))
            {
                presets.loadPresetFile (file, nullptr);
                presets.loadStateFromXml (*xml, {});
            }
        }
    }

    // Clipboard text arrives as a String that JUCE decoded from the system's UTF-8.
    if (mirvak::XmlInput::isValidUtf8 (data, size))
    {
        const auto text = juce::String::fromUTF8 ((const char*) data, (int) size);
        presets.loadStateFromText (text);
        p.getMidiPresetManager()->loadStateFromText (text);
    }

    return 0;
}
