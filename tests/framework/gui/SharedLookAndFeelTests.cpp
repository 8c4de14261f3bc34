/*
 * Checks that a shared look-and-feel holder makes its instance JUCE's default while it lives, and
 * that its destructor takes back the default only if nobody has replaced it since.
 */
#include "framework/gui/lookandfeel/MirvakLookAndFeel.h"
#include "framework/gui/lookandfeel/SharedLookAndFeel.h"
#include "support/JuceAssertionCatcher.h"

#include <gtest/gtest.h>

using namespace mirvak;

namespace
{
    using MirvakLookAndFeelText = CatchesJuceAssertions;
}

TEST_F (MirvakLookAndFeelText, SharedInstanceIsTheDesktopDefaultWhileItLives)
{
    {
        SharedLookAndFeel shared;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &shared.get());
    }
    EXPECT_EQ (dynamic_cast<MirvakLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // A default set by someone else afterwards is left alone.
    juce::LookAndFeel_V4 other;
    {
        SharedLookAndFeel shared;
        juce::LookAndFeel::setDefaultLookAndFeel (&other);
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &other);
    // `other` is a local, so the default must stop pointing at it before it dies.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
