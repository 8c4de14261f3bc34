/*
 * Checks tables of texts against the numbers read from their start: text without a number gives 0,
 * and values too large for the type stop at its limit. The last part reads integers from XML
 * attributes.
 */
#include "framework/base/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

using mirvak::NumberText;

namespace
{
    // 400 digits exceed both the int range and the largest double, about 1.8e308.
    const juce::String manyNines = juce::String::repeatedString ("9", 400);
}

TEST (NumberText, LeadingDoubleReadsWhatJuceWouldWithoutOverflow)
{
    constexpr double big = std::numeric_limits<double>::max();

    // The exponent has to count together with the digits: 400 nines are about 1e400, so with e-500
    // the result is 1e-100, although the digits alone would not fit.
    const struct
    {
        juce::String text;
        double expected;
    } cases[] = {
        { " -12.5e1xyz", -125.0 },
        { "+3", 3.0 },
        { "\t0.25 dB", 0.25 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "nan", 0.0 },
        { "inf", 0.0 },
        { manyNines, big }, // once overflowed JUCE's digit loop
        { "-" + manyNines, -big },
        { "1e400", big },
        { "1e-400", 0.0 }, // underflow is zero, not the largest value
        { "0." + juce::String::repeatedString ("0", 400) + "1", 0.0 },
        { manyNines + "e-800", 0.0 },
        { manyNines + "e-500", 1e-100 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberText::leadingDouble (c.text), c.expected) << c.text.substring (0, 40);
}

TEST (NumberText, IntegersSaturateAndMissingAttributesGiveTheDefault)
{
    const struct
    {
        juce::String text;
        int expected;
    } cases[] = {
        { "12", 12 },
        { " -7", -7 },
        { "+5", 5 },
        { "12.7", 12 },
        { "x1", 0 },
        { "", 0 },
        { manyNines, std::numeric_limits<int>::max() },
        { "-" + manyNines, std::numeric_limits<int>::min() },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NumberText::leadingInt (c.text), c.expected) << c.text.substring (0, 40);

    juce::XmlElement e ("E");
    e.setAttribute ("w", manyNines);
    // The default is for a missing attribute; one that is present but too large saturates instead.
    EXPECT_EQ (NumberText::intAttribute (e, "w", -1), std::numeric_limits<int>::max());
    EXPECT_EQ (NumberText::intAttribute (e, "missing", -1), -1);
}
