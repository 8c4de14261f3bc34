/*
 * Tests the value rules of float, int and bool parameters on their own: the third constructor
 * argument is null, so no parameter set or processor takes part. A value enters through setValue()
 * with a source, and that source decides whether a tiny change is dropped and whether an undo step
 * is recorded. Listeners then hear the result. Adding a listener already triggers one call with
 * the current value, so the tests count changes after registration or skip that first call.
 */
#include "framework/params/ParamBool.h"
#include "framework/params/ParamFloat.h"
#include "framework/params/ParamInt.h"
#include "support/RecordingListener.h"

#include <gtest/gtest.h>

using namespace mirvak;

namespace
{
    // The result is constructed directly in the caller's variable, as C++17 guarantees for a
    // returned temporary, so no listener list or value is copied or moved.
    ParamFloat makePercent (double initial = 50.0)
    {
        return ParamFloat ("drive", "Drive", nullptr, initial, 0.0, 100.0, 0.1, "%", true);
    }
}

TEST (Param, ClampsIntoRangeAndIgnoresChangesWithinAQuarterStep)
{
    ParamFloat p ("drive", "Drive", nullptr, 50.0, 0.0, 100.0, 0.1, "%", true);
    RecordingListener l;
    p.addListener (&l);

    // The step is 0.1, so a quarter step is 0.025. A move of 0.02 is below it and is dropped
    // without a call to the listener.
    p.setValue (50.02, ChangeSource::Gesture, nullptr);
    EXPECT_EQ (p.getValue(), 50.0);
    EXPECT_EQ (l.changesAfterRegistration(), 0);

    // A move of 0.03 is above 0.025 and lands. The stored value is 50.03, not 50.0: the step sets
    // the threshold here and does not snap the value to a grid.
    p.setValue (50.03, ChangeSource::Gesture, nullptr);
    EXPECT_DOUBLE_EQ (p.getValue(), 50.03);
    EXPECT_EQ (l.changesAfterRegistration(), 1);

    // Out-of-range requests are clamped, not refused: 150 becomes 100 and -5 becomes 0.
    p.setValue (150.0, ChangeSource::Host, nullptr);
    EXPECT_EQ (p.getValue(), 100.0);
    p.setValue (-5.0, ChangeSource::Host, nullptr);
    EXPECT_EQ (p.getValue(), 0.0);

    // A NaN from a host or a file never becomes the value.
    p.setValue (std::numeric_limits<double>::quiet_NaN(), ChangeSource::Host, nullptr);
    EXPECT_EQ (p.getValue(), 0.0);
    p.removeListener (&l);
}

// Within a quarter step only jitter is dropped: a switch that the request flips (the host's 0..1
// value is kept, so 0.41 -> 0.65 is off -> on) and a restored value always land.
TEST (Param, SwitchFlipsAndRestoresLandWithinAQuarterStep)
{
    struct Case
    {
        double from, to;
        int source;
        bool lands;
    };

    ParamBool link ("link", "Dry Wet Link", nullptr, 0.0, {}, true);

    // All five moves are smaller than 0.25, a quarter of the switch's step of 1, so distance alone
    // would drop them. The first three cross 0.5 and land: 0.527201 -> 0.498465 moves by under
    // 0.03 but turns the switch off. The last two stay on one side of 0.5 and are dropped.
    for (const auto& c : { Case { 0.409444, 0.653710, ChangeSource::Host, true },
                           Case { 0.527201, 0.498465, ChangeSource::Restore, true },
                           Case { 0.441426, 0.685329, ChangeSource::Gesture, true },
                           Case { 0.532998, 0.510013, ChangeSource::Host, false }, // on either way
                           Case { 0.100000, 0.300000, ChangeSource::Host, false } })
    {
        // The starting value is written as a restore because restores land however small the move
        // is. With another source, a case could start from a value left by the case before it.
        link.setValue (c.from, ChangeSource::Restore, nullptr);
        link.setValue (c.to, c.source, nullptr);
        EXPECT_EQ (link.getValue(), c.lands ? c.to : c.from) << c.from << " -> " << c.to;
    }

    ParamFloat depth ("crushModDepth", "Crush Mod Depth", nullptr, 0.0, 0.0, 100.0, 0.1, "%", true);
    RecordingListener l;
    depth.setValue (47.0341, ChangeSource::Host, nullptr);
    depth.addListener (&l);
    // The move is 0.0053, far below the quarter step of 0.025, so the host's write is dropped
    // while the same value as a restore lands two lines on.
    depth.setValue (47.0394, ChangeSource::Host, nullptr);
    EXPECT_EQ (depth.getValue(), 47.0341);
    depth.setValue (47.0394, ChangeSource::Restore, nullptr);
    EXPECT_EQ (depth.getValue(), 47.0394);
    depth.setValue (47.0394, ChangeSource::Restore, nullptr);
    EXPECT_EQ (l.changesAfterRegistration(), 1); // the same value again is no change
    depth.removeListener (&l);
}

TEST (Param, NewListenerHearsTheCurrentValueAsRestore)
{
    ParamFloat p ("lowpassFreq", "Lowpass Freq", nullptr, 8000.0, 20.0, 20000.0, 1.0, "Hz", true);
    p.setSkewForCentre (1000.0);
    RecordingListener l;
    p.addListener (&l);
    p.addListener (&l); // already present: not added twice, but told the value again

    // One call for each addListener(), although the second one registers nothing new.
    ASSERT_EQ (l.calls.size(), 2u);
    EXPECT_EQ (l.calls[0].value, 8000.0);
    EXPECT_DOUBLE_EQ (l.calls[0].normalised, p.convertToNormalised (8000.0));
    EXPECT_EQ (l.calls[0].source, ChangeSource::Restore);

    p.setValue (900.0, ChangeSource::Midi, nullptr);
    EXPECT_EQ (l.calls.size(), 3u); // one registration only
    p.removeListener (&l);
}

TEST (Param, RecordedSourcesOnlyWithAnUndoManager)
{
    struct Case
    {
        int source;
        bool recorded;
    };
    // The undo manager is passed in for all six sources, so the source alone decides what is
    // recorded: gestures and secondary changes are, the other four are applied without leaving an
    // undo step.
    const Case cases[] = { { ChangeSource::Host, false },    { ChangeSource::Gesture, true },
                           { ChangeSource::Midi, false },    { ChangeSource::UndoRedo, false },
                           { ChangeSource::Restore, false }, { ChangeSource::Secondary, true } };

    for (const auto& c : cases)
    {
        // Parameter, undo manager and listener are fresh for each case. A shared manager would
        // still report canUndo() from an earlier recorded case, and a parameter already at 20
        // would see no change.
        auto p = makePercent (10.0);
        juce::UndoManager undo;
        RecordingListener l;
        p.addListener (&l);

        undo.beginNewTransaction();
        p.setValue (20.0, c.source, &undo);

        EXPECT_EQ (p.getValue(), 20.0) << "source " << c.source;
        EXPECT_EQ (undo.canUndo(), c.recorded) << "source " << c.source;
        // Listeners hear a recorded change once, with the caller's source.
        ASSERT_EQ (l.changesAfterRegistration(), 1) << "source " << c.source;
        EXPECT_EQ (l.calls.back().source, c.source);
        p.removeListener (&l);
    }
}

TEST (Param, ChangesInOneTransactionUndoInOneStep)
{
    auto p = makePercent (10.0);
    ParamFloat other ("crush", "Crush", nullptr, 0.0, 0.0, 100.0, 0.1, "%", true);
    juce::UndoManager undo;

    undo.beginNewTransaction();
    p.setValue (20.0, ChangeSource::Gesture, &undo);
    p.setValue (30.0, ChangeSource::Gesture, &undo);
    other.setValue (5.0, ChangeSource::Gesture, &undo);

    // The steps 10 -> 20 and 20 -> 30 merge into one action, 10 -> 30, and "crush" 0 -> 5 is the
    // second. One undo() therefore takes both parameters back, and redo() goes straight to 30
    // without stopping at 20.
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 2); // the two of "drive" coalesced

    RecordingListener l;
    p.addListener (&l);
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (p.getValue(), 10.0);
    EXPECT_EQ (other.getValue(), 0.0);
    EXPECT_EQ (l.calls.back().source, ChangeSource::UndoRedo);
    EXPECT_FALSE (undo.canUndo());

    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (p.getValue(), 30.0);
    EXPECT_EQ (other.getValue(), 5.0);

    // A new transaction is a new step.
    undo.beginNewTransaction();
    p.setValue (40.0, ChangeSource::Gesture, &undo);
    // Only 30 -> 40 is taken back. Without the new transaction this change would have joined the
    // earlier step, and undo would have gone back to 10.
    undo.undo();
    EXPECT_EQ (p.getValue(), 30.0);
    p.removeListener (&l);
}

TEST (Param, ListenersAreCalledLastAddedFirstAndMayRemoveThemselves)
{
    auto p = makePercent();
    std::vector<int> order;

    struct Listener : Param::Listener
    {
        Listener (int i, std::vector<int>& o, Param& pp) : id (i), order (o), param (pp) {}
        void paramValueChanged (Param*, double, double, int source) override
        {
            // Registration itself calls back with Restore. Skipping it leaves only the rounds
            // started by setValue() in `order`.
            if (source == ChangeSource::Restore)
                return;
            order.push_back (id);
            // Both removals happen while the parameter is still going through its listeners, so
            // its loop has to cope with the list shrinking under it.
            if (removeSelf)
                param.removeListener (this);
            if (alsoRemove != nullptr)
                param.removeListener (alsoRemove);
        }
        int id;
        std::vector<int>& order;
        Param& param;
        bool removeSelf = false;
        Param::Listener* alsoRemove = nullptr;
    };

    Listener a (1, order, p), b (2, order, p), c (3, order, p);
    p.addListener (&a);
    p.addListener (&b);
    p.addListener (&c);

    p.setValue (60.0, ChangeSource::Gesture, nullptr);
    EXPECT_EQ (order, (std::vector<int> { 3, 2, 1 }));

    order.clear();
    b.removeSelf = true;
    p.setValue (70.0, ChangeSource::Gesture, nullptr);
    // b takes itself out during this round, yet a, which comes after it, must not be skipped. The
    // removal first shows in the next round, as 3, 1.
    EXPECT_EQ (order, (std::vector<int> { 3, 2, 1 }));

    order.clear();
    p.setValue (80.0, ChangeSource::Gesture, nullptr);
    EXPECT_EQ (order, (std::vector<int> { 3, 1 }));

    // A listener that removes one yet to be called: the removed one is not called.
    order.clear();
    c.alsoRemove = &a;
    p.setValue (90.0, ChangeSource::Gesture, nullptr);
    // b is already gone. c is called first and removes a, so nobody is left to call after 3.
    EXPECT_EQ (order, (std::vector<int> { 3 }));
    // c is the last one still registered, since b removed itself and a was removed by c.
    p.removeListener (&c);
}

TEST (Param, ConversionsPerKind)
{
    ParamFloat freq ("lowpassFreq", "Lowpass Freq", nullptr, 8000.0, 20.0, 20000.0, 1.0, "Hz", true);
    freq.setSkewForCentre (1000.0);
    // On a linear scale 1000 Hz would sit at 980 / 19980, about 0.05. The skew moves it to the
    // middle while both ends of the range stay where they are.
    EXPECT_NEAR (freq.convertToNormalised (1000.0), 0.5, 1e-12);
    EXPECT_NEAR (freq.convertFromNormalised (0.5), 1000.0, 1e-9);
    EXPECT_EQ (freq.convertFromNormalised (0.0), 20.0);
    EXPECT_NEAR (freq.convertFromNormalised (1.0), 20000.0, 1e-9);

    for (double v : { 20.0, 57.0, 440.0, 8000.0, 19999.0 })
        EXPECT_NEAR (freq.convertFromNormalised (freq.convertToNormalised (v)), v, 1e-9) << v;

    ParamInt period ("lfoSyncedPeriod", "LFO Synced Period", nullptr, 19.0, 0.0, 32.0, 1, {}, true);
    EXPECT_EQ (period.convertFromNormalised (0.5), 16.0);
    EXPECT_EQ (period.convertToNormalised (16.0), 0.5);
    EXPECT_EQ (period.convertFromNormalised (0.5 / 32.0), 0.0); // 0.5 rounds to even: 0
    EXPECT_EQ (period.convertFromNormalised (1.5 / 32.0), 2.0); // 1.5 rounds to even: 2

    ParamBool toggle ("bypassFilter", "Bypass Filter", nullptr, 0.0, {}, true);
    // A switch converts without rounding to 0 or 1, so a host's in-between value survives the way
    // in and out.
    EXPECT_EQ (toggle.convertToNormalised (0.7), 0.7);
    EXPECT_EQ (toggle.convertFromNormalised (0.3), 0.3);
    // The count includes both ends: 0 and 1 make 2, 0 to 32 in steps of 1 makes 33, and 100 / 0.1
    // + 1 makes 1001.
    EXPECT_EQ (toggle.getNumSteps(), 2);
    EXPECT_EQ (period.getNumSteps(), 33);
    EXPECT_EQ (makePercent().getNumSteps(), 1001);
}

TEST (Param, TextLabelsAndNumbers)
{
    ParamFloat dry ("dry", "Dry", nullptr, -3.0, -48.0, 18.0, 0.1, "dB", true);
    // The label covers the values that round to -48, not just -48 itself: -47.5 still shows
    // "-inf", while -47.4 rounds to -47 and is shown as a number.
    dry.setValueLabel (-48, "-inf");

    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = { { -48.0f, "-inf" },   { -47.6f, "-inf" }, { -47.5f, "-inf" },
                           { -47.4f, "-47.40" }, { -3.0f, "-3.00" }, { 12.345f, "12.35" } };

    for (const auto& c : cases)
        EXPECT_EQ (dry.getText (c.value, 0), c.text) << c.value;

    // A length above 0 cuts the text to that many characters, so "12.34" becomes "12."; 0 sets no
    // limit.
    EXPECT_EQ (dry.getText (12.34f, 3), "12.");
    EXPECT_EQ (dry.getText (-48.0f, 3), "-inf"); // labels are never shortened

    ParamInt type ("filterType", "Filter Type", nullptr, 0.0, 0.0, 1.0, 1, {}, true);
    type.setValueLabel (0, "lowpass");
    type.setValueLabel (1, "hipass");
    EXPECT_EQ (type.getText (1.0f, 0), "hipass");
    // Setting a label for the same value again replaces the first one.
    type.setValueLabel (1, "highpass");
    EXPECT_EQ (type.getText (1.0f, 0), "highpass");

    ParamInt plain ("steps", "Steps", nullptr, 0.0, -10.0, 10.0, 1, {}, true);
    EXPECT_EQ (plain.getText (2.5f, 1), "2"); // ties to even, length ignored
    EXPECT_EQ (plain.getText (-3.5f, 1), "-4");
    EXPECT_EQ (plain.getText (7.4f, 0), "7");
}

TEST (Param, FrozenFlagNotifiesOnChangeOnly)
{
    auto p = makePercent();
    RecordingListener l;
    p.addListener (&l);

    p.setFrozen (true);
    p.setFrozen (true);
    EXPECT_TRUE (p.isFrozen());
    // One call after two identical requests. Registration adds none here, unlike for the value.
    ASSERT_EQ (l.frozenCalls.size(), 1u);
    EXPECT_TRUE (l.frozenCalls[0].second);

    p.setFrozen (false);
    EXPECT_EQ (l.frozenCalls.size(), 2u);
    EXPECT_EQ (p.getValue(), 50.0); // the value is never touched
    p.removeListener (&l);
}

TEST (Param, MidiValuesCoverTheRange)
{
    auto p = makePercent (0.0);
    p.setValueFromMidi (127, ChangeSource::Midi);
    EXPECT_EQ (p.getValue(), 100.0);
    p.setValueFromMidi (0, ChangeSource::Midi);
    EXPECT_EQ (p.getValue(), 0.0);

    // A widget gesture never moves a non-meta parameter through its MIDI path.
    p.setValueFromMidi (64, ChangeSource::Gesture);
    EXPECT_EQ (p.getValue(), 0.0);
    p.setMeta (true);
    p.setValueFromMidi (127, ChangeSource::Gesture);
    EXPECT_EQ (p.getValue(), 100.0);
}
