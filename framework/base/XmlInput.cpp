#include "XmlInput.h"
#include "PlatformFolders.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace mirvak
{

bool XmlInput::isValidUtf8 (const void* data, size_t size) noexcept
{
    const auto* s = static_cast<const unsigned char*> (data);
    size_t i = 0;

    while (i < size)
    {
        const unsigned char c = s[i];

        if (c < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        unsigned int codePoint = 0;

        // clang-format off
        if      ((c & 0xe0) == 0xc0) { extra = 1; codePoint = c & 0x1fu; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; codePoint = c & 0x0fu; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; codePoint = c & 0x07u; }
        else return false;
        // clang-format on

        if (i + (size_t) extra >= size)
            return false; // truncated sequence

        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char next = s[i + (size_t) k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        static constexpr unsigned int smallest[] = { 0, 0x80, 0x800, 0x10000 };

        if (codePoint < smallest[extra] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }

    return true;
}

/** The references JUCE 7.0.5 resolves safely. It steps over the character after "&#x" digits
    even when that is the end of the text, then reads past it; it stores the number of a reference
    beyond Unicode as it is, leaving bytes that are not UTF-8 in the parsed text; and it parses the
    name of an unknown entity ("&<a>&#x41;") as XML of its own, where the same faults return. So
    every '&' must start one of the five predefined entities or a complete character reference
    ("&#65;", "&#x41;") to a Unicode character other than zero, as a document without a document
    type must anyway. */
static bool referencesAreValid (std::string_view text) noexcept
{
    static constexpr std::string_view predefined[] = { "amp;", "lt;", "gt;", "quot;", "apos;" };

    const auto startsWithIgnoringCase = [] (std::string_view s, std::string_view prefix)
    {
        return s.size() >= prefix.size() &&
               std::equal (prefix.begin(), prefix.end(), s.begin(),
                           [] (char a, char b) { return a == (char) std::tolower ((unsigned char) b); });
    };

    for (auto at = text.find ('&'); at != std::string_view::npos; at = text.find ('&', at + 1))
    {
        const auto rest = text.substr (at + 1);

        if (std::any_of (std::begin (predefined), std::end (predefined),
                         [&] (std::string_view name) { return startsWithIgnoringCase (rest, name); }))
            continue;

        if (rest.empty() || rest[0] != '#')
            return false;

        size_t i = 1;
        const bool hex = i < rest.size() && (rest[i] == 'x' || rest[i] == 'X');
        i += hex ? 1 : 0;

        const auto digitsStart = i;
        std::uint32_t codePoint = 0;

        // The reader takes at most 8 hexadecimal or 12 decimal digits and stores what those give,
        // whatever follows: a longer reference would be read as another character.
        const size_t maxDigits = hex ? 8 : 12;

        for (; i < rest.size(); ++i)
        {
            const char c = rest[i];
            int digit = -1;

            // clang-format off
            if (c >= '0' && c <= '9')                   digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')       digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')       digit = c - 'A' + 10;
            // clang-format on

            if (digit < 0)
                break;

            codePoint = std::min<std::uint32_t> (codePoint * (hex ? 16u : 10u) + (std::uint32_t) digit, 0x110000u);
        }

        if (i == digitsStart || i - digitsStart > maxDigits || i == rest.size() || rest[i] != ';')
            return false;

        if (codePoint == 0 || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
    }

    return true;
}

/** A document type declaration makes JUCE expand entities from it (and, when parsing from a file,
    read the file it names); no document of ours has one. */
static bool containsDoctype (std::string_view text) noexcept
{
    constexpr std::string_view doctype ("<!doctype");

    for (auto at = text.find ("<!"); at != std::string_view::npos; at = text.find ("<!", at + 2))
    {
        const auto candidate = text.substr (at, doctype.size());

        if (candidate.size() == doctype.size() &&
            std::equal (candidate.begin(), candidate.end(), doctype.begin(),
                        [] (char a, char b) { return (char) std::tolower ((unsigned char) a) == b; }))
            return true;
    }

    return false;
}

namespace
{
    /** Follows the element structure of a document the way JUCE 7.0.5's reader does, without
        building anything, to learn how deep the reader would recurse (one level of its recursive
        element reader per open element) and how much it would build: attributes and children per
        element, elements and attributes in all. Anything the reader might tokenise differently
        (names or spaces outside plain ASCII, unquoted values, markup it treats loosely) is refused
        rather than guessed at, so no count can fall short of the real one. Text counts as a child
        whenever it could become one (every run that is not plain space, and every character data
        section), which may count a little more than the reader builds, never less. */
    class StructureScanner
    {
    public:
        explicit StructureScanner (std::string_view textToScan) noexcept : text (textToScan) {}

        /** False when the document goes beyond any of XmlInput's bounds on depth and breadth, or
            the markup is not plain enough to be sure what the reader would build. */
        bool staysWithinBounds() noexcept
        {
            const int limit = XmlInput::maxDepth;

            skipSpaceAndComments();

            if (! ok)
                return false;

            // Anything but markup here is refused: the reader skips more kinds of space (any the
            // C library calls space, in the host's locale) and would find an element after them.
            if (pos >= text.size())
                return true; // no element: the reader returns nothing

            if (at (0) != '<')
                return false;

            for (;;)
            {
                // At a '<' in element content (or the document element's own).
                if (at (1) == '/')
                {
                    const auto end = text.find ('>', pos);

                    if (end == std::string_view::npos)
                        return true; // the reader closes every open element here and stops

                    pos = end + 1;

                    if (--depth <= 0)
                        return true; // the document element is complete; the reader stops
                }
                else if (startsWith ("<!--"))
                {
                    if (! skipComment())
                        return false;
                }
                else if (startsWith ("<![CDATA["))
                {
                    const auto end = text.find ("]]>", pos + 9);

                    if (end == std::string_view::npos || depth == 0 || ! addChild())
                        return false;

                    pos = end + 3;
                }
                else
                {
                    if (depth > 0 && ! addChild())
                        return false;

                    const auto opened = readStartTag();

                    if (! ok)
                        return false;

                    if (opened)
                    {
                        if (++depth > limit)
                            return false;

                        childCounts[depth] = 0;
                    }

                    if (depth == 0)
                        return true; // a document element that closes itself
                }

                // Text up to the next markup; its references were checked already.
                const auto next = text.find ('<', pos);

                if (next == std::string_view::npos)
                    return true; // unfinished: the reader fails without going deeper

                const auto between = text.substr (pos, next - pos);

                if (std::any_of (between.begin(), between.end(), [] (char c) { return ! isSpace (c); }) && ! addChild())
                    return false;

                pos = next;
            }
        }

    private:
        char at (size_t offset) const noexcept { return pos + offset < text.size() ? text[pos + offset] : '\0'; }
        bool startsWith (std::string_view s) const noexcept { return text.substr (pos, s.size()) == s; }

        static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

        /** The ASCII characters the reader takes into names; other bytes are refused. */
        static bool isNameChar (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                   c == ':' || c == '.';
        }

        bool skipComment() noexcept
        {
            const auto end = text.find ("-->", pos + 4);

            if (end == std::string_view::npos)
                return ok = false;

            pos = end + 3;
            return true;
        }

        /** What the reader skips between names and values: spaces and comments. */
        void skipSpaceAndComments() noexcept
        {
            for (;;)
            {
                while (isSpace (at (0)))
                    ++pos;

                if (! startsWith ("<!--") || ! skipComment())
                    return;
            }
        }

        void skipName() noexcept
        {
            while (isNameChar (at (0)))
                ++pos;
        }

        /** Counts one more child of the open element (an element, or text that becomes one). */
        bool addChild() noexcept
        {
            return ++childCounts[depth] <= XmlInput::maxChildrenPerElement && countElement();
        }

        bool countElement() noexcept { return ++elements <= XmlInput::maxElements; }

        /** Reads "<name attributes...>" or "<name .../>"; true when the element stays open. */
        bool readStartTag() noexcept
        {
            ++pos;

            if (! isNameChar (at (0)))
                return ok = false;

            if (depth == 0 && ! countElement())
                return ok = false; // the document element (children are counted by addChild)

            skipName();
            int attributesHere = 0;

            for (;;)
            {
                skipSpaceAndComments();

                if (! ok)
                    return false;

                if (at (0) == '/' && at (1) == '>')
                {
                    pos += 2;
                    return false;
                }

                if (at (0) == '>')
                {
                    ++pos;
                    return true;
                }

                if (! isNameChar (at (0)))
                    return ok = false;

                if (++attributesHere > XmlInput::maxAttributesPerElement || ++attributes > XmlInput::maxAttributes)
                    return ok = false;

                skipName();
                skipSpaceAndComments();

                if (! ok || at (0) != '=')
                    return ok = false;

                ++pos;
                skipSpaceAndComments();
                const auto quote = at (0);

                if (! ok || (quote != '"' && quote != '\''))
                    return ok = false;

                const auto end = text.find (quote, pos + 1);

                if (end == std::string_view::npos)
                    return ok = false;

                pos = end + 1;
            }
        }

        std::string_view text;
        size_t pos = 0;
        int depth = 0;
        int childCounts[XmlInput::maxDepth + 1] {}; // per open element, by depth
        int elements = 0, attributes = 0;
        bool ok = true;
    };
}

static void skipByteOrderMark (const char*& bytes, size_t& size) noexcept
{
    if (size >= 3 && (unsigned char) bytes[0] == 0xef && (unsigned char) bytes[1] == 0xbb && (unsigned char) bytes[2] == 0xbf)
    {
        bytes += 3;
        size -= 3;
    }
}

bool XmlInput::isSafeToParse (const void* data, size_t size) noexcept
{
    if (data == nullptr || size > maxBytes)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    skipByteOrderMark (bytes, size);

    if (! isValidUtf8 (bytes, size))
        return false;

    size_t i = 0;

    while (i < size && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;

    // The one declaration a document may start with.
    if (i + 1 < size && bytes[i] == '<' && bytes[i + 1] == '?')
    {
        const std::string_view rest (bytes + i + 2, size - i - 2);
        const auto end = rest.find ("?>");

        if (end == std::string_view::npos)
            return false;

        i += 2 + end + 2;
    }

    const std::string_view body (bytes + i, size - i);

    return body.find ("<?") == std::string_view::npos && body.find ('\0') == std::string_view::npos &&
           ! containsDoctype (body) && referencesAreValid (body) && StructureScanner (body).staysWithinBounds();
}

std::unique_ptr<juce::XmlElement> XmlInput::parse (const void* data, size_t size)
{
    if (data == nullptr || size == 0 || ! isSafeToParse (data, size))
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    skipByteOrderMark (bytes, size);
    return juce::parseXML (juce::String::fromUTF8 (bytes, (int) size));
}

bool XmlInput::loadFile (const juce::File& file, juce::MemoryBlock& data)
{
    // Only a regular file: a path from outside may name a device that never ends (/dev/zero) or
    // a pipe that blocks the reader for good. Its size may still change while it is read, so no
    // more than the limit is read either way.
    std::error_code error;
    const auto path = PlatformFolders::toFilesystemPath (file);

    if (file.getFullPathName().isEmpty() || ! std::filesystem::is_regular_file (path, error) ||
        file.getSize() > (juce::int64) maxBytes)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    data.reset();
    in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);
    return data.getSize() <= maxBytes;
}

std::unique_ptr<juce::XmlElement> XmlInput::parseFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! loadFile (file, data))
        return nullptr;

    return parse (data.getData(), data.getSize());
}

std::unique_ptr<juce::XmlElement> XmlInput::parseText (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    return parse (utf8, std::strlen (utf8));
}

std::unique_ptr<juce::XmlElement> XmlInput::fromBinaryChunk (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;

    if (data == nullptr || sizeInBytes < 9)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return nullptr;

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto available = (size_t) sizeInBytes - 8;

    if (length > available)
        return nullptr; // truncated

    // The text may end with the terminating zero the packer adds.
    size_t textLength = length;

    while (textLength > 0 && bytes[8 + textLength - 1] == 0)
        --textLength;

    return parse (bytes + 8, textLength);
}

} // namespace mirvak
