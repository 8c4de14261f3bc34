#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** The small bubble next to a parameter widget that shows the widget's tooltip (for a fader, its
    value text). The widget creates it on mouse enter and deletes it on mouse exit; it becomes
    visible only when its 200 ms timer fires, so passing over a widget shows nothing.
*/
class PopupBubbleComponent : public juce::BubbleComponent,
                             private juce::Timer
{
public:
    /** What the bubble asks of its look and feel; the framework look and feel implements it. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual juce::Font getBubbleFont (PopupBubbleComponent& bubble, juce::Component& owner) = 0;
        virtual int getBubblePlacements (PopupBubbleComponent& bubble, juce::Component& owner) = 0;
    };

    static constexpr int hoverDelayMs = 200;

    explicit PopupBubbleComponent (juce::Component& owner);
    ~PopupBubbleComponent() override;

    /** Stores the text and points the bubble at the owner. */
    void showAt (juce::Component& owner, const juce::String& text);

    /** Marks the bubble as a hover bubble and starts the delay after which it appears. */
    void startHoverDelay();

    const juce::String& getText() const noexcept { return text; }
    bool isShowing() const noexcept { return showing; }
    juce::Font getBubbleFont() const { return font; }

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics& g, int width, int height) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;

private:
    void timerCallback() override;
    void takeFontFromLookAndFeel();

    juce::Component::SafePointer<juce::Component> owner;
    juce::Font font { 14.0f };
    juce::String text;
    bool showing = false;
    bool hoverBubble = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupBubbleComponent)
};

} // namespace mirvak
