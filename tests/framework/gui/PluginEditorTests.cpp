// The editor frame and its widgets on the framework's test processor, with the editor on the
// (virtual) desktop so that mouse input, hit testing and pop-ups are real. JUCE assertions fail
// the tests.

#include "support/TestEditor.h"

#include "framework/gui/lookandfeel/PluginHeaderLookAndFeel.h"
#include "framework/gui/lookandfeel/PluginWindowsLookAndFeel.h"
#include "framework/gui/tooltips/PopupBubbleComponent.h"
#include "framework/gui/widgets/ShownMenus.h"
#include "framework/gui/windows/NonModalTopWindow.h"
#include "framework/gui/editor/PluginWindows.h"
#include "support/TestProcessor.h"
#include "support/HostAutomation.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** What the host hears: value reports and gestures, by parameter index. */
    struct HostSide : juce::AudioProcessorListener
    {
        // Values and gestures go into separate lists, and repeats are kept, so a test that
        // compares whole arrays also notices a gesture begun or ended twice. The lists have no
        // lock, so they suit changes made on the test's own thread.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { reports.add (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begins.add (index); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ends.add (index); }
        juce::Array<int> reports, begins, ends;
    };

    struct EditorFixture : ::testing::Test
    {
        EditorFixture()
        {
            processor.initialise();
            openEditor();
            mouse ({ 1.0f, 1.0f }, {}); // no button held over from an earlier test
        }

        // The editor goes first and the queue is drained afterwards, so messages posted while it
        // closes are handled while the processor and the folders still exist.
        ~EditorFixture() override
        {
            closeEditor();
            messagepump::drain();
        }

        void openEditor()
        {
            editor = TestEditor::openOnDesktop (processor);
        }

        // Does nothing when the editor is already gone, so a test may close it and leave the
        // destructor to call this again.
        void closeEditor() { editor.reset(); }

        // The position in the parameter set. The tests compare it with the index the host hears
        // and pass it to getHostParameter(), so both orders have to agree.
        int indexOf (const char* id) { return processor.getParamSet().indexOf (processor.getParamById (id)); }
        double value (const char* id) { return processor.getParamById (id)->getValue(); }

        /** A mouse event as the window system would deliver it, in the editor's coordinates. */
        void mouse (juce::Point<float> position, juce::ModifierKeys mods)
        {
            pointer.send (*editor, position, mods);
        }

        juce::Point<float> centreOf (juce::Component& c)
        {
            return SyntheticMouse::centreOf (*editor, c);
        }

        // A positive distance drags upwards, because y grows downwards. With 60 the pointer stops
        // at 12, 24, 36, 48 and 60 pixels above the centre.
        void dragVertically (juce::Component& c, float distance)
        {
            const auto start = centreOf (c);
            const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            // Hovering without a button comes first, so the next event is a fresh press on this
            // component.
            mouse (start, {});
            mouse (start, button);

            for (int i = 1; i <= 5; ++i)
                mouse (start.translated (0.0f, -distance * (float) i / 5.0f), button);

            // The release happens where the last move ended, so it adds no movement of its own.
            mouse (start.translated (0.0f, -distance), {});
        }

        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        TestProcessor processor;
        std::unique_ptr<TestEditor> editor;
        SyntheticMouse pointer;
    };
}

TEST_F (EditorFixture, OneDragIsOneUndoStepAndOneGesture)
{
    HostSide host;
    processor.addListener (&host);
    auto& undo = processor.getUndoManager();
    // With an empty history the drag is the only thing that can be undone, which gives the
    // canUndo() check below its meaning.
    undo.clearUndoHistory();

    dragVertically (editor->drive, 60.0f);
    const double dragged = value ("drive");
    EXPECT_GT (dragged, 0.0);
    // Comparing the whole array demands exactly one gesture, and for this parameter, however many
    // moves the drag had.
    EXPECT_EQ (host.begins, juce::Array<int> ({ indexOf ("drive") }));
    EXPECT_EQ (host.ends, juce::Array<int> ({ indexOf ("drive") }));

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (value ("drive"), 0.0);
    EXPECT_FALSE (undo.canUndo()); // the whole drag was one step

    // Closing the editor in the middle of a drag still ends the host gesture.
    host.begins.clear();
    host.ends.clear();
    const auto start = centreOf (editor->drive);
    mouse (start, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    mouse (start.translated (0.0f, -30.0f), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (host.begins.size(), 1);
    // No button release is sent, so the end of the gesture can only come from the editor being
    // destroyed.
    closeEditor();
    EXPECT_EQ (host.ends, juce::Array<int> ({ indexOf ("drive") }));
    processor.removeListener (&host);
}

TEST_F (EditorFixture, FaderSnapsToZeroAndReturnsToItsDefault)
{
    auto& slider = editor->dry.getSlider();
    // Let the first refresh pass, so that a pending one does not write the parameter's value into
    // the slider between the steps below.
    ASSERT_TRUE (messagepump::until ([&] { return ! editor->dry.needsRefresh(); }));

    // The slider's steps from -48 in single-precision tenths miss 0 by a little; the fader does not.
    {
        // Wraps the change in a drag start and a drag end, as a mouse drag would. The synchronous
        // notification runs the slider's listeners inside setValue(), so the parameter can be
        // checked without pumping messages.
        juce::Slider::ScopedDragNotification drag (slider);
        slider.setValue (0.004, juce::sendNotificationSync); // within a tenth of a step (0.1 dB) of 0
    }

    // The comparison is exact on purpose: 0.004 has to become 0, not merely something close to it.
    EXPECT_EQ (value ("dry"), 0.0);

    // Start from a value that is neither 0 nor the default, so that the double-click has something
    // to change.
    processor.getParamById ("dry")->setValue (-20.0, mirvak::ChangeSource::Restore, nullptr);
    // The slider follows the parameter through the message loop. Adding 20 gives its distance from
    // -20.
    messagepump::until ([&] { return std::abs (slider.getValue() + 20.0) < 1.0e-3; });

    // Double-click goes back to the default (-3 dB).
    const auto centre = centreOf (editor->dry);
    const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // JUCE counts two presses as a double-click when they are close in time and place, so all four
    // events use one position and no messages are pumped between them.
    mouse (centre, button);
    mouse (centre, {});
    mouse (centre, button);
    mouse (centre, {});
    EXPECT_NEAR (value ("dry"), -3.0, 1.0e-4);

    EXPECT_TRUE (slider.isDoubleClickReturnEnabled()); // Alt-click as well, JUCE's single-click modifier
}

TEST_F (EditorFixture, ChangesFromOtherThreadsAreDrawnByTheTimerOnly)
{
    struct CountingFader : mirvak::Fader
    {
        using Fader::Fader;
        void refreshFromParam() override
        {
            refreshThreads.add (juce::Thread::getCurrentThreadId());
            Fader::refreshFromParam();
        }
        juce::Array<juce::Thread::ThreadID> refreshThreads;
    };

    CountingFader fader (processor, "crush");
    editor->panel.addAndMakeVisible (fader);
    editor->addWidget (&fader);
    ASSERT_TRUE (messagepump::until ([&] { return ! fader.needsRefresh(); }));
    fader.refreshThreads.clear();

    std::thread host ([&] { processor.getHostParameter (indexOf ("crush"))->setValue (0.75f); });
    host.join();

    EXPECT_TRUE (fader.refreshThreads.isEmpty()); // the notification only marked the widget
    EXPECT_TRUE (fader.needsRefresh());
    ASSERT_TRUE (messagepump::until ([&] { return ! fader.refreshThreads.isEmpty(); }));
    EXPECT_EQ (fader.refreshThreads, juce::Array<juce::Thread::ThreadID> ({ juce::Thread::getCurrentThreadId() }));
    EXPECT_NEAR (fader.getSlider().getValue(), 75.0, 0.05);

    editor->panel.removeChildComponent (&fader);
    editor->shutdown(); // the widget list must not outlive this fader
}

TEST_F (EditorFixture, MidiLearnModeDisablesWidgetsAndLearningAlwaysEnds)
{
    editor->setMidiLearnActive (true);

    // Disabled widgets ignore normal editing, but JUCE still delivers mouse events to them, so the
    // click below can open the learn box.
    for (auto* w : editor->getWidgets())
    {
        EXPECT_FALSE (w->isEnabled()) << w->getName();
        EXPECT_TRUE (w->isInMidiLearnMode()) << w->getName();
    }

    // A click on a widget opens its learn box and makes it the learn target.
    const auto centre = centreOf (editor->drive);
    mouse (centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    mouse (centre, {});
    ASSERT_NE (editor->drive.getMidiLearnBox(), nullptr);
    EXPECT_TRUE (editor->drive.isLearning());
    EXPECT_EQ (processor.getMidiLearnTarget(), processor.getParamById ("drive"));

    // Closing the box from outside (the window moved, the editor closes) ends learning, so the
    // next controller moved does not silently remap drive.
    editor->closeWidgetPopups();
    // Checked without pumping messages: closeWidgetPopups() has to end the learning before it
    // returns. The dismissal further down may take a turn of the message loop.
    EXPECT_FALSE (processor.isMidiLearning());
    EXPECT_EQ (processor.getMidiLearnTarget(), nullptr);
    EXPECT_FALSE (editor->drive.isLearning());

    // The box closing by itself ends learning too.
    mouse (centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    mouse (centre, {});
    ASSERT_NE (editor->drive.getMidiLearnBox(), nullptr);
    editor->drive.getMidiLearnBox()->dismiss();
    EXPECT_TRUE (messagepump::until ([&] { return ! processor.isMidiLearning(); }));

    editor->setMidiLearnActive (false);

    for (auto* w : editor->getWidgets())
    {
        EXPECT_TRUE (w->isEnabled()) << w->getName();
        EXPECT_FALSE (w->isInMidiLearnMode()) << w->getName();
        EXPECT_FALSE (w->isLearning()) << w->getName();
    }

    // And so does closing the editor with a box open.
    editor->setMidiLearnActive (true);
    mouse (centre, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    mouse (centre, {});
    ASSERT_TRUE (processor.isMidiLearning());
    // The learn target is held by the processor, which outlives the editor, so closing has to
    // clear it or it would stay set with no box to show it.
    closeEditor();
    EXPECT_FALSE (processor.isMidiLearning());
    EXPECT_EQ (processor.getMidiLearnTarget(), nullptr);
}

TEST_F (EditorFixture, ResizingKeepsTheRatioFitsTheDisplayAndIsStored)
{
    // Every accepted size is stored in the processor, so the host's state keeps it.
    editor->setSize (800, 400);
    EXPECT_EQ (processor.getEditorWidth(), 800);
    EXPECT_EQ (processor.getEditorHeight(), 400);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    TestProcessor other;
    other.initialise();
    ASSERT_TRUE (other.restoreState (chunk.getData(), (int) chunk.getSize()));
    EXPECT_EQ (other.getEditorWidth(), 800);
    EXPECT_EQ (other.getEditorHeight(), 400);

    // The constrainer keeps limits and ratio for the corner and the host.
    auto bounds = juce::Rectangle<int> (0, 0, 900, 300);
    editor->getBoundsConstrainer().checkBounds (bounds, editor->getBounds(), { 0, 0, 10000, 10000 }, false, false, true, true);
    EXPECT_EQ (bounds.getWidth(), 2 * bounds.getHeight());

    // Wider than the display: the display's width less 10, the height from the ratio.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const int w = display->userArea.getWidth();
    editor->setSize (w + 200, 300);
    EXPECT_EQ (editor->getWidth(), w - 10);
    EXPECT_EQ (editor->getHeight(), juce::roundToInt ((w - 10) / 2.0));
    EXPECT_EQ (processor.getEditorWidth(), w - 10);

    // The look and feels follow the height.
    editor->setSize (700, 350);
    EXPECT_EQ (editor->getWindowsLookAndFeel().getEditorHeight(), 350);
    EXPECT_FLOAT_EQ (editor->getHeaderLookAndFeel().getMenuFontFactor(), 1.0f / 30.0f);
}

TEST_F (EditorFixture, StoredSizesFromAHostAreLimited)
{
    struct Case { int storedWidth, storedHeight, width, height; };
    // The width rules: it is limited to the range 300 to 1000 and the height is half of it, so 700
    // x 100 becomes 700 x 350. A negative width gives the whole default size, even beside a usable
    // height of 400.
    const Case cases[] = {
        { -1, -1, 600, 300 },         // nothing stored: the default
        { 800, 400, 800, 400 },
        { 100000, 100000, 1000, 500 },
        { 10, 10, 300, 150 },
        { 700, 100, 700, 350 },       // the ratio wins
        { -5, 400, 600, 300 },
    };

    for (const auto& c : cases)
    {
        // The processor is given the raw numbers and the limiting is left to getInitialBounds(),
        // so the open editor can be asked again for each case without being reopened.
        processor.setEditorSize (c.storedWidth, c.storedHeight);
        const auto bounds = editor->getInitialBounds (TestEditor::defaultWidth, TestEditor::defaultHeight);
        EXPECT_EQ (bounds.getWidth(), c.width) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (bounds.getHeight(), c.height) << c.storedWidth << " x " << c.storedHeight;
    }
}

TEST_F (EditorFixture, TheChangeLogDisablesEverythingElseUntilClosed)
{
    editor->updateCheckFinished (&editor->getUpdateChecker(), true, juce::Time::currentTimeMillis(), "1.2.0: a fresh release");
    ASSERT_TRUE (editor->isShowingChangeLog());
    EXPECT_EQ (editor->getChangeLog().getChangeLogText(), "1.2.0: a fresh release");

    // The resize corner stays: the editor can always change size.
    for (auto* child : editor->getChildren())
        EXPECT_EQ (child->isEnabled(), child == &editor->getChangeLog() ||
                                           dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            << child->getName();

    editor->getChangeLog().getCloseButton().triggerClick();
    messagepump::until ([&] { return ! editor->isShowingChangeLog(); });
    EXPECT_FALSE (editor->isShowingChangeLog());

    for (auto* child : editor->getChildren())
        EXPECT_TRUE (child->isEnabled()) << child->getName();

    // The times are written, and an older release waits a week before it shows again.
    EXPECT_GT (processor.getSettings().getValue ("lastVersionCheck").getLargeIntValue(), 0);
    editor->updateCheckFinished (&editor->getUpdateChecker(), true, juce::Time::currentTimeMillis() - 30LL * 86400000, "an older release");
    EXPECT_FALSE (editor->isShowingChangeLog());
    editor->updateCheckFinished (&editor->getUpdateChecker(), true, juce::Time::currentTimeMillis(), "");
    EXPECT_FALSE (editor->isShowingChangeLog()); // nothing to show
}

TEST_F (EditorFixture, AnEditorClosesOnlyTheMenusItOpened)
{
    // A second editor in the same host, of another instance. It stays off the screen: a window
    // of its own taking the keyboard focus would make JUCE close the menu for focus lost.
    TestProcessor otherProcessor;
    otherProcessor.initialise();
    TestEditor other (otherProcessor);
    other.initialiseEditor();
    messagepump::drain();

    editor->getHeader().showPresetsMenu();
    messagepump::drain();
    ASSERT_TRUE (mirvak::ShownMenus::anyOpenedWithin (*editor));
    EXPECT_FALSE (mirvak::ShownMenus::anyOpenedWithin (other));

    // What the other editor goes through leaves this one's menu open.
    other.setSize (other.getWidth() + 40, other.getHeight() + 20);
    other.focusLost (juce::Component::focusChangedDirectly);
    other.pluginMoved();
    other.getHeader().closePopups();
    messagepump::drain();
    EXPECT_TRUE (mirvak::ShownMenus::anyOpenedWithin (*editor));

    // Its own resize closes it.
    editor->setSize (editor->getWidth() + 40, editor->getHeight() + 20);
    EXPECT_TRUE (messagepump::until ([&] { return ! mirvak::ShownMenus::anyOpenedWithin (*editor); }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (EditorFixture, ATextBoxsOwnMenuIsTheEditorsToo)
{
    // No code of ours shows it: the look and feel reports its window, the mouse tells whose it is.
    const auto inText = centreOf (editor->text);
    mouse (inText, {});
    mouse (inText, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    mouse (inText, {});
    ASSERT_TRUE (messagepump::until ([&] { return mirvak::ShownMenus::anyOpenedWithin (*editor); }));

    // Closing the editor with it open leaves no menu window on the editor's look and feel.
    closeEditor();
    messagepump::drain();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    openEditor();
}

TEST_F (EditorFixture, TheChangeLogFitsTheSmallestEditorAndGivesBackOnlyWhatItTook)
{
    editor->setSize (300, 150);
    auto& log = editor->getChangeLog();
    const auto showNotes = [&]
    {
        editor->updateCheckFinished (&editor->getUpdateChecker(), true, juce::Time::currentTimeMillis(), "1.2.0");
        ASSERT_TRUE (editor->isShowingChangeLog());
    };
    const auto closeNotes = [&]
    {
        log.getCloseButton().triggerClick();
        ASSERT_TRUE (messagepump::until ([&] { return ! editor->isShowingChangeLog(); }));
    };

    // Inside the smallest editor, with its buttons inside it.
    showNotes();
    EXPECT_TRUE (editor->getLocalBounds().contains (log.getBounds())) << log.getBounds().toString();
    for (auto* button : { &log.getCloseButton(), &log.getProceedButton() })
    {
        EXPECT_FALSE (button->getBounds().isEmpty());
        EXPECT_TRUE (log.getLocalBounds().contains (button->getBounds())) << button->getBounds().toString();
    }
    editor->setSize (1000, 500); // its own size again where there is room
    EXPECT_EQ (log.getBounds().getWidth(), 450);
    EXPECT_EQ (log.getBounds().getHeight(), 225);
    closeNotes();

    // A dialog has disabled the rest of the editor before the release notes arrive: closing the
    // notes leaves that to the dialog.
    auto& windows = editor->getWindows();
    windows.showAboutWindow (0);
    auto* about = windows.getAboutWindow();
    ASSERT_TRUE (about->isVisible());
    juce::Array<juce::Component*> disabledByAbout;
    for (auto* child : editor->getChildren())
        if (! child->isEnabled() && child != &log)
            disabledByAbout.add (child);
    ASSERT_FALSE (disabledByAbout.isEmpty());

    showNotes();
    closeNotes();
    for (auto* child : disabledByAbout)
        EXPECT_FALSE (child->isEnabled()) << child->getName();

    about->setWindowVisible (false);
    for (auto* child : editor->getChildren())
        EXPECT_TRUE (child->isEnabled()) << child->getName();
}

TEST_F (EditorFixture, TheUpdateCheckStartsOnlyWhenDue)
{
    if (! mirvak::UpdateChecker::isAvailable)
        GTEST_SKIP() << "built without the update check";

    struct Case { const char* enabled; juce::int64 lastCheckAgo; int started; };
    const juce::int64 day = 86400000;
    const Case cases[] = { { "1", 2 * day, 1 }, { "1", day / 2, 0 }, { "0", 2 * day, 0 }, { nullptr, 10 * day, 1 } };

    for (const auto& c : cases)
    {
        closeEditor();
        auto& settings = processor.getSettings();

        if (c.enabled != nullptr)
            settings.setValue ("checkVersionOnStartup", c.enabled);
        else
            settings.removeValue ("checkVersionOnStartup");

        settings.setValue ("lastVersionCheck", juce::String (juce::Time::currentTimeMillis() - c.lastCheckAgo));
        openEditor();
        EXPECT_EQ (editor->getUpdateChecker().getNumChecksStarted(), c.started) << (c.enabled != nullptr ? c.enabled : "unset");
    }
}

TEST_F (EditorFixture, DroppedPresetFilesLoadTheFirstOnly)
{
    // Writes a preset that holds only the drive value and returns its path. The different values,
    // 40 and 80, show later which file was loaded.
    auto write = [&] (const char* name, int drive)
    {
        auto f = folders.userPresets().getChildFile (name);
        f.replaceWithText ("<Grolt><PARAMS drive=\"" + juce::String (drive) + "\"/></Grolt>");
        return f.getFullPathName();
    };

    const auto first = write ("First.pmpreset", 40), second = write ("Second.pmpreset", 80);
    // A preset further down the list does not help when the first file is something else.
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "/tmp/notes.txt", first }));
    ASSERT_TRUE (editor->isInterestedInFileDrag ({ first, second }));

    editor->filesDropped ({ first, second }, 10, 10);
    EXPECT_EQ (value ("drive"), 40.0);
    EXPECT_EQ (processor.getPresetManager()->getCurrentPresetName(), "First");
    ASSERT_TRUE (processor.getUndoManager().undo()); // one undoable load
    EXPECT_EQ (value ("drive"), 0.0);
}

TEST_F (EditorFixture, TheValueBubbleAppearsAfterTheDelayWithTheValueText)
{
    processor.getParamById ("drive")->setValue (42.0, mirvak::ChangeSource::Restore, nullptr);
    messagepump::until ([&] { return ! editor->drive.needsRefresh(); });

    const auto centre = centreOf (editor->drive);
    const auto entered = juce::Time::getMillisecondCounter();
    mouse (centre, {});
    auto* bubble = editor->drive.getValueBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_FALSE (bubble->isVisible()); // not yet

    ASSERT_TRUE (messagepump::until ([&] { return bubble->isVisible(); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - entered, (juce::uint32) mirvak::PopupBubbleComponent::hoverDelayMs - 20);
    EXPECT_EQ (bubble->getText(), processor.getParamById ("drive")->getText (42.0f, 0));

    // Leaving deletes it; leaving within the delay never shows one.
    mouse ({ 1.0f, 1.0f }, {});
    EXPECT_EQ (editor->drive.getValueBubble(), nullptr);

    // A widget without a tooltip, or with the bubble off, shows none.
    editor->dry.setShowValueBubble (false);
    mouse (centreOf (editor->dry), {});
    EXPECT_EQ (editor->dry.getValueBubble(), nullptr);
}

TEST_F (EditorFixture, TogglesAndTabsWriteTheirParameters)
{
    // The path toggle follows the value; the panel's own button shows it inverted.
    editor->filterSwitch.getButton().triggerClick();
    // The click was posted, so the parameter changes only once the queue has run.
    messagepump::drain();
    EXPECT_EQ (value ("bypassFilter"), 1.0);

    messagepump::until ([&] { return ! editor->wetSwitch.needsRefresh(); });
    EXPECT_TRUE (editor->wetSwitch.getButton().getToggleState()); // value 0 shows on
    editor->wetSwitch.getButton().triggerClick();
    messagepump::drain();
    EXPECT_EQ (value ("bypassWetSignal"), 1.0); // switched off: the wet signal is bypassed

    ASSERT_EQ (editor->filterType.getNumButtons(), 2);
    editor->filterType.getButton (1)->triggerClick();
    messagepump::drain();
    EXPECT_EQ (value ("filterType"), 1.0);
    // A tab click is one undo step of its own: a single undo brings back the first type.
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (value ("filterType"), 0.0);

    // Step counts: a switch has two, a stepped parameter one per step.
    struct Case { const char* id; int buttons; };
    for (const auto& c : { Case { "bypassDrySignal", 2 }, Case { "lfoWaveform", 4 }, Case { "lfoSyncedPeriod", 33 } })
        EXPECT_EQ (mirvak::TabWidget (processor, c.id).getNumButtons(), c.buttons) << c.id;
}

TEST_F (EditorFixture, DropDownListNotifiesOnlyRealChanges)
{
    struct Listener : mirvak::ButtonsDropDownList::Listener
    {
        void selectionChanged (mirvak::ButtonsDropDownList*, int index) override { indices.add (index); }
        juce::Array<int> indices;
    } listener;

    editor->dropDown.addListener (&listener);
    editor->dropDown.setSelectedIndex (2, juce::sendNotificationSync);
    // The same index again must stay silent even though a notification is requested. Together with
    // the click on option 0, that leaves 2 and 0 in the listener's list.
    editor->dropDown.setSelectedIndex (2, juce::sendNotificationSync);
    editor->dropDown.getPopupMenu().getOptions()[0]->triggerClick();
    messagepump::drain();
    editor->dropDown.removeListener (&listener);

    EXPECT_EQ (listener.indices, juce::Array<int> ({ 2, 0 }));
    EXPECT_EQ (editor->dropDown.getMainButton().getButtonText(), "a");
    EXPECT_TRUE (editor->options[0]->getToggleState());
    EXPECT_FALSE (editor->options[2]->getToggleState());
}

TEST_F (EditorFixture, TheTooltipLineFollowsTheMouse)
{
    editor->tooltips.setDefaultText ("hover for help");
    mouse (centreOf (editor->drive), {});
    // Asks for the update directly, so the test need not wait for a timer.
    editor->tooltips.update();
    EXPECT_EQ (editor->tooltips.getShownText(), editor->drive.getTooltip());

    // Half the height below the centre, less 2, is a point 2 pixels above the panel's bottom edge.
    // In a panel 200 high that is 98 below the centre, clear of the widgets, so the default text
    // returns.
    mouse (centreOf (editor->panel).translated (0.0f, (float) editor->panel.getHeight() / 2.0f - 2.0f), {});
    editor->tooltips.update();
    EXPECT_EQ (editor->tooltips.getShownText(), "hover for help");
}

TEST (EditorLifetime, OpensAndClosesWhileTheHostAutomates)
{
    // Hosts open and close editors freely while automation runs on the audio thread.
    IsolatedFolders folders;
    JuceAssertionCatcher assertions;
    TestProcessor processor;
    processor.initialise();
    processor.prepareToPlay (48000.0, 256);

    HostAutomation automation (processor, 5);

    for (int i = 0; i < 200; ++i)
    {
        auto editor = std::make_unique<TestEditor> (processor);
        editor->initialiseEditor();

        if (i % 4 == 0)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        if (i % 8 == 0)
            editor->setMidiLearnActive (true);

        messagepump::until ([] { return false; }, i % 10 == 0 ? 45 : 2);
        editor->setSize (700 + i % 50, 350);
    }

    automation.stop();
    messagepump::drain();
    EXPECT_FALSE (processor.isMidiLearning());
}

TEST_F (EditorFixture, PicturesForReview)
{
    // Renders the frame and its widgets for a person to look at: GROLT_PICTURES_DIR=folder.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("GROLT_PICTURES_DIR", {});

    if (folder.isEmpty())
        GTEST_SKIP() << "set GROLT_PICTURES_DIR to write the pictures";

    auto save = [&] (const juce::String& name, float scale)
    {
        // The snapshot draws the widgets as they are, so drive has to have taken over its new
        // value first.
        messagepump::until ([&] { return ! editor->drive.needsRefresh(); });
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
        juce::File file (juce::File (folder).getChildFile (name + ".png"));
        // JUCE's FileOutputStream appends to an existing file, so without this a second run would
        // add its picture after the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    };

    processor.getParamById ("drive")->setValue (63.0, mirvak::ChangeSource::Restore, nullptr);
    processor.getParamById ("filterType")->setValue (1.0, mirvak::ChangeSource::Restore, nullptr);
    editor->text.setText ("Release notes\n- one\n- two");
    save ("test-editor-600x300", 1.0f);
    // The scale multiplies the pixels and not the layout: the 600 x 300 editor gives a picture of
    // 1200 x 600.
    save ("test-editor-600x300@2x", 2.0f);
    editor->setMidiLearnActive (true);
    save ("test-editor-learn", 1.0f);
    // Learn mode is left first, so that the last picture shows the change log over the normal
    // editor.
    editor->setMidiLearnActive (false);
    editor->updateCheckFinished (&editor->getUpdateChecker(), true, juce::Time::currentTimeMillis(), "1.2.0\n- faster\n- fixes");
    save ("test-editor-changelog", 1.0f);
}
