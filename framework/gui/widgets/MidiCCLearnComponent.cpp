/*
 * Displays the MIDI controller assigned to one parameter and lets the user remove the assignment.
 * Reports from the mapper pass through the atomic pendingCC to update(), which changes the label
 * when the number differs from displayedCC. The delete button only asks the mapper to unmap; the
 * label follows once the mapper reports the change. detach() must run while the mapper still
 * exists, and afterwards the panel keeps its last text.
 */
#include "MidiCCLearnComponent.h"
#include "../icons/FrameworkIcons.h"

namespace mirvak
{

MidiCCLearnComponent::Layout MidiCCLearnComponent::MirvakLookAndFeelMethods::layoutMidiLearnPanel (MidiCCLearnComponent& panel)
{
    const int w = panel.getWidth(), h = panel.getHeight();
    const float d = (float) w * 0.125f;
    // The button's size and right margin follow the width: a panel of 160 by 41 gives d = 20 and a
    // square at x = 130, y = 11, with 10 pixels free on its right.
    return { { 0, 0, w, h },
             { juce::roundToInt ((float) w - d * 1.5f), juce::roundToInt (((float) h - d + 1.0f) * 0.5f),
               juce::roundToInt (d), juce::roundToInt (d) },
             (float) h };
}

//==============================================================================
MidiCCLearnComponent::MidiCCLearnComponent (ParamsMidiMapper& mapperToUse, const juce::String& paramIdToUse)
    : mapper (&mapperToUse), paramId (paramIdToUse)
{
    ccLabel.setText ("CC :  --", juce::dontSendNotification);
    ccLabel.setJustificationType (juce::Justification::centredLeft);
    ccLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (ccLabel);
    deleteButton.addListener (this);
    addAndMakeVisible (deleteButton);
    mapper->addListener (this);
    refreshColours();
    startTimer (intervalMs);
}

MidiCCLearnComponent::~MidiCCLearnComponent()
{
    detach();
    deleteButton.removeListener (this);
}

void MidiCCLearnComponent::detach()
{
    stopTimer();

    if (mapper != nullptr)
    {
        mapper->removeListener (this);
        // The null pointer makes a second detach(), such as the destructor's, harmless and turns
        // later delete clicks into no-ops.
        mapper = nullptr;
    }
}

void MidiCCLearnComponent::setDisplayedCC (int controller)
{
    displayedCC = controller;
    // Without this store the next timer tick would see the old pending number and put it back on
    // the label.
    pendingCC.store (controller);
    ccLabel.setText ("CC : " + (controller < 0 ? juce::String (" --") : juce::String (controller)),
                     juce::dontSendNotification);
}

void MidiCCLearnComponent::midiMappingChanged (ParamsMidiMapper*, const juce::String& parameterId, int controller)
{
    // Possibly on the audio thread: only the number is kept.
    if (parameterId == paramId)
        pendingCC.store (controller);
}

void MidiCCLearnComponent::update()
{
    // Read once, so the number compared is the number shown; of several reports between two ticks,
    // the last one appears.
    const int pending = pendingCC.load();

    if (pending != displayedCC)
        setDisplayedCC (pending);
}

void MidiCCLearnComponent::buttonClicked (juce::Button* button)
{
    if (button == &deleteButton && mapper != nullptr)
        mapper->unmapParameter (paramId);
}

void MidiCCLearnComponent::resized()
{
    // The box it sits in may outlive the editor and end up with a look and feel of JUCE's own.
    static MirvakLookAndFeelMethods defaults;
    auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel());
    // Both choices are references to the same base type, so nothing is copied and an override in
    // the look and feel is still called.
    const auto layout = (methods != nullptr ? *methods : defaults).layoutMidiLearnPanel (*this);
    ccLabel.setBounds (layout.ccLabel);
    ccLabel.setFont (ccLabel.getFont().withHeight (layout.ccLabelFontHeight));
    deleteButton.setBounds (layout.deleteButton);
}

void MidiCCLearnComponent::colourChanged()
{
    refreshColours();
}

void MidiCCLearnComponent::lookAndFeelChanged()
{
    refreshColours();
}

void MidiCCLearnComponent::refreshColours()
{
    // The box it sits in may outlive the editor and end up with a look and feel that does not
    // know the framework's colours.
    auto colour = [this] (int colourId, juce::Colour fallback)
    {
        // A colour set on the panel wins over the look and feel's; the fallback avoids
        // findColour() for an id neither of them knows.
        return isColourSpecified (colourId) || getLookAndFeel().isColourSpecified (colourId) ? findColour (colourId)
                                                                                             : fallback;
    };

    ccLabel.setColour (juce::Label::textColourId, colour (labelTextColourId, juce::Colours::lightgrey));

    auto image = [&] (int colourId)
    {
        auto d = std::make_unique<juce::DrawablePath>();
        d->setPath (FrameworkIcons::deleteIcon());
        d->setFill (colour (colourId, juce::Colours::grey));
        return d;
    };

    auto normal = image (deleteNormalColourId), over = image (deleteOverColourId), down = image (deleteDownColourId);
    // The button makes its own copies of the drawables, so these three may be destroyed on return.
    deleteButton.setImages (normal.get(), over.get(), down.get());
}

} // namespace mirvak
