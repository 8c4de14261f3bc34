#pragma once

#include "../../midi/ParamsMidiMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace mirvak
{

/** The small panel a widget opens in MIDI-learn mode: it shows which controller drives the
    widget's parameter, follows a controller learnt while it is open within 25 ms, and removes the
    assignment with its delete button.

    The mapper may report a learnt controller from the audio thread, so its callback only stores
    the number; the 25 ms timer shows it. A call-out box may delete the panel after the processor
    is gone, so the widget detaches it from the mapper when it closes the box.
*/
class MidiCCLearnComponent : public juce::Component,
                             public juce::Button::Listener,
                             public ParamsMidiMapper::Listener,
                             private juce::Timer
{
public:
    /** Where the label and the delete button go, and the height of the label's text. */
    struct Layout
    {
        juce::Rectangle<int> ccLabel, deleteButton;
        float ccLabelFontHeight = 0.0f;
    };

    /** Layout; every framework look and feel inherits the default. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;

        /** The label fills the panel, its text as high as the panel; the delete button is a small
            square near the right edge. */
        virtual Layout layoutMidiLearnPanel (MidiCCLearnComponent& panel);
    };

    enum ColourIds
    {
        labelTextColourId = 0x0c837f0,
        deleteNormalColourId = 0x0c8eea0,
        deleteOverColourId = 0x0c8cba0,
        deleteDownColourId = 0x0c1aae0
    };

    static constexpr int intervalMs = 25;

    MidiCCLearnComponent (ParamsMidiMapper& mapper, const juce::String& paramId);
    ~MidiCCLearnComponent() override;

    void setDisplayedCC (int controller);
    juce::String getLabelText() const { return ccLabel.getText(); }

    /** Stops listening to the mapper for good (the box around it is closing). */
    void detach();

    /** The timer's work: shows a controller the mapper reported (tests call it directly). */
    void update();

    void midiMappingChanged (ParamsMidiMapper*, const juce::String& parameterId, int controller) override;
    void buttonClicked (juce::Button*) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;

    juce::DrawableButton& getDeleteButton() noexcept { return deleteButton; }

private:
    void timerCallback() override { update(); }
    void refreshColours();

    ParamsMidiMapper* mapper;
    juce::Label ccLabel;
    juce::DrawableButton deleteButton { "deleteCCButton", juce::DrawableButton::ImageFitted };
    const juce::String paramId;
    int displayedCC = -1;
    std::atomic<int> pendingCC { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCCLearnComponent)
};

} // namespace mirvak
