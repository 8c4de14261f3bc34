/*
 * One constant table drives lookups in both directions: an index gives a fraction or a label, and
 * a fraction gives back its index. The index is the position in the table, so rows cannot be
 * reordered without changing what an existing value means.
 */
#include "GroltSyncedPeriods.h"

namespace
{
    // "d" is a dotted length (1.5 times), "T" a triplet (2/3 times).
    struct Entry
    {
        const char* label;
        int numerator, denominator;
    };

    // Rows of three run dotted, plain, triplet, from longest to shortest, so 1/4 sits at 6 × 3 + 1
    // = 19, the default index.
    constexpr Entry entries[GroltSyncedPeriods::numPeriods] = {
        // clang-format off
        { "16/1d", 24, 1 }, { "16/1", 16, 1 }, { "16/1T", 32, 3 },
        { "8/1d", 12, 1 },  { "8/1", 8, 1 },   { "8/1T", 16, 3 },
        { "4/1d", 6, 1 },   { "4/1", 4, 1 },   { "4/1T", 8, 3 },
        { "2/1d", 3, 1 },   { "2/1", 2, 1 },   { "2/1T", 4, 3 },
        { "1/1d", 3, 2 },   { "1/1", 1, 1 },   { "1/1T", 2, 3 },
        { "1/2d", 3, 4 },   { "1/2", 1, 2 },   { "1/2T", 1, 3 },
        { "1/4d", 3, 8 },   { "1/4", 1, 4 },   { "1/4T", 2, 12 },
        { "1/8d", 3, 16 },  { "1/8", 1, 8 },   { "1/8T", 2, 24 },
        { "1/16d", 3, 32 }, { "1/16", 1, 16 }, { "1/16T", 2, 48 },
        { "1/32d", 3, 64 }, { "1/32", 1, 32 }, { "1/32T", 1, 48 },
        { "1/64d", 3, 128 },{ "1/64", 1, 64 }, { "1/64T", 1, 96 },
    };
    // clang-format on
}

GroltSyncedPeriods::Fraction GroltSyncedPeriods::getFraction (int index) noexcept
{
    const auto& e = entries[juce::jlimit (0, numPeriods - 1, index)];
    return { e.numerator, e.denominator };
}

const juce::String& GroltSyncedPeriods::getLabel (int index)
{
    // The first call builds the array and allocates; later calls only index it, and the returned
    // reference points into it.
    static const juce::StringArray labels = []
    {
        juce::StringArray result;

        for (const auto& e : entries)
            result.add (e.label);

        return result;
    }();

    return labels.getReference (juce::jlimit (0, numPeriods - 1, index));
}

int GroltSyncedPeriods::indexOf (Fraction fraction) noexcept
{
    // Pairs are compared unreduced: 2/12 gives 20, but 1/6 matches no entry and gives 19.
    for (int i = 0; i < numPeriods; ++i)
        if (getFraction (i) == fraction)
            return i;

    return defaultIndex;
}
