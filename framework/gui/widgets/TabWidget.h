#pragma once

#include "PluginWidget.h"

namespace mirvak
{

/** One radio button per step of a stepped parameter (two for a switch), laid out in rows; a click
    on a step is one undo step and one host gesture. A panel may replace any step's button with one
    of its own and give each step its own tooltip.
*/
class TabWidget : public PluginWidget,
                  public juce::Button::Listener
{
public:
    static constexpr int radioGroupId = 123;

    TabWidget (PluginProcessor& processor, const juce::String& parameterId);
    ~TabWidget() override;

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::Button* getButton (int index) const noexcept { return buttons[index]; }

    /** Puts a button made by the panel at a step; it takes over the old one's state and tooltip. */
    void setButton (int index, std::unique_ptr<juce::Button> button);

    void setStepTooltip (int index, const juce::String& text);
    void setNumRows (int rows);

    void refreshFromParam() override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;

private:
    juce::OwnedArray<juce::Button> buttons;
    juce::StringArray stepTooltips;
    int numRows = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabWidget)
};

} // namespace mirvak
