/*
 * Shows text in a read-only TextEditor laid over a rounded box that the component paints itself.
 * The component's own colours are copied into the editor on construction and again whenever they
 * or the look and feel change.
 */
#include "DisplayTextComponent.h"
#include "../core/FrameworkLookAndFeelMethods.h"

namespace mirvak
{

DisplayTextComponent::DisplayTextComponent()
{
    editor.setMultiLine (true, true);
    editor.setReadOnly (true);
    editor.setCaretVisible (false);
    editor.setScrollbarsShown (true);
    editor.setFont (juce::Font (12.0f));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    applyColours();
    addAndMakeVisible (editor);
    setOpaque (false);
}

void DisplayTextComponent::setText (const juce::String& text)
{
    editor.setText (text, false);
}

void DisplayTextComponent::resized()
{
    editor.setBounds (getLocalBounds().reduced (1));
}

void DisplayTextComponent::paint (juce::Graphics& g)
{
    // Half a pixel in on each side, a one-pixel stroke lies wholly inside the bounds; on the edge
    // itself its outer half would be clipped.
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (findColour (backgroundColourId));
    g.fillRoundedRectangle (area, 2.0f);

    g.setColour (findColour (juce::TextEditor::outlineColourId));

    if (auto* lf = FrameworkLookAndFeelMethods::find (*this))
        lf->drawHiResRoundedRectangle (2.0f, g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight());
    else
        g.drawRoundedRectangle (area, 2.0f, 1.0f);
}

void DisplayTextComponent::colourChanged()
{
    applyColours();
}

void DisplayTextComponent::lookAndFeelChanged()
{
    applyColours();
}

void DisplayTextComponent::applyColours()
{
    // The box draws its own background; the editor's only carries the colour for its content.
    editor.setColour (juce::TextEditor::backgroundColourId, findColour (backgroundColourId));
    editor.setColour (juce::TextEditor::textColourId, findColour (textColourId));
    // Setting textColourId affects only text inserted later, so text already shown has to be
    // recoloured separately.
    editor.applyColourToAllText (findColour (textColourId));
}

} // namespace mirvak
