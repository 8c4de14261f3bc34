// Grolt's own editor on a real processor: the panels' layout at every size, their enable rules,
// the filter pair, the LFO's period grid, and the editor opened and closed under automation.

#include "plugin/GroltProcessor.h"
#include "plugin/editor/GroltEditor.h"
#include "plugin/editor/GroltMainComponent.h"
#include "support/EditorTicks.h"
#include "support/HostAutomation.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
    // Opens Grolt's editor on a real processor and checks what it shows after parameter changes.
    // The fixture initialises the processor, puts the editor on the desktop and waits for its
    // refresh ticks. A test then writes parameters as the host would, calls settle() so the editor
    // can catch up, and reads the widgets back through panel(). Mouse tests send positions in
    // editor coordinates. The last test does without the fixture: it builds and deletes 200
    // editors in turn on one processor while automation runs.
    struct GroltEditorFixture : ::testing::Test
    {
        GroltEditorFixture()
        {
            processor.initialise();
            // The caller owns the editor that JUCE hands back, so it goes straight into the
            // unique_ptr. The cast gives null for any other editor class, and the next line would
            // then dereference it.
            editor.reset (dynamic_cast<GroltEditor*> (processor.createEditorIfNeeded()));
            editor->addToDesktop (0);
            editor->setVisible (true);
            // The ASSERT inside settle() returns from settle() alone. A timeout marks the test as
            // failed, but the code after the call still runs.
            settle();
        }

        ~GroltEditorFixture() override
        {
            // The processor has to forget its active editor before the object goes. The drain
            // comes last, while the processor still exists, so messages left by the closing editor
            // are handled with it alive.
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            messagepump::drain();
        }

        /** Two refresh ticks from now: every flag set before has been applied. */
        void settle() { ASSERT_TRUE (editorticks::waitFor (*editor)) << "the editor stopped ticking"; }

        GroltMainComponent& panel() { return editor->getMainPanel(); }
        mirvak::Param& param (const char* id) { return *processor.getParamById (id); }

        // The null undo manager means these writes leave no undo step, so a test of the undo
        // history sees just the edits made through the widgets.
        void set (const char* id, double value) { param (id).setValue (value, mirvak::ChangeSource::Host, nullptr); }

        // Converts through the component tree, so widgets with different parents can be compared
        // in one coordinate system.
        juce::Rectangle<int> inPanel (juce::Component& c) { return panel().getLocalArea (&c, c.getLocalBounds()); }

        void mouse (juce::Point<float> position, juce::ModifierKeys mods)
        {
            pointer.send (*editor, position, mods);
        }

        // Members are built in this order and destroyed in reverse: the folders are in place
        // before the processor is constructed and outlast it, and the assertion catcher covers the
        // processor's whole life.
        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        GroltProcessor processor;
        std::unique_ptr<GroltEditor> editor;
        SyntheticMouse pointer;
    };
}

TEST_F (GroltEditorFixture, OpensAtItsDefaultSizeWithItsOwnLook)
{
    EXPECT_EQ (editor->getWidth(), GroltEditor::defaultWidth);
    EXPECT_EQ (editor->getHeight(), GroltEditor::defaultHeight);
    EXPECT_EQ (&editor->getLookAndFeel(), (juce::LookAndFeel*) &editor->getGroltLookAndFeel());
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
}

TEST_F (GroltEditorFixture, TheLayoutFollowsItsFormulasAtEverySize)
{
    struct Size { int w, h; };

    for (const auto& size : { Size { 356, 150 }, Size { 750, 316 }, Size { 1000, 422 } })
    {
        editor->setSize (size.w, size.h);
        // Read back from the editor rather than taken from size.h, so the formulas are checked
        // against the height it really has. At 1000 x 422 the header is 59, the footer 38 and the
        // panel 325 high.
        const int h = editor->getHeight();
        const int header = juce::roundToInt (0.14 * h), footer = juce::roundToInt (0.09 * h);
        EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (0, header, editor->getWidth(), h - header - footer)) << size.w;

        const int pw = panel().getWidth(), ph = panel().getHeight();
        const int k = juce::roundToInt (0.41 * ph), b = juce::roundToInt (0.27 * ph), m = juce::roundToInt (0.022 * pw);
        // Centres the knob row on b, with integer division. For a panel of 1000 x 325, k = 133, b
        // = 88 and m = 22, so top = 88 - 66 = 22.
        const int top = b - k / 2;
        EXPECT_EQ (panel().getDriveKnob().getBounds(), juce::Rectangle<int> (m, top, k, k)) << size.w;
        // Leaves room for one more knob between the two, with a margin on either side. With m = 22
        // and k = 133 the drive knob ends at 155, the free place runs from 177 to 310, and this
        // knob starts at 332.
        EXPECT_EQ (panel().getDownsampKnob().getBounds(), juce::Rectangle<int> (3 * m + 2 * k, top, k, k)) << size.w;
        EXPECT_EQ (panel().getFilterPanel().getBounds(),
                   juce::Rectangle<int> (panel().getDownsampKnob().getRight() + m, top, juce::roundToInt (0.26 * pw), k)) << size.w;

        const int a = juce::roundToInt (0.1 * ph), p = juce::roundToInt (0.77 * pw), q = juce::roundToInt (0.1 * pw);
        // The fader starts a below the top of the knobs and ends at ph - top, so the space under
        // it equals the space above the knob row.
        EXPECT_EQ (panel().getDryFader().getBounds(), juce::Rectangle<int> (p, top + a, q, ph - 2 * top - a)) << size.w;
        EXPECT_EQ (panel().getWetFader().getX(), p + juce::roundToInt (1.07 * q)) << size.w;

        // The depth strip's resonance knob sits under the filter's resonance knob.
        auto& depthRes = panel().getModDepthStrip().getResonanceDepthKnob();
        // The high-pass knob can stand for either filter type, even while hidden, because both
        // pairs share the same bounds. The two knobs compared have different parents, hence
        // inPanel(); one pixel is allowed for rounding.
        auto& filterRes = panel().getFilterPanel().getHipassResKnob();
        EXPECT_NEAR (inPanel (depthRes).getCentreX(), inPanel (filterRes).getCentreX(), 1) << size.w;

        // The title sits on the rule, at 0.58 of the height.
        EXPECT_NEAR (panel().getModulationTitle().getBounds().getCentreY(), juce::roundToInt (0.58 * ph), 1) << size.w;

        // Nothing pokes out of the panel.
        for (auto* child : panel().getChildren())
            EXPECT_TRUE (panel().getLocalBounds().contains (child->getBounds()) || child->getBounds().isEmpty())
                << child->getName() << " at " << size.w << ": " << child->getBounds().toString();
    }
}

TEST_F (GroltEditorFixture, BypassedSignalsDisableTheirFadersAndTheLink)
{
    set ("bypassDrySignal", 1.0);
    set ("bypassWetSignal", 1.0);
    settle();
    EXPECT_FALSE (panel().getDryFader().isEnabled());
    EXPECT_FALSE (panel().getWetFader().isEnabled());
    EXPECT_FALSE (panel().getLinkToggle().isEnabled());
    EXPECT_TRUE (panel().getDryToggle().isEnabled()); // the switch itself stays usable

    // One live signal is enough for the link: with the dry signal still bypassed, the toggle
    // becomes usable again.
    set ("bypassWetSignal", 0.0);
    settle();
    EXPECT_TRUE (panel().getWetFader().isEnabled());
    EXPECT_TRUE (panel().getLinkToggle().isEnabled());

    // Leaving MIDI-learn mode enables every widget, then the panels' own rules apply again.
    editor->setMidiLearnActive (true);
    editor->setMidiLearnActive (false);
    settle();
    // This is the check that matters after learn mode. The dry signal is still bypassed, so its
    // fader would be enabled here if the panel's rules had not been applied again.
    EXPECT_FALSE (panel().getDryFader().isEnabled());
    EXPECT_TRUE (panel().getWetFader().isEnabled());
}

TEST_F (GroltEditorFixture, TheFilterShowsThePairOfItsTypeInOnePlace)
{
    auto& filter = panel().getFilterPanel();
    EXPECT_TRUE (filter.getLowpassFreqKnob().isVisible());
    EXPECT_FALSE (filter.getHipassFreqKnob().isVisible());

    set ("filterType", 1.0);
    settle();
    EXPECT_FALSE (filter.getLowpassFreqKnob().isVisible());
    EXPECT_TRUE (filter.getHipassFreqKnob().isVisible());
    EXPECT_TRUE (filter.getHipassResKnob().isVisible());
    // Bounds are compared while the low-pass pair is hidden, so the layout must place both pairs
    // whichever one shows.
    EXPECT_EQ (filter.getHipassFreqKnob().getBounds(), filter.getLowpassFreqKnob().getBounds());
    EXPECT_EQ (filter.getHipassResKnob().getBounds(), filter.getLowpassResKnob().getBounds());

    // The depths reach the hidden pair too.
    set ("filterFreqModDepth", 50.0);
    set ("filterResModDepth", 25.0);
    settle();

    // Depth parameters are percentages and the knobs take proportions: 50 becomes 0.5, and 25
    // becomes 0.25 for the resonance pair below.
    for (auto* knob : { &filter.getLowpassFreqKnob(), &filter.getHipassFreqKnob() })
        EXPECT_FLOAT_EQ (knob->getModulationDepth(), 0.5f);

    for (auto* knob : { &filter.getLowpassResKnob(), &filter.getHipassResKnob() })
        EXPECT_FLOAT_EQ (knob->getModulationDepth(), 0.25f);

    // Switched off: everything but the switch is disabled.
    set ("bypassFilter", 1.0);
    settle();
    EXPECT_FALSE (filter.getTypeSelector().isEnabled());
    EXPECT_FALSE (filter.getHipassFreqKnob().isEnabled());
    EXPECT_FALSE (filter.getResLabel().isEnabled());
    EXPECT_TRUE (filter.getBypassToggle().isEnabled());

    // The knobs of the main panel show their depths as well.
    set ("crushModDepth", 100.0);
    settle();
    EXPECT_FLOAT_EQ (panel().getCrushKnob().getModulationDepth(), 1.0f);
}

TEST_F (GroltEditorFixture, TheSyncedPeriodKnobOpensItsGridOnAClickOnly)
{
    auto& lfo = panel().getLfoPanel();
    set ("lfoSyncOrFree", 1.0);
    // Must follow the switch to sync, which writes the period itself and would overwrite a value
    // set earlier.
    set ("lfoSyncedPeriod", 19.0); // switching to sync picked the period nearest the free rate
    settle();
    ASSERT_TRUE (lfo.getSyncedPeriodKnob().isVisible());
    EXPECT_FALSE (lfo.getFreeRateKnob().isVisible());
    EXPECT_EQ (lfo.getPeriodDisplay().getMainButton().getButtonText(), "1/4");

    auto& knob = lfo.getSyncedPeriodKnob();
    const auto centre = editor->getLocalPoint (&knob, knob.getLocalBounds().getCentre()).toFloat();
    const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    mouse ({ 1.0f, 1.0f }, {});

    // A drag turns the knob and opens nothing.
    mouse (centre, button);
    mouse (centre.translated (0.0f, -20.0f), button);
    mouse (centre.translated (0.0f, -40.0f), button);
    // Released where the drag ended, so letting go adds no movement of its own.
    mouse (centre.translated (0.0f, -40.0f), {});
    // Handles whatever the drag queued. Without it, the check that no menu shows could pass merely
    // because an opening was still pending.
    messagepump::drain();
    EXPECT_FALSE (lfo.getPeriodDisplay().getPopupMenu().isShowingMenu());
    EXPECT_NE (param ("lfoSyncedPeriod").getValue(), 19.0);

    // A click opens the grid.
    pointer.advance (1000);
    mouse (centre, button);
    mouse (centre, {});
    // The menu may appear some messages after the release, so this pumps until it shows, and fails
    // if it never does.
    EXPECT_TRUE (messagepump::until ([&] { return lfo.getPeriodDisplay().getPopupMenu().isShowingMenu(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    messagepump::drain();

    // Choosing the triplet of 1/8 is one undoable edit. (The grid shows 19 first: it only
    // reports a choice that differs from what it shows.)
    set ("lfoSyncedPeriod", 19.0);
    settle();
    auto& undo = processor.getUndoManager();
    // The drag above may have left undo steps. Starting from an empty history is what lets the
    // final canUndo() check prove that the choice made exactly one.
    undo.clearUndoHistory();
    // The options are in parameter order, so entry 23 stands for value 23. triggerClick() is
    // asynchronous in JUCE, and the value changes only once the messages are pumped.
    lfo.getPeriodDisplay().getPopupMenu().getOptions()[23]->triggerClick();
    messagepump::drain();
    EXPECT_EQ (param ("lfoSyncedPeriod").getValue(), 23.0);
    EXPECT_EQ (lfo.getPeriodDisplay().getMainButton().getButtonText(), "1/8t");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (param ("lfoSyncedPeriod").getValue(), 19.0);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (GroltEditorFixture, PeriodTextsFollowTheParameterOrder)
{
    struct Case { int index; const char* text; };
    for (const auto& c : { Case { 0, "16/1d" }, Case { 1, "16/1" }, Case { 2, "16/1t" }, Case { 19, "1/4" }, Case { 23, "1/8t" }, Case { 32, "1/64t" } })
    {
        // Periods come in threes, dotted, plain, triplet, with the length halving from one group
        // to the next. Index 19 = 3 * 6 + 1 is the plain form of the seventh length, 1/4; 23 = 3 *
        // 7 + 2 is the triplet of 1/8.
        EXPECT_EQ (GroltLfoControlsComponent::periodText (c.index), c.text);

        // The parameter's own label names the same period (it writes the triplet mark as "T").
        const auto label = param ("lfoSyncedPeriod").getText ((float) c.index, 0);
        EXPECT_EQ (label.toLowerCase(), juce::String (c.text).toLowerCase()) << c.index;
    }
}

TEST_F (GroltEditorFixture, ThePeriodGridKeepsTheMenusTextColoursThroughLookAndFeelChanges)
{
    // Before it is first opened and after every look-and-feel change, not only while it shows: the
    // panel's own button text would hardly read on the menu's background.
    auto& look = editor->getGroltLookAndFeel();
    // Both expected colours are read once, before the change is sent, so the second pass compares
    // with the same values as the first.
    const auto text = look.findColour (juce::PopupMenu::textColourId);
    const auto highlight = look.findColour (juce::PopupMenu::highlightedTextColourId);
    auto& display = panel().getLfoPanel().getPeriodDisplay();
    ASSERT_NE (display.findColour (juce::TextButton::textColourOffId), text); // else the check would prove nothing

    // The first pass checks the options as built, with the menu never opened; the second checks
    // them after the change has gone through the whole editor.
    for (const bool changed : { false, true })
    {
        if (changed)
            editor->sendLookAndFeelChange();

        for (auto* option : display.getPopupMenu().getOptions())
        {
            EXPECT_EQ (option->findColour (juce::TextButton::textColourOffId), text) << changed;
            EXPECT_EQ (option->findColour (juce::TextButton::textColourOnId), highlight) << changed;
        }
    }
}

TEST_F (GroltEditorFixture, PicturesForReview)
{
    // Renders the editor for a person to look at: GROLT_PICTURES_DIR=folder.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("GROLT_PICTURES_DIR", {});

    if (folder.isEmpty())
        GTEST_SKIP() << "set GROLT_PICTURES_DIR to write the pictures";

    auto save = [&] (const juce::String& name, float scale)
    {
        // Waiting here lets callers set sizes and parameters and save at once, with the picture
        // showing the result.
        settle();
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
        juce::File file (juce::File (folder).getChildFile (name + ".png"));
        // JUCE's FileOutputStream appends to an existing file, so a picture from an earlier run
        // would otherwise stay in front of the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // Returns from the lambda alone, so after a failed write the test goes on to the next
        // picture.
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    };

    for (const auto& [w, h] : { std::pair<int, int> { 356, 150 }, { 750, 316 }, { 1000, 422 } })
    {
        editor->setSize (w, h);
        save ("grolt-editor-" + juce::String (w) + "x" + juce::String (h), 1.0f);
        save ("grolt-editor-" + juce::String (w) + "x" + juce::String (h) + "@2x", 2.0f);
    }

    editor->setSize (750, 316);
    set ("drive", 70.0);
    set ("driveModDepth", 50.0);
    set ("crush", 40.0);
    set ("crushModDepth", 100.0);
    set ("lfoSyncOrFree", 1.0);
    set ("filterType", 1.0);
    set ("bypassDrySignal", 1.0);
    processor.getParamById ("downsamp")->setFrozen (true);
    save ("grolt-editor-modulated", 1.0f);
}

TEST (GroltEditorLifetime, OpensAndClosesWhileTheHostAutomates)
{
    IsolatedFolders folders;
    JuceAssertionCatcher assertions;
    GroltProcessor processor;
    processor.initialise();
    processor.prepareToPlay (48000.0, 256);

    HostAutomation automation (processor, 9);

    for (int i = 0; i < 200; ++i)
    {
        // Owns the editor for one round. It is deleted at the closing brace, after
        // editorBeingDeleted() has made the processor let go of it; otherwise the next round would
        // be handed the old pointer.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // A quarter of the editors reach the desktop; the others are resized and deleted without
        // ever being shown.
        if (i % 4 == 0)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        // Never switched off again, so closing the editor has to end learning. As 8 is a multiple
        // of 4, these 25 editors are all on the desktop.
        if (i % 8 == 0)
            dynamic_cast<GroltEditor&> (*editor).setMidiLearnActive (true);

        // The condition is never true, so this pumps for the whole time given: 45 in every tenth
        // round, 2 in the rest. Editors therefore close at different ages.
        messagepump::until ([] { return false; }, i % 10 == 0 ? 45 : 2);
        // The width runs from 600 to 799 and differs in every round, so each editor is laid out
        // again just before it closes.
        editor->setSize (600 + i % 300, 300);
        processor.editorBeingDeleted (editor.get());
    }

    // Stopped before the drain, so that no further automated changes arrive while the remaining
    // messages are handled.
    automation.stop();
    messagepump::drain();
    // Covers the rounds that closed with learn mode still on: the processor must not be left
    // waiting for a controller with no editor open.
    EXPECT_FALSE (processor.isMidiLearning());
}
