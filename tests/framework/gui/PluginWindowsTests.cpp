// The framework windows inside a real editor on the (virtual) desktop: owners, Escape, the keep-on-top
// timer and the editor's window set following resizes. JUCE assertions fail the tests.

#include "support/TestEditor.h"

#include "framework/gui/windows/AboutComponent.h"
#include "framework/gui/windows/NonModalTopWindow.h"
#include "framework/gui/editor/PluginWindows.h"
#include "support/TestProcessor.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    struct WindowsFixture : ::testing::Test
    {
        WindowsFixture()
        {
            processor.initialise(); // the preset windows need the preset managers
            editor = TestEditor::openOnDesktop (processor);
        }

        ~WindowsFixture() override
        {
            editor.reset();
            messagepump::drain();
        }

        mirvak::PluginWindows& windows() { return editor->getWindows(); }

        juce::Component* workaroundButton()
        {
            for (auto* child : editor->getChildren())
                if (child->getName() == mirvak::PluginEditor::dialogWorkaroundName)
                    return child;

            return nullptr;
        }

        juce::Array<juce::Component*> editorParts()
        {
            return { &editor->getHeader(), &editor->getFooter(), &editor->panel };
        }

        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        TestProcessor processor;
        std::unique_ptr<TestEditor> editor;
    };

    struct CloseRecorder : mirvak::NonModalTopWindow::CloseListener
    {
        void nonModalWindowClosed (mirvak::NonModalTopWindow* window) override { closed.add (window); }
        juce::Array<mirvak::NonModalTopWindow*> closed;
    };
}

TEST_F (WindowsFixture, EveryWindowIsMadeHiddenInsideTheEditor)
{
    const auto all = windows().getAllWindows();
    ASSERT_EQ (all.size(), 6);

    for (auto* window : all)
    {
        EXPECT_EQ (window->getParentComponent(), editor.get()) << window->getName();
        EXPECT_FALSE (window->isVisible()) << window->getName();
        EXPECT_FALSE (window->isOnDesktop()) << window->getName();
        EXPECT_GT (window->getContentComponentBorder().getTop(), mirvak::NonModalTopWindow::titleBarHeight - 1)
            << window->getName();
    }

    EXPECT_EQ (windows().getAboutTabs()->getTabNames(), juce::StringArray ({ "About" }));
    EXPECT_EQ (windows().getAboutTabs()->getTabContentComponent (0), windows().getAboutComponent());
}

TEST_F (WindowsFixture, AnOwnedWindowDisablesTheRestOfTheEditorUntilHidden)
{
    auto* about = windows().getAboutWindow();
    ASSERT_NE (workaroundButton(), nullptr);

    windows().showAboutWindow (0);
    ASSERT_TRUE (about->isVisible());

    for (auto* part : editorParts())
        EXPECT_FALSE (part->isEnabled()) << part->getName();

    EXPECT_FALSE (editor->drive.isEnabled()); // inside the panel
    EXPECT_TRUE (workaroundButton()->isEnabled());
    EXPECT_TRUE (about->isEnabled());
    EXPECT_TRUE (windows().getAboutComponent()->isEnabled());

    about->setWindowVisible (false);

    for (auto* part : editorParts())
        EXPECT_TRUE (part->isEnabled()) << part->getName();

    EXPECT_TRUE (editor->drive.isEnabled());

    // A part disabled for another reason before the window showed is not enabled by its hiding.
    editor->panel.setEnabled (false);
    windows().showAboutWindow (0);
    about->setWindowVisible (false);
    EXPECT_FALSE (editor->panel.isEnabled());
    EXPECT_TRUE (editor->getHeader().isEnabled());
    editor->panel.setEnabled (true);
}

TEST_F (WindowsFixture, WindowsWithoutOwnerLeaveTheEditorUsable)
{
    for (auto* window : windows().getAllWindows())
    {
        if (window == windows().getAboutWindow())
            continue;

        window->setWindowVisible (true);
        EXPECT_TRUE (window->isVisible()) << window->getName();

        for (auto* part : editorParts())
            EXPECT_TRUE (part->isEnabled()) << window->getName() << ": " << part->getName();

        window->setWindowVisible (false);
    }
}

TEST_F (WindowsFixture, AnOwnerThatDoesNotHoldTheWindowIsDisabledAsAWhole)
{
    juce::Component content;
    content.setSize (100, 60);
    mirvak::NonModalTopWindow window ("owned by the panel", juce::Colours::grey, &content, editor.get(), true, false,
                                      &editor->panel);
    editor->addChildComponent (window);

    window.setWindowVisible (true);
    EXPECT_FALSE (editor->panel.isEnabled());
    EXPECT_TRUE (editor->getHeader().isEnabled());
    EXPECT_TRUE (window.isEnabled());

    // Centred on the editor, at the size that fits the content.
    EXPECT_EQ (window.getBounds().getCentre(), editor->getLocalBounds().getCentre());
    EXPECT_EQ (window.getWidth(), 100 + window.getContentComponentBorder().getLeftAndRight());

    window.setWindowVisible (false);
    EXPECT_TRUE (editor->panel.isEnabled());
}

TEST_F (WindowsFixture, EscapeHidesEveryWindowAndTellsItsCloseListeners)
{
    for (auto* window : windows().getAllWindows())
    {
        CloseRecorder recorder;
        window->addCloseListener (&recorder);
        window->setWindowVisible (true);
        ASSERT_TRUE (window->isVisible()) << window->getName();

        // As the window system delivers keys: through Component (DialogWindow hides keyPressed).
        auto& asComponent = static_cast<juce::Component&> (*window);
        EXPECT_TRUE (asComponent.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << window->getName();
        EXPECT_FALSE (window->isVisible()) << window->getName();
        EXPECT_FALSE (window->isWindowWanted()) << window->getName();
        EXPECT_EQ (recorder.closed, juce::Array<mirvak::NonModalTopWindow*> ({ window })) << window->getName();
        window->removeCloseListener (&recorder);
    }

    // Closing the owned window gives the editor back.
    for (auto* part : editorParts())
        EXPECT_TRUE (part->isEnabled()) << part->getName();
}

TEST_F (WindowsFixture, AKeepOnTopWindowComesBackWhileItIsWanted)
{
    // The host counts as in front on Linux, so a wanted window that something hid shows again at
    // the next tick of its timer, and a window closed by the user stays closed.
    juce::Component content;
    content.setSize (120, 60);
    mirvak::NonModalTopWindow window ("question", juce::Colours::grey, &content, editor.get(), true, true, editor.get());
    editor->addChildComponent (window);

    window.setWindowVisible (true);
    EXPECT_TRUE (window.isAlwaysOnTop());
    window.setVisible (false);
    EXPECT_TRUE (messagepump::until ([&] { return window.isVisible(); }));

    window.closeButtonPressed();
    EXPECT_FALSE (window.isAlwaysOnTop());

    // Time for a few of its 61 ms ticks, which must not bring it back (a busy machine runs fewer:
    // the check only gets weaker).
    messagepump::until ([] { return false; }, 150);
    EXPECT_FALSE (window.isVisible());

    for (auto* part : editorParts())
        EXPECT_TRUE (part->isEnabled()) << part->getName();
}

TEST_F (WindowsFixture, EveryWindowFollowsTheEditorFromItsLargestToItsSmallestSize)
{
    struct Placement
    {
        int x, y;
    };
    const Placement placements[] = { { 990, 490 }, { -2000, -2000 }, { 2000, -50 } };

    for (const auto& placement : placements)
    {
        editor->setSize (1000, 500);
        juce::Array<juce::Rectangle<int>> sizes;

        for (auto* window : windows().getAllWindows())
        {
            window->setTopLeftPosition (placement.x, placement.y);
            sizes.add (window->getLocalBounds());
        }

        editor->setSize (300, 150);
        ASSERT_EQ (editor->getWidth(), 300);
        juce::Rectangle<int> corner;

        for (auto* child : editor->getChildren())
            if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
                corner = child->getBounds();

        ASSERT_FALSE (corner.isEmpty());

        for (auto* window : windows().getAllWindows())
        {
            // A window larger than the editor takes the editor's size, so that nothing of it is
            // out of reach, less what would reach under the resize corner once centred; About
            // stays wholly inside, the others keep at least 30 pixels each way inside (enough to
            // drag them back) and their title bar below the editor's top.
            const auto own = sizes[windows().getAllWindows().indexOf (window)];
            EXPECT_EQ (window->getHeight(), std::min (own.getHeight(), 150)) << window->getName();
            const auto centred = window->getLocalBounds().withCentre (editor->getLocalBounds().getCentre());
            EXPECT_FALSE (centred.intersects (corner)) << window->getName();
            EXPECT_EQ (window->getWidth(), std::min ({ own.getWidth(), 300, 2 * corner.getX() - 300 })) << window->getName();

            if (window == windows().getAboutWindow())
            {
                EXPECT_TRUE (editor->getLocalBounds().contains (window->getBounds())) << placement.x << ", " << placement.y;
                continue;
            }

            const auto inside = editor->getLocalBounds().getIntersection (window->getBounds());
            EXPECT_GE (inside.getWidth(), 30) << window->getName() << " from " << placement.x << ", " << placement.y;
            EXPECT_GE (inside.getHeight(), 30) << window->getName() << " from " << placement.x << ", " << placement.y;
            EXPECT_GE (window->getY(), 0) << window->getName() << " from " << placement.x << ", " << placement.y;
        }
    }

    // Back in a large editor, every window has its own size again.
    editor->setSize (1000, 500);
    const juce::Rectangle<int> ownSizes[] = { { 450, 300 }, { 600, 300 }, { 300, 300 }, { 450, 300 }, { 600, 300 }, { 350, 250 } };
    ASSERT_EQ (windows().getAllWindows().size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (windows().getAllWindows()[i]->getLocalBounds(), ownSizes[i]) << windows().getAllWindows()[i]->getName();

    // The About window is kept wholly inside whenever it fits.
    editor->setSize (1000, 500);
    auto* about = windows().getAboutWindow();
    about->setTopLeftPosition (900, 400);
    editor->setSize (800, 400);
    EXPECT_TRUE (editor->getLocalBounds().contains (about->getBounds()));
}

TEST_F (WindowsFixture, TheAboutWindowShowsTheAskedTabOrTheFirstAndHidesTheOthers)
{
    juce::Component tips;
    auto* tabs = windows().getAboutTabs();
    tabs->addTab ("Tips", juce::Colours::grey, &tips, false);

    struct Case
    {
        int asked, shown;
    };

    for (const auto& c : { Case { 1, 1 }, Case { 99, 0 }, Case { -1, 0 }, Case { 0, 0 } })
    {
        windows().getBrowserWindow()->setWindowVisible (true);
        windows().getFreezerWindow()->setWindowVisible (true);
        tabs->setCurrentTabIndex (c.shown == 0 ? 1 : 0); // anything but the tab expected

        windows().showAboutWindow (c.asked);
        EXPECT_EQ (tabs->getCurrentTabIndex(), c.shown) << c.asked;

        for (auto* window : windows().getAllWindows())
            EXPECT_EQ (window->isVisible(), window == windows().getAboutWindow()) << c.asked << ": " << window->getName();

        windows().getAboutWindow()->setWindowVisible (false);
    }

    tabs->removeTab (1);
}

TEST_F (WindowsFixture, ClosingTheEditorWithAWindowOpenIsClean)
{
    windows().showAboutWindow (0);
    windows().getBrowserWindow()->setWindowVisible (true);
    editor.reset(); // no assertion: look and feels outlive the windows, owners are given back
}
