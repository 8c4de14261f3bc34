#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A title-bar button of the framework's windows (close, minimise, maximise): a square that turns
    red under the mouse, with a shape in it. It takes its background from the window it sits in.
    The shape is swapped for the toggled shape while the button is toggled on (a maximised window
    shows the restore shape).
*/
class MirvakLookAndFeel_DocumentWindowButton : public juce::Button
{
public:
    MirvakLookAndFeel_DocumentWindowButton (const juce::String& name, const juce::Path& normalShape,
                                            const juce::Path& toggledShape);

    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirvakLookAndFeel_DocumentWindowButton)
};

} // namespace mirvak
