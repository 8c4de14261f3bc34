// The freezer panel on a small processor: rows and frozen flags in step whichever side changes,
// from whichever thread, the default frozen set, and "Close". JUCE assertions fail the tests.

#include "framework/gui/presets/PresetsFreezerComponent.h"
#include "framework/gui/windows/NonModalTopWindow.h"
#include "framework/params/ParamFloat.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{
    /** Three freezable parameters, two of them with the same display name, and one that cannot
        be frozen. Settings live in memory only. */
    struct FreezerProcessor : BareTestProcessor
    {
        FreezerProcessor()
        {
            new mirvak::ParamFloat ("gain", "Gain", &params, 0.0, -48.0, 18.0, 0.1, "dB", true);
            new mirvak::ParamFloat ("levelA", "Level", &params, 0.5, 0.0, 1.0, 0.01, "", true);
            auto* meta = new mirvak::ParamFloat ("meta", "Meta", &params, 0.0, 0.0, 1.0, 1.0, "", false);
            meta->setCanBeFrozen (false);
            new mirvak::ParamFloat ("levelB", "Level", &params, 0.5, 0.0, 1.0, 0.01, "", true);
        }

        mirvak::Param& param (const char* id) { return *getParamById (id); }
    };

    struct FreezerFixture : ::testing::Test
    {
        FreezerFixture()
        {
            window.setSize (300, 300);
            window.setWindowVisible (true);
        }

        juce::Button& rowButton (int row)
        {
            if (auto* rowComponent = freezer.getList().getRowComponent (row))
                return rowComponent->getButton();

            ADD_FAILURE() << "row " << row << " has no component";
            return missingRow;
        }

        /** Row checked, and selected in its list, exactly as the parameter is frozen. */
        bool rowsMatch (std::initializer_list<bool> frozen)
        {
            int row = 0;

            for (const bool f : frozen)
            {
                if (rowButton (row).getToggleState() != f || freezer.getList().isRowSelected (row) != f)
                    return false;

                ++row;
            }

            return true;
        }

        juce::Array<bool> frozenFlags()
        {
            return { processor.param ("gain").isFrozen(), processor.param ("levelA").isFrozen(),
                     processor.param ("levelB").isFrozen() };
        }

        /** As the user clicks: the button's click message, then the list's selection message. */
        void click (juce::Button& button, std::function<bool()> done)
        {
            button.triggerClick();
            EXPECT_TRUE (messagepump::until (done));
            messagepump::drain();
        }

        JuceAssertionCatcher assertions;
        juce::ToggleButton missingRow; // stands in for a row that is not there, so a failure is not a crash
        FreezerProcessor processor;
        mirvak::PresetsFreezerComponent freezer { processor };
        mirvak::NonModalTopWindow window {
            "Freeze Parameters", juce::Colours::lightgrey, &freezer, nullptr, false, false, nullptr
        };
    };
}

TEST_F (FreezerFixture, EachRowFreezesItsOwnParameterEvenUnderTheSameName)
{
    EXPECT_EQ (freezer.getNames(), juce::StringArray ({ "Gain", "Level", "Level" })); // no row for "meta"
    EXPECT_EQ (freezer.getIds(), juce::StringArray ({ "gain", "levelA", "levelB" }));

    click (rowButton (2), [&] { return processor.param ("levelB").isFrozen(); });
    EXPECT_EQ (frozenFlags(), juce::Array<bool> ({ false, false, true }));

    click (rowButton (1), [&] { return processor.param ("levelA").isFrozen(); });
    EXPECT_EQ (frozenFlags(), juce::Array<bool> ({ false, true, true })); // both rows stay checked

    click (rowButton (2), [&] { return ! processor.param ("levelB").isFrozen(); });
    EXPECT_EQ (frozenFlags(), juce::Array<bool> ({ false, true, false }));
    EXPECT_TRUE (rowsMatch ({ false, true, false }));
}

TEST_F (FreezerFixture, ClearAllUnfreezesEverythingAndUnchecksEveryRow)
{
    processor.param ("gain").setFrozen (true);
    processor.param ("levelB").setFrozen (true);
    EXPECT_TRUE (rowsMatch ({ true, false, true })); // changes on the message thread show at once

    click (freezer.getClearButton(), [&] { return ! frozenFlags().contains (true); });
    EXPECT_EQ (frozenFlags(), juce::Array<bool> ({ false, false, false }));
    EXPECT_TRUE (messagepump::until ([&] { return rowsMatch ({ false, false, false }); }));
}

TEST_F (FreezerFixture, FlagsChangedElsewhereShowOnceTheMessageLoopRuns)
{
    // A state load on a host's worker thread.
    std::thread loader (
        [&]
        {
            juce::XmlElement state ("FROZENPARAMS");
            state.setAttribute ("levelA", "1");
            state.setAttribute ("gain", "1");
            processor.getFrozenManager().loadState (state);
        });
    loader.join();

    EXPECT_TRUE (rowsMatch ({ false, false, false })); // nothing was touched off the message thread
    EXPECT_TRUE (messagepump::until ([&] { return rowsMatch ({ true, true, false }); }));

    // While the window is hidden the rows wait, and catch up as soon as it shows. (A while in
    // which hidden rows must not poll; a busy machine only shortens it.)
    window.setWindowVisible (false);
    std::thread ([&] { processor.param ("gain").setFrozen (false); }).join();
    messagepump::until ([] { return false; }, 150);
    window.setWindowVisible (true);
    EXPECT_TRUE (rowsMatch ({ false, true, false }));

    // A click on one row while another row's change is still on its way keeps both.
    std::thread ([&] { processor.param ("levelB").setFrozen (true); }).join();
    rowButton (0).setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (messagepump::until ([&] { return processor.param ("gain").isFrozen(); }));
    EXPECT_TRUE (messagepump::until ([&] { return rowsMatch ({ true, true, true }); })); // levelB's row at a poll
    EXPECT_EQ (frozenFlags(), juce::Array<bool> ({ true, true, true }));
}

TEST_F (FreezerFixture, RecallDefaultRestoresTheSavedSetAfterOtherChanges)
{
    processor.param ("gain").setFrozen (true);
    processor.param ("levelB").setFrozen (true);
    click (freezer.getSaveDefaultButton(), [] { return true; });

    click (freezer.getClearButton(), [&] { return ! frozenFlags().contains (true); });
    click (rowButton (1), [&] { return processor.param ("levelA").isFrozen(); });
    ASSERT_EQ (frozenFlags(), juce::Array<bool> ({ false, true, false }));

    click (freezer.getRecallDefaultButton(),
           [&] {
               return frozenFlags() == juce::Array<bool> ({ true, false, true });
           });
    EXPECT_EQ (frozenFlags(), juce::Array<bool> ({ true, false, true }));
    EXPECT_TRUE (rowsMatch ({ true, false, true }));
}

TEST_F (FreezerFixture, CloseShowsOnlyInAWindowAndClosesIt)
{
    EXPECT_TRUE (freezer.getCloseButton().isVisible());

    click (freezer.getCloseButton(), [&] { return ! window.isVisible(); });
    EXPECT_FALSE (window.isWindowWanted());

    // Embedded elsewhere, or taken out of its window, the panel has nothing to close.
    mirvak::PresetsFreezerComponent loose (processor);
    loose.setSize (300, 300);
    EXPECT_FALSE (loose.getCloseButton().isVisible());

    window.clearContentComponent();
    EXPECT_FALSE (freezer.getCloseButton().isVisible());
}

TEST_F (FreezerFixture, InOneRowTheShownButtonsShareItAndTakeTheCloseButtonsRoomWhenItGoes)
{
    // The row ends as far from the right edge as it starts from the left (short by less than a
    // pixel per button), whether three buttons share it or four, with the same gap between each
    // two: no hole where a hidden button was.
    auto expectSpread = [] (const mirvak::PresetsFreezerComponent& panel, const std::vector<juce::Button*>& shown)
    {
        const auto& first = *shown.front();
        const auto& last = *shown.back();
        const int gap = shown[1]->getX() - first.getRight();
        const int rightMargin = panel.getWidth() - last.getRight();
        EXPECT_GE (rightMargin, first.getX());
        EXPECT_LT (rightMargin, first.getX() + (int) shown.size());

        for (size_t i = 1; i < shown.size(); ++i)
        {
            EXPECT_TRUE (shown[i]->isVisible()) << i;
            EXPECT_EQ (shown[i]->getY(), first.getY()) << i << ": not in one row";
            EXPECT_EQ (shown[i]->getX() - shown[i - 1]->getRight(), gap) << i;
        }
    };

    window.setSize (900, 300);
    expectSpread (freezer, { &freezer.getClearButton(), &freezer.getCloseButton(), &freezer.getSaveDefaultButton(),
                             &freezer.getRecallDefaultButton() });

    // Out of its window, at the size it had there: laid out again without a resize of its own.
    window.clearContentComponent();
    ASSERT_FALSE (freezer.getCloseButton().isVisible());
    expectSpread (freezer, { &freezer.getClearButton(), &freezer.getSaveDefaultButton(), &freezer.getRecallDefaultButton() });

    mirvak::PresetsFreezerComponent loose (processor);
    loose.setSize (900, 300);
    expectSpread (loose, { &loose.getClearButton(), &loose.getSaveDefaultButton(), &loose.getRecallDefaultButton() });
}
