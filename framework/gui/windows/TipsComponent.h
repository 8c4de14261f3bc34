#pragma once

#include "../tooltips/DisplayTextComponent.h"

namespace mirvak
{

/** The "Tips" tab of the About window: usage tips shown all at once, one paragraph each with a
    bullet, in a scrollable read-only text box without frame or background. The tips are
    translated once, when the component is made. */
class TipsComponent : public juce::Component
{
public:
    /** Made with the framework's built-in tips. */
    TipsComponent();

    /** Adds a tip after the others and rebuilds the text; an empty text is ignored. */
    void addTip (const juce::String& text);

    const juce::StringArray& getTips() const noexcept { return tips; }
    DisplayTextComponent& getDisplay() noexcept { return display; }

    void resized() override;

private:
    DisplayTextComponent display;
    juce::StringArray tips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TipsComponent)
};

} // namespace mirvak
