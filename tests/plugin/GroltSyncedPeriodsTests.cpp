/*
 * Checks a table that maps an index to a fraction, its reverse lookup and one label, with a few
 * entries pinned by value.
 */
#include "plugin/GroltSyncedPeriods.h"

#include <gtest/gtest.h>

TEST (GroltParameterTable, SyncedPeriodFractions)
{
    using F = GroltSyncedPeriods::Fraction;
    EXPECT_EQ (GroltSyncedPeriods::getFraction (0), (F { 24, 1 }));
    EXPECT_EQ (GroltSyncedPeriods::getFraction (19), (F { 1, 4 }));
    EXPECT_EQ (GroltSyncedPeriods::getFraction (20), (F { 2, 12 })); // kept unreduced
    EXPECT_EQ (GroltSyncedPeriods::getFraction (32), (F { 1, 96 }));
    EXPECT_EQ (GroltSyncedPeriods::indexOf (F { 2, 24 }), 23);
    EXPECT_EQ (GroltSyncedPeriods::indexOf (F { 1, 12 }), 19); // only exact pairs match
    EXPECT_EQ (GroltSyncedPeriods::getLabel (26), "1/16T");

    // The round trip also shows that no pair occurs twice, since a duplicate would give two
    // indices the same answer.
    for (int i = 0; i < GroltSyncedPeriods::numPeriods; ++i)
        EXPECT_EQ (GroltSyncedPeriods::indexOf (GroltSyncedPeriods::getFraction (i)), i);
}
