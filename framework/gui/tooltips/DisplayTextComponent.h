#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A read-only, multi-line text box with a rounded frame, for the tips and the release notes. */
class DisplayTextComponent : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = 0x0cbdef31,
        textColourId = 0x0cbdef32
    };

    DisplayTextComponent();

    /** Replaces the text (no notification). */
    void setText (const juce::String& text);
    juce::String getText() const { return editor.getText(); }

    void resized() override;
    void paint (juce::Graphics&) override;
    void colourChanged() override;
    void lookAndFeelChanged() override;

private:
    void applyColours();

    juce::TextEditor editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayTextComponent)
};

} // namespace mirvak
