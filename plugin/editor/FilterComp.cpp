/*
 * Connects the filter's widgets to their parameters and lays them out. A change of bypass, type or
 * modulation depth travels in two steps: paramValueChanged() raises one of two atomic flags, then
 * update(), run by the editor's tick, lowers it and reads the current values. Both flags start
 * raised, so the update() call that ends the constructor applies the complete state. The
 * destructor takes back the tick and parameter registrations while the members they rely on still
 * exist.
 */
#include "FilterComp.h"
#include "GroltArtwork.h"
#include "GroltEditorParts.h"

#include "framework/processor/PluginProcessor.h"

#include "framework/gui/widgets/FilledPathButton.h"

namespace
{
    std::unique_ptr<juce::Button> iconButton (const juce::Path& path, juce::LookAndFeel& lookAndFeel)
    {
        auto button = std::make_unique<mirvak::FilledPathButton> (juce::String(), path);
        button->setInsets (2, 2, 2, 2);
        // The button only refers to the look and feel, so it must be given nullptr before it goes;
        // the destructor does that through the type selector.
        button->setLookAndFeel (&lookAndFeel);
        return button;
    }
}

FilterComp::FilterComp (mirvak::PluginProcessor& processor, mirvak::EditorContext& editorToUse,
                        juce::LookAndFeel& iconLookAndFeel)
    : editor (editorToUse),
      bypassFilter (processor.getParamById ("bypassFilter")),
      filterType (processor.getParamById ("filterType")),
      filterFreqModDepth (processor.getParamById ("filterFreqModDepth")),
      filterResModDepth (processor.getParamById ("filterResModDepth")),
      bypassToggle (processor, "bypassFilter", std::make_unique<juce::ToggleButton> ("F I L T E R")),
      typeSelector (processor, "filterType"),
      lowpassFreq (processor, "lowpassFreq"),
      lowpassRes (processor, "lowpassRes"),
      hipassFreq (processor, "hipassFreq"),
      hipassRes (processor, "hipassRes")
{
    bypassToggle.getButton().setButtonText ("F I L T E R");
    editor.addWidget (&bypassToggle);
    addAndMakeVisible (bypassToggle);
    bypassToggle.setOnTooltip (TRANS ("Bypass the filter"));
    bypassToggle.setOffTooltip (TRANS ("Turn on the filter"));
    bypassToggle.setTooltip (TRANS (bypassFilter != nullptr && bypassFilter->getValue() > 0.5 ? "Turn on the filter" : "Bypass the filter"));
    bypassToggle.setShowValueBubble (false);
    bypassToggle.getButton().setColour (juce::ToggleButton::textColourId, juce::Colour (0xff808080));

    editor.addWidget (&typeSelector);
    addAndMakeVisible (typeSelector);
    typeSelector.setShowValueBubble (false);
    typeSelector.setStepTooltip (0, TRANS ("Set the filter type to low-pass"));
    typeSelector.setStepTooltip (1, TRANS ("Set the filter type to high-pass"));
    typeSelector.setNumRows (2);

    // The step numbers have to match the values of filterType as update() reads them: 0 is
    // low-pass, 1 is high-pass.
    typeSelector.setButton (0, iconButton (GroltArtwork::lowPassIcon(), iconLookAndFeel));
    typeSelector.setButton (1, iconButton (GroltArtwork::highPassIcon(), iconLookAndFeel));

    for (auto* knob : { &lowpassFreq, &lowpassRes, &hipassFreq, &hipassRes })
    {
        editor.addWidget (knob);
        addAndMakeVisible (*knob);
        const bool isFrequency = knob == &lowpassFreq || knob == &hipassFreq;
        knob->setTooltip (TRANS (isFrequency ? "Adjust the filter's cutoff frequency" : "Adjust the filter's resonance"));
        GroltEditorParts::setUpKnob (*knob, juce::Slider::TextBoxRight);
    }

    GroltEditorParts::setUpLabel (freqLabel, "freq");
    GroltEditorParts::setUpLabel (resLabel, "res");
    addAndMakeVisible (freqLabel);
    addAndMakeVisible (resLabel);

    // A parameter that was not found is skipped here, and update() falls back to filter on,
    // low-pass and zero depth.
    for (auto* p : { bypassFilter, filterType, filterFreqModDepth, filterResModDepth })
        if (p != nullptr)
            p->addListener (this);

    editor.addTickListener (this); // the editor's 40 ms tick

    // Right from the first paint: the tick only follows later changes.
    update();
}

FilterComp::~FilterComp()
{
    editor.removeTickListener (this);

    for (auto* p : { bypassFilter, filterType, filterFreqModDepth, filterResModDepth })
        if (p != nullptr)
            p->removeListener (this);

    // The icon buttons use the look and feel handed in, which outlives this panel.
    for (int i = 0; i < typeSelector.getNumButtons(); ++i)
        typeSelector.getButton (i)->setLookAndFeel (nullptr);
}

// With only four parameters registered, the else branch stands for the two modulation depths. A
// further parameter added to the listener loops would land there too unless it is tested for here.
void FilterComp::paramValueChanged (mirvak::Param* param, double, double, int)
{
    // Any thread: only flags.
    if (param == bypassFilter || param == filterType)
        stateChanged.store (true);
    else
        depthChanged.store (true);
}

void FilterComp::update()
{
    // Lowering the flag before reading the values matters: a change that arrives during the work
    // raises it again for the next tick, whereas clearing it at the end would lose that change.
    if (stateChanged.exchange (false))
    {
        // The bypass toggle is not in the list below, so a switched-off filter can still be turned
        // on. The flag is already spent when MIDI learn skips the enabling, which is why
        // reapplyState() has to raise it again afterwards.
        const bool on = bypassFilter == nullptr || bypassFilter->getValue() <= 0.5;

        // While MIDI learn runs every widget stays disabled; the state comes back afterwards.
        if (! editor.isMidiLearnActive())
            for (auto* c : std::initializer_list<juce::Component*> { &typeSelector, &lowpassFreq, &lowpassRes, &hipassFreq,
                                                                      &hipassRes, &freqLabel, &resLabel })
                c->setEnabled (on);

        // Both pairs of knobs share the same bounds, so exactly one pair may be visible.
        const bool lowPass = filterType == nullptr || filterType->getValue() < 0.5;
        lowpassFreq.setVisible (lowPass);
        lowpassRes.setVisible (lowPass);
        hipassFreq.setVisible (! lowPass);
        hipassRes.setVisible (! lowPass);
    }

    if (depthChanged.exchange (false))
    {
        // The hidden pair gets its depths as well, because a later switch of type raises only
        // stateChanged.
        const auto freqDepth = filterFreqModDepth != nullptr ? (float) filterFreqModDepth->getNormalisedValue() : 0.0f;
        const auto resDepth = filterResModDepth != nullptr ? (float) filterResModDepth->getNormalisedValue() : 0.0f;

        for (auto* knob : { &lowpassFreq, &hipassFreq })
            if (knob->setModulationDepth (freqDepth))
                knob->repaint();

        for (auto* knob : { &lowpassRes, &hipassRes })
            if (knob->setModulationDepth (resDepth))
                knob->repaint();
    }
}

void FilterComp::resized()
{
    // At 400 x 100, t is 28 and the selector spans x 7 to 87. The knobs then start at x = 101,
    // each f = 142 wide; the second begins 156 further on, at 257, and ends at 399, just inside
    // the panel.
    const int w = getWidth(), h = getHeight();
    const int t = juce::roundToInt (0.28 * h);
    bypassToggle.setBounds (0, 0, juce::roundToInt (3.5 * t), t);
    typeSelector.setBounds (juce::roundToInt (0.25 * t), juce::roundToInt (1.5 * t), juce::roundToInt (0.2 * w), h - 2 * t);

    const int x = typeSelector.getRight() + juce::roundToInt (0.035 * w);
    const int f = juce::roundToInt ((w - x) / 2.1);

    for (auto* knob : { &lowpassFreq, &hipassFreq })
        knob->setBounds (x, t, f, h - t);

    for (auto* knob : { &lowpassRes, &hipassRes })
        knob->setBounds (x + juce::roundToInt (1.1 * f), t, f, h - t);

    const int labelHeight = juce::roundToInt (f / 3.3);
    // getBounds() returns a copy, so cutting the strip off leaves the knob's size alone. The
    // captions also fit the high-pass knobs, which have the same bounds.
    freqLabel.setBounds (lowpassFreq.getBounds().removeFromBottom (labelHeight));
    resLabel.setBounds (lowpassRes.getBounds().removeFromBottom (labelHeight));
}
