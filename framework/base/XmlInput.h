#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace mirvak
{

/** XML from outside (host state chunks, preset and settings files, clipboard text), checked before
    JUCE parses it: JUCE's text classes assume well-formed UTF-8 and read past the end of a
    truncated multi-byte character, so bytes that are not valid UTF-8, or far more than any of
    these ever holds, are refused as "not XML" instead of being parsed.
*/
struct XmlInput
{
    /** The most any state, preset or settings document may take. */
    static constexpr size_t maxBytes = 16 * 1024 * 1024;

    /** The deepest nesting of elements accepted. JUCE's reader recurses once per level, so a
        document nested tens of thousands deep would overflow the stack of whatever thread reads
        it; ours nest four deep at most, and this many levels parse well within a small stack. */
    static constexpr int maxDepth = 128;

    /** Bounds on breadth. JUCE's reader keeps every attribute name in its global string pool, a
        sorted array that grows by insertion, so a document of many distinct names costs time that
        grows with their square (a million and a half of them take a minute); long attribute and
        child lists cost the same again in the lookups that walk them. The largest documents Grolt
        writes hold one attribute per parameter and a few more (under a hundred per element), a
        dozen children (the state managers' elements in a state or preset, one value per setting
        in the settings file, whose element values are stored as text) and a few dozen elements
        and a few hundred attributes in all; each bound leaves a margin of ten times that and
        more, and a document at all of them at once parses in a small fraction of a second. Text
        between elements and character data sections count as children and elements. */
    static constexpr int maxAttributesPerElement = 1024;
    static constexpr int maxChildrenPerElement = 4096;
    static constexpr int maxElements = 65536;
    static constexpr int maxAttributes = 65536;

    /** True when the bytes are well-formed UTF-8 (no truncated, overlong or surrogate sequences). */
    static bool isValidUtf8 (const void* data, size_t size) noexcept;

    /** True when JUCE's XML parser may be given these bytes: well-formed UTF-8 (after an optional
        byte-order mark) without zero bytes; no processing instruction ("<?") after the leading XML
        declaration, which sends JUCE 7.0.5's parser into an endless loop when text follows it; no
        document type declaration, whose entities JUCE would expand; and no references but the five
        predefined entities and complete character references ("&#65;", "&#x41;") to Unicode
        characters: JUCE reads past the end of the text after an unfinished one, stores one beyond
        Unicode as bytes that are not UTF-8, and parses an unknown entity's name as XML. Elements
        may nest at most maxDepth deep and stay within the bounds on breadth, in markup plain
        enough to count that for certain (names and the spaces between them in ASCII, attribute
        values quoted). */
    static bool isSafeToParse (const void* data, size_t size) noexcept;

    /** Parses UTF-8 bytes (a byte-order mark is allowed); null when refused or not XML. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size);

    /** Reads a regular file of at most maxBytes into data; false for anything else (a missing
        file, a folder, a device or pipe, a file too large). */
    static bool loadFile (const juce::File& file, juce::MemoryBlock& data);

    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);

    /** The XML of a chunk packed by AudioProcessor::copyXmlToBinary (magic number, length, text),
        or null when the chunk is short, foreign, truncated or not valid UTF-8. */
    static std::unique_ptr<juce::XmlElement> fromBinaryChunk (const void* data, int sizeInBytes);
};

} // namespace mirvak
