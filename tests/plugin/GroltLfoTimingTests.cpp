#include "plugin/GroltProcessor.h"
#include "support/IsolatedFolders.h"

#include <gtest/gtest.h>

namespace ChangeSource = mirvak::ChangeSource;

namespace
{
    struct Fixture
    {
        Fixture()
        {
            p.initialise();
            syncOrFree = p.getParamById ("lfoSyncOrFree");
            freeRate = p.getParamById ("lfoFreeRate");
            period = p.getParamById ("lfoSyncedPeriod");
        }

        // The user's settings (frozen parameters among them) are the fixture's own, whatever
        // tests ran before.
        IsolatedFolders folders;
        GroltProcessor p;
        mirvak::Param* syncOrFree;
        mirvak::Param* freeRate;
        mirvak::Param* period;
    };
}

TEST (GroltLfoTiming, FreeToSyncPicksTheNearestPeriodAndBackKeepsTheSpeed)
{
    Fixture f;
    f.freeRate->setValue (2.0, ChangeSource::Gesture, nullptr);
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 2.0f);

    f.syncOrFree->setValue (1.0, ChangeSource::Gesture, nullptr);
    EXPECT_TRUE (f.p.getLfoClock().isSynced());
    EXPECT_EQ (f.period->getValue(), 19.0); // "1/4" at 120 bpm in 4/4 is 2 Hz
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 2.0f);

    // While synced the period drives the clock and the free rate is ignored.
    f.period->setValue (13.0, ChangeSource::Gesture, nullptr); // "1/1"
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 0.5f);
    f.freeRate->setValue (7.0, ChangeSource::Host, nullptr);
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 0.5f);

    f.syncOrFree->setValue (0.0, ChangeSource::Gesture, nullptr);
    EXPECT_FALSE (f.p.getLfoClock().isSynced());
    EXPECT_DOUBLE_EQ (f.freeRate->getValue(), 0.5);
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 0.5f);
}

TEST (GroltLfoTiming, PeriodChangedWhileFreeIsOverwrittenBySync)
{
    Fixture f;
    f.freeRate->setValue (4.0, ChangeSource::Gesture, nullptr);
    f.period->setValue (3.0, ChangeSource::Gesture, nullptr);
    EXPECT_EQ (f.period->getValue(), 3.0);
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 4.0f);

    f.syncOrFree->setValue (1.0, ChangeSource::Gesture, nullptr);
    EXPECT_EQ (f.period->getValue(), 22.0); // "1/8" at 120 bpm is 4 Hz
}

TEST (GroltLfoTiming, AUserSwitchAndItsFollowUpsUndoTogether)
{
    Fixture f;
    auto& undo = f.p.getUndoManager();
    f.freeRate->setValue (1.0, ChangeSource::Gesture, nullptr);
    f.period->setValue (5.0, ChangeSource::Gesture, nullptr);

    undo.beginNewTransaction();
    f.syncOrFree->setValue (1.0, ChangeSource::Gesture, &undo);
    EXPECT_EQ (f.period->getValue(), 16.0);                  // "1/2": 1 s at 120 bpm
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 2); // the switch and the period; the rate stays 1

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (f.syncOrFree->getValue(), 0.0);
    EXPECT_EQ (f.period->getValue(), 5.0);
    EXPECT_FALSE (f.p.getLfoClock().isSynced());
    EXPECT_FALSE (undo.canUndo());
    // The LFO runs at the free rate it had before the switch.
    EXPECT_EQ (f.freeRate->getValue(), 1.0);
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 1.0f);

    ASSERT_TRUE (undo.redo());
    EXPECT_TRUE (f.p.getLfoClock().isSynced());
    EXPECT_EQ (f.period->getValue(), 16.0);
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 1.0f);
}

TEST (GroltLfoTiming, HostAndRestoreSwitchesRecordNothing)
{
    Fixture f;
    auto& undo = f.p.getUndoManager();

    f.p.getParameters()[19]->setValue (1.0f);
    EXPECT_TRUE (f.p.getLfoClock().isSynced());
    EXPECT_FALSE (undo.canUndo());

    // A restored state with both the switch and the period: the stored period wins.
    f.p.getParamSet().loadState (*juce::parseXML (R"(<PARAMS lfoSyncOrFree="0" lfoFreeRate="3"/>)"));
    f.p.getParamSet().loadState (*juce::parseXML (R"(<PARAMS lfoSyncOrFree="1" lfoSyncedPeriod="7"/>)"));
    EXPECT_TRUE (f.p.getLfoClock().isSynced());
    EXPECT_EQ (f.period->getValue(), 7.0);
    EXPECT_FLOAT_EQ (f.p.getLfoClock().getRate(), 1.0f / 8.0f); // "4/1": four bars of 2 s
    EXPECT_FALSE (undo.canUndo());
}

TEST (GroltLfoTiming, ClockFollowsHostTempoWhileSynced)
{
    LfoClock clock;
    LfoClock::HostInfo info;
    info.bpm = 90.0;
    info.timeSigNumerator = 6;
    info.timeSigDenominator = 8;
    clock.setHostInfo (info);
    clock.setPeriod ({ 1, 4 });

    clock.updateFromHost (true); // free: nothing is taken
    EXPECT_EQ (clock.getTempo(), 120.0);

    clock.setSync (true);
    // Sync from a rate of 0 looks for the longest period, then takes 90 bpm in 6/8.
    EXPECT_EQ (clock.getPeriod(), (GroltSyncedPeriods::Fraction { 24, 1 }));
    EXPECT_EQ (clock.getSignatureDenominator(), 8);

    clock.setPeriod ({ 1, 4 });
    clock.updateFromHost (true);
    EXPECT_FLOAT_EQ (clock.getRate(), 1.0f / (2.0f * (60.0f / 90.0f))); // 1/4 of a whole = two eighths

    info.bpm = 2.0; // below 10: treated as 10
    info.timeSigNumerator = 0;
    clock.setHostInfo (info);
    clock.updateFromHost (false);
    EXPECT_EQ (clock.getTempo(), 10.0);
    EXPECT_EQ (clock.getSignatureNumerator(), 1);
}

TEST (GroltLfoTiming, EveryPeriodIsMeasuredInBeatsOfTheSignature)
{
    // In 6/8 a beat is an eighth: a period's rate and the period nearest to its duration both
    // count in eighths, for every period of the table.
    LfoClock clock;
    LfoClock::HostInfo info;
    info.bpm = 90.0;
    info.timeSigNumerator = 6;
    info.timeSigDenominator = 8;
    clock.setHostInfo (info);
    clock.takeTempoFromHost();

    EXPECT_EQ (clock.beatsOfPeriod ({ 1, 4 }), 2.0);
    EXPECT_EQ (clock.beatsOfPeriod ({ 2, 3 }), 16.0 / 3.0);

    for (int i = 0; i < GroltSyncedPeriods::numPeriods; ++i)
    {
        const auto period = GroltSyncedPeriods::getFraction (i);
        const double beats = 8.0 * period.numerator / period.denominator;
        SCOPED_TRACE (GroltSyncedPeriods::getLabel (i).toStdString());
        EXPECT_FLOAT_EQ (clock.rateOfPeriod (period), (float) (90.0 / 60.0 / beats));
        EXPECT_EQ (clock.nearestPeriod (beats * 60.0 / 90.0), period);
    }
}
