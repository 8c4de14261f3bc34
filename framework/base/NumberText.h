#pragma once

#include <juce_core/juce_core.h>

namespace mirvak
{

/** Numbers read from outside text (stored states, preset and mapping files, typed values).
    JUCE's String::getIntValue and getDoubleValue accumulate digits in a signed int that overflows
    on a long run of digits, so everything that reads a number someone else wrote goes through
    here instead: the leading number of the text, saturated at the type's limits, and independent
    of the C locale.
*/
struct NumberText
{
    /** The leading decimal number after optional blanks and sign; 0 when there is none or it is
        not finite. Out-of-range magnitudes give the largest finite double of that sign. */
    static double leadingDouble (const juce::String& text);

    /** The leading integer after optional blanks and sign ("12.7" gives 12); 0 when there is
        none. Out-of-range values saturate at the limits of int. */
    static int leadingInt (const juce::String& text);

    /** leadingInt for 64-bit values (times in milliseconds). */
    static juce::int64 leadingInt64 (const juce::String& text);

    /** True when the text starts with '1', 't' or 'y' in either case: how stored flags
        ("1", "true", "yes") are read. */
    static bool isTrueFlag (const juce::String& text);

    /** The attribute read as leadingInt, or defaultValue when the element does not have it:
        XmlElement::getIntAttribute without the overflow. */
    static int intAttribute (const juce::XmlElement& element, juce::StringRef name, int defaultValue = 0);
};

} // namespace mirvak
