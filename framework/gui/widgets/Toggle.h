#pragma once

#include "FilledPathButton.h"
#include "PluginWidget.h"

namespace mirvak
{

/** An on/off button bound to a parameter: a click is one undo step and one host gesture. It shows
    either a path button of its own, or a button the panel made, which then shows the parameter
    inverted (on for 0). Optional on and off tooltips replace the tooltip after a click.
*/
class Toggle : public PluginWidget,
               public juce::Button::Listener
{
public:
    /** The widget's colour copied onto its button. */
    enum ColourIds
    {
        buttonColourId = 0x1006401
    };

    Toggle (PluginProcessor& processor, const juce::String& parameterId, const juce::Path& path);
    Toggle (PluginProcessor& processor, const juce::String& parameterId, std::unique_ptr<juce::Button> button);
    ~Toggle() override;

    juce::Button& getButton() noexcept { return *button; }

    void setOnTooltip (const juce::String& text) { onTooltip = text; }
    void setOffTooltip (const juce::String& text) { offTooltip = text; }
    void setTooltip (const juce::String& text) override;

    void refreshFromParam() override;
    void resized() override;
    void colourChanged() override;
    void buttonClicked (juce::Button*) override;

private:
    void takeButton (std::unique_ptr<juce::Button> newButton);

    std::unique_ptr<juce::Button> button;
    juce::String offTooltip, onTooltip;
    bool inverted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};

} // namespace mirvak
