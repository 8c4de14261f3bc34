/*
 * Builds five rotary knobs, each made with its own parameter id, and lays them out in one row with
 * a label over the foot of each. The table in the constructor sets both the index that getKnob()
 * takes and the place from left to right.
 */
#include "ModDepthComp.h"
#include "GroltEditorParts.h"

#include "framework/gui/core/EditorContext.h"

ModDepthComp::ModDepthComp (mirvak::PluginProcessor& processor, mirvak::EditorContext& editor)
{
    struct Row { const char* id; const char* tooltip; const char* label; };
    // getResonanceDepthKnob() takes index 4, so the resonance row must stay last.
    static const Row rows[numKnobs] = {
        { "driveModDepth", "Adjust the modulation depth of the drive control", "drive" },
        { "crushModDepth", "Adjust the modulation depth of the crush control", "crush" },
        { "downsampModDepth", "Adjust the modulation depth of the downsample control", "dwsp" },
        { "filterFreqModDepth", "Adjust the modulation depth of the filter's frequency", "freq" },
        { "filterResModDepth", "Adjust the modulation depth of the filter's resonance", "res" },
    };

    for (size_t k = 0; k < (size_t) numKnobs; ++k)
    {
        knobs[k] = std::make_unique<mirvak::Fader> (processor, rows[k].id, juce::Slider::RotaryHorizontalVerticalDrag);
        editor.addWidget (knobs[k].get());
        addAndMakeVisible (*knobs[k]);
        knobs[k]->setTooltip (TRANS (rows[k].tooltip));
        GroltEditorParts::setUpKnob (*knobs[k], juce::Slider::TextBoxRight);
    }

    // The labels are added after all the knobs so that they are drawn in front of those they
    // overlap.
    for (size_t k = 0; k < (size_t) numKnobs; ++k)
    {
        GroltEditorParts::setUpLabel (labels[k], rows[k].label);
        addAndMakeVisible (labels[k]);
    }
}

void ModDepthComp::resized()
{
    // At 300 by 60, s is min (48, 50) = 48, g is 8 and y is 6; the first knob starts at 8 and the
    // last ends at 280.
    const int s = std::min (juce::roundToInt (0.8 * getHeight()), juce::roundToInt (getWidth() / 6.0));
    const int g = juce::roundToInt (s / 6.0);
    const int y = juce::roundToInt ((getHeight() - s) * 0.5);

    for (int k = 0; k < numKnobs; ++k)
        knobs[(size_t) k]->setBounds (g + k * (s + g), y, s, s);

    const int labelHeight = juce::roundToInt (0.25 * s);
    const int t = knobs[0]->getBottom() - labelHeight;

    for (int k = 0; k < numKnobs; ++k)
        labels[(size_t) k].setBounds (knobs[(size_t) k]->getX(), t, s, labelHeight);
}
