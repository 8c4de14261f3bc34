#include "framework/base/XmlInput.h"
#include "framework/params/ParamSet.h"
#include "framework/state/GlobalSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <gtest/gtest.h>

using mirvak::XmlInput;

TEST (XmlInput, AcceptsWellFormedUtf8AndRefusesEverythingElse)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        bool valid;
    };
    const Case cases[] = {
        { { 'a', 'b' }, true },
        { { 0xc3, 0xa9 }, true },             // é
        { { 0xe2, 0x82, 0xac }, true },       // €
        { { 0xf0, 0x9f, 0x8e, 0xb8 }, true }, // a four-byte character
        { { 'a', 0xc3 }, false },             // truncated at the end
        { { 0xe2, 0x82 }, false },
        { { 0xc3, 'a' }, false },              // continuation missing
        { { 0x80 }, false },                   // stray continuation
        { { 0xc0, 0xaf }, false },             // overlong
        { { 0xed, 0xa0, 0x80 }, false },       // surrogate
        { { 0xf4, 0x90, 0x80, 0x80 }, false }, // beyond U+10FFFF
        { { 0xff }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XmlInput::isValidUtf8 (c.bytes.data(), c.bytes.size()), c.valid) << (int) c.bytes[0];
}

TEST (XmlInput, ParsesTextBytesFilesAndChunks)
{
    const char text[] = "\xef\xbb\xbf<Grolt name=\"caf\xc3\xa9\"/>";
    auto xml = XmlInput::parse (text, sizeof (text) - 1);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("name"), juce::String::fromUTF8 ("caf\xc3\xa9"));

    const char broken[] = "<Grolt name=\"caf\xc3";
    EXPECT_EQ (XmlInput::parse (broken, sizeof (broken) - 1), nullptr);
    EXPECT_EQ (XmlInput::parse (nullptr, 0), nullptr);

    juce::MemoryBlock chunk;
    juce::XmlElement root ("Grolt");
    root.setAttribute ("x", 1);
    juce::AudioProcessor::copyXmlToBinary (root, chunk);
    ASSERT_NE (XmlInput::fromBinaryChunk (chunk.getData(), (int) chunk.getSize()), nullptr);
    EXPECT_EQ (XmlInput::fromBinaryChunk (chunk.getData(), (int) chunk.getSize() - 10), nullptr); // truncated
    EXPECT_EQ (XmlInput::fromBinaryChunk (chunk.getData(), 8), nullptr);
}

// Inputs the fuzzers found; each once crashed or stalled JUCE's text handling.
TEST (XmlInput, FuzzerFindingsAreRefusedCleanly)
{
    const juce::File folder (GROLT_FUZZ_REGRESSIONS_DIR);

    juce::MemoryBlock state;
    ASSERT_TRUE (folder.getChildFile ("state-truncated-utf8.bin").loadFileAsData (state));
    EXPECT_EQ (XmlInput::fromBinaryChunk (state.getData(), (int) state.getSize()), nullptr);

    EXPECT_EQ (XmlInput::parseFile (folder.getChildFile ("settings-truncated-utf8.settings")), nullptr);

    juce::MemoryBlock args;
    ASSERT_TRUE (folder.getChildFile ("render-args-invalid-utf8.bin").loadFileAsData (args));
    EXPECT_FALSE (XmlInput::isValidUtf8 (args.getData(), args.getSize()));

    // A processing instruction followed by text once hung JUCE's parser for good.
    EXPECT_EQ (XmlInput::parseFile (folder.getChildFile ("preset-instruction-in-text.txt")), nullptr);
    EXPECT_EQ (XmlInput::parseFile (folder.getChildFile ("settings-instruction-in-text.settings")), nullptr);
    const char hang[] = "<a><?x?>text</a>";
    EXPECT_FALSE (XmlInput::isSafeToParse (hang, sizeof (hang) - 1));
    const char declared[] = "<?xml version=\"1.0\"?>\n<a>text</a>";
    EXPECT_TRUE (XmlInput::isSafeToParse (declared, sizeof (declared) - 1));
    EXPECT_NE (XmlInput::parse (declared, sizeof (declared) - 1), nullptr);

    // An unfinished character reference at the end of the text once made JUCE read past it.
    EXPECT_EQ (XmlInput::parseFile (folder.getChildFile ("settings-unfinished-character-reference.settings")), nullptr);
    EXPECT_EQ (XmlInput::parseFile (folder.getChildFile ("preset-unfinished-character-reference.txt")), nullptr);
    EXPECT_EQ (XmlInput::parseFile (folder.getChildFile ("preset-character-reference-beyond-unicode.txt")), nullptr);
}

TEST (XmlInput, RefusesWhatJuceCannotParseSafelyAndKeepsOrdinaryDocuments)
{
    const struct
    {
        std::string text;
        bool safe;
    } cases[] = {
        { "<a b=\"&#65;&#x41;&#X4a;&amp;&lt;\">&#10;</a>", true },
        { "<a><!-- note --><![CDATA[x]]></a>", true },
        { "<a>&#x", false },
        { "<a>&#x41", false },
        { "<a b=\"&#x\"/>", false },
        { "<a>&#;</a>", false },
        { "<a>&#12a;</a>", false },
        { "<a>&#x10FFFF;&#1114111;</a>", true },
        { "<a>&#X020000000;</a>", false }, // beyond Unicode: JUCE would store bytes that are not UTF-8
        { "<a>&#x0000D8000;</a>", false }, // more digits than JUCE reads: it would take a surrogate
        { "<a>&#0000000552960;</a>", false },
        { "<a>&#x0010FFFF;&#000001114111;</a>", true },
        { "<a>&#1114112;</a>", false },
        { "<a>&#xD800;</a>", false },
        { "<a>&#0;</a>", false },
        { "<a>&<b>&#x41;</a>", false }, // an unknown entity's name would be parsed as XML
        { "<a b=\"&nbsp;\"/>", false },
        { "<a>fish & chips</a>", false },
        { std::string ("<a>x\0</a>", 9), false },
        { "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false },
        { "<a><!doctype b></a>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XmlInput::isSafeToParse (c.text.data(), c.text.size()), c.safe) << c.text;

    // What our own writer produces for awkward text stays readable.
    juce::XmlElement e ("E");
    e.setAttribute ("name", juce::String ("tab\tbell\x07 \"&<>\" ") + juce::String::fromUTF8 ("\xc3\xa9"));
    const auto back = XmlInput::parseText (e.toString());
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("name"), e.getStringAttribute ("name"));
}

TEST (XmlInput, LaterFuzzerFindingsLoadWithoutHarm)
{
    const juce::File folder (GROLT_FUZZ_REGRESSIONS_DIR);

    // A value with very many digits once overflowed JUCE's number reader (see NumberTextTests).
    EXPECT_EQ (mirvak::ParamSet::parseValue (juce::String::repeatedString ("9", 400)), std::numeric_limits<double>::max());
    EXPECT_NE (XmlInput::parseFile (folder.getChildFile ("preset-long-number-overflow.txt")), nullptr);

    // A settings value with text before an element once crashed JUCE's own loader; it is set aside.
    const auto tmp =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("grolt-test-" + juce::Uuid().toString());
    tmp.createDirectory();
    const auto file = tmp.getChildFile ("Grolt.settings");
    ASSERT_TRUE (folder.getChildFile ("settings-text-before-element-on-load.settings").copyFileTo (file));
    {
        mirvak::GlobalSettings settings (file, mirvak::GlobalSettings::makeOptions ("Pelmor", "Grolt"));
        EXPECT_TRUE (settings.getBool ("checkVersionOnStartup", true));
    }
    EXPECT_EQ (tmp.getNumberOfChildFiles (juce::File::findFiles, "*.damaged"), 1);
    tmp.deleteRecursively();
}

namespace
{
    std::string nested (int depth)
    {
        std::string text;

        for (int i = 0; i < depth; ++i)
            text += "<a>";

        for (int i = 0; i < depth; ++i)
            text += "</a>";

        return text;
    }

    int depthOf (const juce::XmlElement& element)
    {
        int deepest = 0;

        for (auto* child : element.getChildIterator())
            deepest = std::max (deepest, depthOf (*child));

        return deepest + 1;
    }

    bool safe (const std::string& text)
    {
        return XmlInput::isSafeToParse (text.data(), text.size());
    }
}

TEST (XmlInput, RefusesElementsNestedDeeperThanTheBound)
{
    const auto atBound = nested (XmlInput::maxDepth);
    ASSERT_TRUE (safe (atBound));
    auto xml = XmlInput::parse (atBound.data(), atBound.size());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (depthOf (*xml), XmlInput::maxDepth);

    EXPECT_FALSE (safe (nested (XmlInput::maxDepth + 1)));
    EXPECT_FALSE (safe ("<?xml version=\"1.0\"?>" + nested (50000))); // once overflowed the reader's stack
    EXPECT_FALSE (safe ("<?xml version=\"1.0\"?>\f" + nested (50000)));

    // Markup the count must see through: end tags inside values, comments and character data
    // close nothing, and neither do elements that close themselves or siblings add depth.
    const auto deeper = nested (XmlInput::maxDepth - 1);
    const struct
    {
        std::string text;
        bool safe;
    } cases[] = {
        { "<r x=\"</a></a>\" y='</a>'>" + deeper + "</r>", true },
        { "<r x=\"</a></a>\"><s>" + deeper + "</s></r>", false },
        { "<r><!-- </a></a> --><s>" + deeper + "</s></r>", false },
        { "<r><![CDATA[</a></a>]]><s>" + deeper + "</s></r>", false },
        { "<r><s/><s/><s></s>" + deeper + "</r>", true },
        { "<r a = '1' b=\"2\"c='3' <!-- between -->><s/>text &amp; more<t></t></r>", true },
        { "<r/>after the document <a><a>", true },

        // Markup JUCE reads loosely is refused rather than counted by guesswork.
        { "<r x=y>" + deeper + "</r>", false },
        { "< r/>", false },
        { "<r\v/>", false },
        { "<r><s/ ></r>", false },
        { "<r x></r>", false },
        { "<r><!x></r>", false },
        { "<r><!-- never closed</r>", false },
        { "<r x=\"never closed/>", false },
        { "<r \xc3\xa9=\"1\"/>", false },

        // Before the document element only markup or the reader's plainest spaces: it skips any
        // the C library calls space, and then reads the element.
        { "\f" + nested (XmlInput::maxDepth + 1), false },
        { "\v" + nested (XmlInput::maxDepth + 1), false },
        { "<!-- c -->\f" + nested (XmlInput::maxDepth + 1), false },
        { "\xe3\x80\x80" + nested (XmlInput::maxDepth + 1), false },
        { " \r\n\t<!-- c --> <r/>", true },
        { "  ", true },
        { "<r x=\"caf\xc3\xa9\"/>", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (safe (c.text), c.safe) << c.text;
}

TEST (XmlInput, ADocumentAtTheBoundParsesOnASmallStack)
{
    // A host may read its state on a thread of its own with a small stack.
    struct Reader : juce::Thread
    {
        Reader() : juce::Thread ("small stack", 512 * 1024) {}

        void run() override
        {
            const auto text = nested (XmlInput::maxDepth);
            auto xml = XmlInput::parse (text.data(), text.size());
            parsed = xml != nullptr && depthOf (*xml) == XmlInput::maxDepth;
        }

        std::atomic<bool> parsed { false };
    } reader;

    ASSERT_TRUE (reader.startThread());
    ASSERT_TRUE (reader.waitForThreadToExit (60000));
    EXPECT_TRUE (reader.parsed.load());
}

namespace
{
    /** "<r>" holding parents elements of children each, "<c/>" or, with text, "x<c/>". */
    std::string broad (int parents, int children, const std::string& child = "<c/>")
    {
        std::string text = "<r>";

        for (int p = 0; p < parents; ++p)
        {
            text += "<p>";

            for (int c = 0; c < children; ++c)
                text += child;

            text += "</p>";
        }

        return text + "</r>";
    }

    /** elements of "<e .../>" under "<r>", each with attributes of names never repeated. */
    std::string manyAttributes (int elements, int attributes)
    {
        std::string text = "<r>";
        int name = 0;

        for (int e = 0; e < elements; ++e)
        {
            text += "<e";

            for (int a = 0; a < attributes; ++a)
                text += " n" + std::to_string (name++) + "=\"\"";

            text += "/>";
        }

        return text + "</r>";
    }

    int countElements (const juce::XmlElement& element)
    {
        int count = 1;

        for (auto* child : element.getChildIterator())
            count += countElements (*child);

        return count;
    }
}

TEST (XmlInput, RefusesDocumentsBroaderThanTheBounds)
{
    const int attrs = XmlInput::maxAttributesPerElement, children = XmlInput::maxChildrenPerElement;
    const int perParent = children - 2; // parents of this many children stay under every per-element bound
    const int parentsAtBound = (XmlInput::maxElements - 1) / (perParent + 1);

    const struct
    {
        const char* what;
        std::string text;
        bool safe;
    } cases[] = {
        { "attributes of one element", manyAttributes (1, attrs), true },
        { "one attribute too many", manyAttributes (1, attrs + 1), false },
        { "children of one element", broad (1, children), true },
        { "one child too many", broad (1, children + 1), false },
        { "text between children counts", broad (1, children / 2 + 1, "x<c/>"), false },
        { "plain space between children does not", broad (1, children, " \n\t<c/>"), true },
        { "character data counts", broad (1, children + 1, "<![CDATA[x]]>"), false },
        { "comments do not", broad (1, children, "<!-- x --><c/>"), true },
        { "elements in all", broad (parentsAtBound, perParent), true },
        { "one parent too many", broad (parentsAtBound + 1, perParent), false },
        { "attributes in all", manyAttributes (XmlInput::maxAttributes / attrs, attrs), true },
        { "one element of them too many", manyAttributes (XmlInput::maxAttributes / attrs + 1, attrs), false },
    };

    for (const auto& c : cases)
    {
        ASSERT_LE (c.text.size(), XmlInput::maxBytes) << c.what;
        EXPECT_EQ (safe (c.text), c.safe) << c.what;
    }

    // What the bounds let through is what the reader builds.
    const auto atBound = broad (parentsAtBound, perParent);
    auto xml = XmlInput::parse (atBound.data(), atBound.size());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (countElements (*xml), 1 + parentsAtBound * (1 + perParent));
    EXPECT_LE (countElements (*xml), XmlInput::maxElements);

    const auto named = manyAttributes (XmlInput::maxAttributes / attrs, attrs);
    xml = XmlInput::parse (named.data(), named.size());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getFirstChildElement()->getNumAttributes(), attrs);
}

TEST (XmlInput, BreadthBombsWithinTheSizeBoundAreRefused)
{
    // One element with a million and a half distinct attribute names once took a minute to
    // parse; spread over elements each within the per-element bound, the total still counts.
    const auto oneElement = manyAttributes (1, 1400000);
    const auto spread = manyAttributes (1400, 1000);
    const auto children = broad (1, 1000000, "<c/>");
    const auto elements = broad (1000, 1000, "<c/>");

    for (const auto* text : { &oneElement, &spread, &children, &elements })
    {
        ASSERT_LE (text->size(), XmlInput::maxBytes);
        EXPECT_EQ (XmlInput::parse (text->data(), text->size()), nullptr) << text->size();
    }
}
