#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A fixed text line (in the footer) that shows the tooltip of whatever is under the mouse, or a
    default text when that has none; there is no floating tooltip window. It looks every 200 ms.
*/
class TooltipDisplayComponent : public juce::Component,
                                private juce::Timer
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x0c32aada,
        textColourId = 0x0c32aade
    };

    static constexpr int intervalMs = 200;

    explicit TooltipDisplayComponent (const juce::String& defaultText);
    ~TooltipDisplayComponent() override;

    void setDefaultText (const juce::String& text);
    juce::String getShownText() const { return label.getText(); }

    /** Looks at what is under the mouse now, as the timer does (tests call it directly). */
    void update();

    /** The text the display shows for a component under the mouse: its tooltip when it has one
        and nothing modal blocks it while the host is in front; otherwise empty. */
    static juce::String tooltipFor (juce::Component* component);

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;

    juce::Label& getLabel() noexcept { return label; }

private:
    void timerCallback() override { update(); }
    void applyColours();

    juce::String defaultText;
    juce::Label label;
    juce::Component::SafePointer<juce::Component> lastComponent;
    juce::String lastText;
    bool shownOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipDisplayComponent)
};

} // namespace mirvak
