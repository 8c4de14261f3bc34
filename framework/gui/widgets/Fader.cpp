/*
 * Carries values both ways between a JUCE slider and a parameter. User movement arrives in
 * sliderValueChanged and is written as a gesture, with the drag callbacks opening and closing the
 * undo step around it. Changes from elsewhere arrive through refreshFromParam, which moves the
 * slider without writing back. Both ways mark the value text stale, and prepareTooltip rebuilds it
 * when it is needed.
 */
#include "Fader.h"

#include "../../processor/PluginProcessor.h"

namespace mirvak
{

Fader::Fader (PluginProcessor& processorToUse, const juce::String& parameterId, juce::Slider::SliderStyle style)
    : PluginWidget (processorToUse, parameterId),
      slider (processorToUse.getParamById (parameterId), "Slider" + parameterId)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setPopupDisplayEnabled (true, false, nullptr);

    if (auto* param = getParam())
    {
        slider.setRange ((float) param->getMin(), (float) param->getMax(), (float) param->getStep());
        slider.setSkewFactor (param->getSkew(), false);
        slider.setDoubleClickReturnValue (true, param->getDefault()); // Alt-click too
    }

    addAndMakeVisible (slider);
    slider.addMouseListener (this, true); // clicks, hover and wheel reach the widget's own handling
    slider.addListener (this);
    listenToParam();
}

Fader::~Fader()
{
    // Closes a gesture cut short by destruction; the base destructor's own call then finds none
    // open.
    if (dragging)
        endUserGesture();

    slider.removeListener (this);
    slider.removeMouseListener (this);
}

void Fader::setSliderPopupEnabled (bool shouldShow)
{
    slider.setPopupDisplayEnabled (shouldShow, false, nullptr);
}

void Fader::setTooltip (const juce::String& text)
{
    PluginWidget::setTooltip (text);
    // The slider covers the whole widget and is what lies under the mouse, so it needs the text as
    // well.
    slider.setTooltip (text);
}

void Fader::resized()
{
    slider.setBounds (getLocalBounds());
}

void Fader::prepareTooltip()
{
    // The bubble setting is tested first, so while it is off the stale mark survives and the text
    // is built once it is on again.
    if (! getShowValueBubble() || ! valueTextStale.exchange (false, std::memory_order_relaxed))
        return;

    if (auto* param = getParam())
        setTooltip (slider.getTextFromValue (param->getValue()));
}

void Fader::refreshFromParam()
{
    if (auto* param = getParam())
    {
        // While this flag is set sliderValueChanged returns at once, so a refresh cannot be
        // written back as a user edit.
        const juce::ScopedValueSetter<bool> setter (updatingSlider, true);
        slider.setValue (param->getValue(), juce::dontSendNotification);
    }

    // The tooltip (the footer's line shows it too) and an open bubble follow the value.
    valueTextStale.store (true, std::memory_order_relaxed);
    // Needed even with no bubble open, since updateBubbleText then returns before preparing
    // anything.
    prepareTooltip();
    updateBubbleText();
}

void Fader::sliderDragStarted (juce::Slider*)
{
    dragging = true;
    beginUserGesture();
}

void Fader::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    endUserGesture();
}

void Fader::sliderValueChanged (juce::Slider*)
{
    if (updatingSlider)
        return;

    // With an interval of 0.01 the limit is 0.001, so 0.0004 is written as 0 while 0.01 stays as
    // it is. An interval of 0 snaps nothing.
    auto v = slider.getValue();

    // A drag through the middle of a bipolar range lands exactly on 0.
    if (std::abs (v) < slider.getInterval() * 0.1)
        v = 0.0;

    setParamFromUser (v);
    // The parameter watcher ignores changes made by gestures, so no refresh follows and the text
    // must be renewed here.
    valueTextStale.store (true, std::memory_order_relaxed);
    updateBubbleText();
}

} // namespace mirvak
