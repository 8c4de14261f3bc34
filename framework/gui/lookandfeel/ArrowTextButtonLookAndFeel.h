#pragma once

#include "MirvakLookAndFeel.h"

namespace mirvak
{

/** Text buttons drawn with an arrow; kept for framework users, not used by this plugin's editor. */
class ArrowTextButtonLookAndFeel : public MirvakLookAndFeel
{
public:
    ArrowTextButtonLookAndFeel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowTextButtonLookAndFeel)
};

} // namespace mirvak
