#include "SharedLookAndFeel.h"

namespace mirvak
{

SharedLookAndFeel::SharedLookAndFeel() : lookAndFeel (std::make_unique<MirvakLookAndFeel>())
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    // JUCE asks only the desktop's default look and feel for typefaces, and caches its answers for
    // the whole process: faces resolved before now would keep bypassing ours.
    juce::Typeface::clearTypefaceCache();
}

SharedLookAndFeel::~SharedLookAndFeel()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // Forget the faces we chose, so that later text resolves through the new default again.
    juce::Typeface::clearTypefaceCache();
    lookAndFeel.reset();
}

} // namespace mirvak
