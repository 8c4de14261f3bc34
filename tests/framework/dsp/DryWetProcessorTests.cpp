/*
 * Drives a DryWetProcessor through the parameters it adds to a ParamSet and reads back gains, mute
 * flags and the partner's value. The set is declared first in each test, so it outlives the
 * processor that works on it. With the link on, a change to one gain sets the other so that dry
 * minus wet stays at the stored offset, and the partner's own listeners hear that change as
 * Secondary.
 */
#include "framework/dsp/DryWetProcessor.h"
#include "support/RecordingListener.h"

#include <gtest/gtest.h>

using namespace mirvak;

TEST (DryWetProcessor, CreatesItsFiveParametersInOrder)
{
    ParamSet set ("PARAMS");
    DryWetProcessor dw (set, -48.0, 18.0);
    ASSERT_EQ (set.size(), 5);
    EXPECT_EQ (set.getIds(), juce::StringArray ({ "dry", "wet", "bypassDrySignal", "bypassWetSignal", "dryWetLink" }));
    EXPECT_TRUE (set.getParamById ("dryWetLink")->isMeta());
    EXPECT_EQ (set.getParamById ("dryWetLink")->getText (1.0f, 0), "linked");
    EXPECT_EQ (set.getParamById ("dry")->getText (-47.7f, 0), "-inf");
    // The dry gain starts at -3 dB: 10^(-3/20) = 0.70795.
    EXPECT_NEAR (dw.getDryGain(), 0.70795, 1e-5);
}

TEST (DryWetProcessor, GainsAndMutes)
{
    ParamSet set ("PARAMS");
    DryWetProcessor dw (set, -48.0, 18.0);
    set.getParamById ("dry")->setValue (-48.0, ChangeSource::Host, nullptr);
    set.getParamById ("wet")->setValue (6.0, ChangeSource::Host, nullptr);
    // The bottom of the range gives exact silence, not 10^(-48/20), which is about 0.004.
    EXPECT_EQ (dw.getDryGain(), 0.0f);
    EXPECT_NEAR (dw.getWetGain(), 1.99526, 1e-5);

    set.getParamById ("bypassWetSignal")->setValue (1.0, ChangeSource::Host, nullptr);
    EXPECT_TRUE (dw.isWetMuted());
    EXPECT_FALSE (dw.isDryMuted());
}

TEST (DryWetProcessor, LinkMovesThePartnerByTheSameDecibels)
{
    ParamSet set ("PARAMS");
    DryWetProcessor dw (set, -48.0, 18.0);
    auto* dry = set.getParamById ("dry");
    auto* wet = set.getParamById ("wet");
    juce::UndoManager undo;
    RecordingListener wetListener;
    wet->addListener (&wetListener);

    wet->setValue (-9.0, ChangeSource::Gesture, nullptr);
    set.getParamById ("dryWetLink")->setValue (1.0, ChangeSource::Gesture, nullptr);
    // The offset is dry minus wet when the link goes on: -3 - (-9) = 6.
    EXPECT_DOUBLE_EQ (dw.getLinkOffset(), 6.0);

    undo.beginNewTransaction();
    dry->setValue (0.0, ChangeSource::Gesture, &undo);
    EXPECT_DOUBLE_EQ (wet->getValue(), -6.0);
    EXPECT_EQ (wetListener.calls.back().source, ChangeSource::Secondary);

    wet->setValue (15.0, ChangeSource::Gesture, nullptr);
    EXPECT_DOUBLE_EQ (dry->getValue(), 18.0); // asked for 21, clamped

    // Undoing the linked change of dry brings dry back and wet follows through the link.
    wet->setValue (-6.0, ChangeSource::Gesture, nullptr);
    // Only dry's move from -3 to 0 was given the undo manager. Undoing it sets dry to -3, and the
    // link then puts wet at -3 - 6 = -9.
    undo.undo();
    EXPECT_DOUBLE_EQ (dry->getValue(), -3.0);
    EXPECT_DOUBLE_EQ (wet->getValue(), -9.0);
    wet->removeListener (&wetListener);
}

TEST (DryWetProcessor, RestoringALinkedStateLoadsTheStoredGainsExactly)
{
    ParamSet set ("PARAMS");
    DryWetProcessor dw (set, -48.0, 18.0);
    // A link acting during the load would let one stored gain push the other away from its stored
    // value.
    set.loadState (*juce::parseXML (R"(<PARAMS dry="-6" wet="-12" dryWetLink="1"/>)"));

    EXPECT_EQ (set.getParamById ("dry")->getValue(), -6.0);
    EXPECT_EQ (set.getParamById ("wet")->getValue(), -12.0);
    EXPECT_TRUE (dw.isLinked());

    // Later linked moves keep the stored offset of 6 dB.
    set.getParamById ("wet")->setValue (-10.0, ChangeSource::Gesture, nullptr);
    EXPECT_EQ (set.getParamById ("dry")->getValue(), -4.0);
}
