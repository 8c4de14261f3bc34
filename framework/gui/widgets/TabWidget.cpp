/*
 * Turns a parameter's steps into radio buttons, with the button's index serving directly as the
 * parameter value. A click runs through buttonClicked() to the parameter; a change from elsewhere
 * returns through refreshFromParam(), which switches the button without notification so that
 * nothing is written back.
 */
#include "TabWidget.h"

namespace mirvak
{

TabWidget::TabWidget (PluginProcessor& processorToUse, const juce::String& parameterId)
    : PluginWidget (processorToUse, parameterId)
{
    int steps = 0;

    // A range of 0 to 0.3 in steps of 0.1 divides to 2.9999999999999996; the small addition lifts
    // it over 3, so floor plus one gives 4 buttons. A parameter without a step gets one, a missing
    // parameter none.
    if (auto* param = getParam())
        steps = param->getKind() == Param::Kind::Bool
                    ? 2
                    : (param->getStep() > 0.0 ? (int) std::floor ((param->getMax() - param->getMin()) / param->getStep() + 1.0e-9) + 1 : 1);

    for (int i = 0; i < steps; ++i)
        setButton (i, std::make_unique<juce::TextButton> (juce::String (i)));

    listenToParam();
}

TabWidget::~TabWidget()
{
    for (auto* b : buttons)
    {
        b->removeListener (this);
        b->removeMouseListener (this);
    }
}

void TabWidget::setButton (int index, std::unique_ptr<juce::Button> button)
{
    if (index < 0 || button == nullptr)
        return;

    button->setClickingTogglesState (true);
    button->setRadioGroupId (radioGroupId);
    // Lets mouseEnter() hear the mouse entering a button, which covers the widget beneath it.
    button->addMouseListener (this, false);
    button->addListener (this);

    if (auto* old = buttons[index])
    {
        old->removeListener (this);
        old->removeMouseListener (this);
        button->setToggleState (old->getToggleState(), juce::dontSendNotification);
        button->setTooltip (old->getTooltip());
        removeChildComponent (old);
    }

    addAndMakeVisible (*button);

    // Replacing deletes the old button. An index past the end appends instead, at the next free
    // step.
    if (index < buttons.size())
        buttons.set (index, button.release(), true);
    else
        buttons.add (button.release());

    resized();
}

void TabWidget::setStepTooltip (int index, const juce::String& text)
{
    if (index < 0)
        return;

    // StringArray::set() appends when the index is too high, so the gap is padded with empty
    // texts, which mouseEnter() skips.
    while (stepTooltips.size() <= index)
        stepTooltips.add ({});

    stepTooltips.set (index, text);
}

void TabWidget::setNumRows (int rows)
{
    numRows = std::max (1, rows);
    resized();
}

void TabWidget::refreshFromParam()
{
    if (auto* param = getParam())
        if (auto* b = buttons[(int) param->getValue()]) // the integer part of the value
            b->setToggleState (true, juce::dontSendNotification); // the radio group clears the others

    repaint();
}

void TabWidget::resized()
{
    const int n = buttons.size();

    if (n == 0)
        return;

    // 8 buttons in 2 rows make 4 columns, so button 5 stands in column 1 of row 1.
    const int columns = std::max (1, n / numRows);
    const int cellWidth = getWidth() / columns, cellHeight = getHeight() / numRows;

    for (int i = 0; i < n; ++i)
        buttons[i]->setBounds ((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
}

void TabWidget::mouseEnter (const juce::MouseEvent& e)
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        if (e.eventComponent == buttons[i] && stepTooltips[i].isNotEmpty())
        {
            setTooltip (stepTooltips[i]);
            buttons[i]->setTooltip (stepTooltips[i]);
        }
    }

    PluginWidget::mouseEnter (e);
}

void TabWidget::buttonClicked (juce::Button* button)
{
    // The radio group also reports a click for the button it switches off; only the one now on may
    // write its index.
    if (! button->getToggleState())
        return;

    const int index = buttons.indexOf (button);

    if (index < 0)
        return;

    beginUserGesture();
    setParamFromUser ((double) index);
    endUserGesture();
}

} // namespace mirvak
