#pragma once

#include "MirvakLookAndFeel.h"

namespace mirvak
{

/** The value bubbles' look: a plain rounded box with an outline and no arrow. Each parameter
    widget owns one and copies its own bubble colours into it.
*/
class TooltipBubbleLookAndFeel : public MirvakLookAndFeel
{
public:
    TooltipBubbleLookAndFeel() = default;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipBubbleLookAndFeel)
};

} // namespace mirvak
