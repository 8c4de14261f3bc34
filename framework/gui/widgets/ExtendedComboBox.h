#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A combo box that repaints when the mouse enters or leaves, so its look and feel can draw a
    hover state. */
class ExtendedComboBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    void mouseEnter (const juce::MouseEvent& e) override
    {
        juce::ComboBox::mouseEnter (e);
        repaint();
    }

    void mouseExit (const juce::MouseEvent& e) override
    {
        juce::ComboBox::mouseExit (e);
        repaint();
    }
};

} // namespace mirvak
