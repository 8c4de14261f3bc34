/*
 * Turns text into numbers with std::from_chars, which reports overflow instead of wrapping and
 * ignores the locale. Each numeric reader first moves past blanks and a plus sign, parses from
 * there to the terminator, then maps the error code to zero or a limit. Only the double reader has
 * to tell underflow from overflow, since from_chars gives one error code for both.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

namespace mirvak
{

namespace
{
    /** Skips leading blanks and a '+' (std::from_chars accepts only '-'). */
    const char* skipToNumber (const char* text) noexcept
    {
        while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
            ++text;

        return *text == '+' ? text + 1 : text;
    }

    /** For a number std::from_chars found out of range: true when it underflows rather than
        overflows, judged by the decimal position of its first significant digit. */
    bool isTooSmall (const char* p, const char* end) noexcept
    {
        if (p != end && *p == '-')
            ++p;

        long long magnitude = 0; // digits before the point, or minus the zeros after it
        bool significant = false, afterPoint = false;

        // Leading zeros before the point count for nothing, while zeros after the first
        // significant digit do: "0100" gives 3, "0.001" gives -2.
        for (; p != end && ((*p >= '0' && *p <= '9') || (*p == '.' && ! afterPoint)); ++p)
        {
            if (*p == '.')
                afterPoint = true;
            else if (*p != '0' || significant)
            {
                significant = true;
                magnitude += afterPoint ? 0 : 1;
            }
            else if (afterPoint)
            {
                --magnitude;
            }
        }

        long long exponent = 0;

        if (p != end && (*p == 'e' || *p == 'E'))
        {
            const bool negative = p + 1 != end && p[1] == '-';
            p += (p + 1 != end && (p[1] == '-' || p[1] == '+')) ? 2 : 1;

            // The cap keeps a long run of exponent digits from overflowing the accumulator.
            for (; p != end && *p >= '0' && *p <= '9'; ++p)
                exponent = std::min (exponent * 10 + (*p - '0'), 1000000000LL);

            exponent = negative ? -exponent : exponent;
        }

        // Only values far outside double's range get here, so the sign of the sum decides:
        // "0.001e-400" gives -2 - 400 = -402, too small; "123e400" gives 403, too large.
        return magnitude + exponent <= 0;
    }
} // namespace

double NumberText::leadingDouble (const juce::String& text)
{
    const auto* start = skipToNumber (text.toRawUTF8());
    const auto* end = start + std::strlen (start);

    double value = 0.0;
    const auto result = std::from_chars (start, end, value, std::chars_format::general);

    if (result.ec == std::errc::result_out_of_range)
    {
        if (isTooSmall (start, end))
            return 0.0;

        return *start == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }

    // from_chars also accepts "inf" and "nan" without an error, hence the finite check.
    return result.ec == std::errc() && std::isfinite (value) ? value : 0.0;
}

template <typename Integer>
static Integer leadingInteger (const juce::String& text)
{
    const auto* start = skipToNumber (text.toRawUTF8());
    const auto* end = start + std::strlen (start);

    Integer value = 0;
    const auto result = std::from_chars (start, end, value);

    // The minus sign is still at start, so "-3000000000" read as int gives the minimum.
    if (result.ec == std::errc::result_out_of_range)
        return *start == '-' ? std::numeric_limits<Integer>::min() : std::numeric_limits<Integer>::max();

    return result.ec == std::errc() ? value : 0;
}

int NumberText::leadingInt (const juce::String& text)
{
    return leadingInteger<int> (text);
}

juce::int64 NumberText::leadingInt64 (const juce::String& text)
{
    return leadingInteger<juce::int64> (text);
}

bool NumberText::isTrueFlag (const juce::String& text)
{
    // Blanks are not skipped here, and empty text yields a null character, so both " 1" and "" are
    // false.
    const auto c = text[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

int NumberText::intAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue)
{
    // The default covers only a missing attribute; one that is present without a leading number
    // gives 0.
    if (! element.hasAttribute (name))
        return defaultValue;

    return leadingInt (element.getStringAttribute (name));
}

} // namespace mirvak
