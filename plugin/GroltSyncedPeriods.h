#pragma once

#include <juce_core/juce_core.h>

/** The 33 musical periods of the tempo-synced LFO, by the value of "lfoSyncedPeriod".

    Each period is a fraction of a whole note (four quarter notes). The fractions are kept exactly as
    listed, three of them unreduced (2/12, 2/24, 2/48), because the reverse lookup matches the pairs
    exactly. The labels are built once per process and shared by every instance.
*/
struct GroltSyncedPeriods
{
    struct Fraction
    {
        int numerator = 1, denominator = 1;
        bool operator== (const Fraction& o) const noexcept
        {
            return numerator == o.numerator && denominator == o.denominator;
        }
        bool operator!= (const Fraction& o) const noexcept { return ! operator== (o); }
    };

    static constexpr int numPeriods = 33;
    static constexpr int defaultIndex = 19; // "1/4"

    /** The fraction of a value, clamped into 0..32. */
    static Fraction getFraction (int index) noexcept;

    /** The label shown for a value ("16/1d", "1/4", "1/64T"). */
    static const juce::String& getLabel (int index);

    /** The value whose fraction equals the pair exactly, or 19 when none does. */
    static int indexOf (Fraction fraction) noexcept;
};
