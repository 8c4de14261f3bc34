/*
 * Runs the LFO panel: a rate knob that is either free or synced to the tempo, the selector between
 * the two, the waveform buttons and a grid of 33 note periods. The period list is drawn over the
 * synced knob but lets the mouse through, so mouseUp() opens the grid when the knob is clicked. A
 * choice there reaches selectionChanged(), which writes the parameter. In the other direction
 * update() reads the parameters at each editor tick, without change flags, and sets visibility and
 * the selected period.
 */
#include "GroltLfoControlsComponent.h"
#include "GroltArtwork.h"
#include "GroltEditorParts.h"

#include "framework/gui/widgets/FilledPathButton.h"
#include "framework/processor/PluginProcessor.h"

namespace
{
    // The two tables are read in parallel, one column per period from 16/1 down to 1/64. Their 11
    // columns times three forms give the 33 indices used below.
    constexpr int periodNumerators[] = { 16, 8, 4, 2, 1, 1, 1, 1, 1, 1, 1 };
    constexpr int periodDenominators[] = { 1, 1, 1, 1, 1, 2, 4, 8, 16, 32, 64 };
    constexpr int panelBackgroundColourId = 0x0c3298da;
}

juce::String GroltLfoControlsComponent::periodText (int index)
{
    if (! juce::isPositiveAndBelow (index, 33))
        return {};

    // Index 15 gives i = 5 and form 0, so "1/2d"; 16 gives "1/2" and 17 gives "1/2t".
    const int i = index / 3, form = index % 3; // dotted, plain, triplet
    return juce::String (periodNumerators[i]) + "/" + juce::String (periodDenominators[i]) + (form == 0 ? "d" : form == 2 ? "t" : "");
}

GroltLfoControlsComponent::GroltLfoControlsComponent (mirvak::PluginProcessor& processorToUse, mirvak::EditorContext& editorToUse,
                                                      juce::LookAndFeel& iconLookAndFeel)
    : processor (processorToUse),
      editor (editorToUse),
      lfoSyncOrFree (processorToUse.getParamById ("lfoSyncOrFree")),
      lfoSyncedPeriod (processorToUse.getParamById ("lfoSyncedPeriod")),
      freeRate (processorToUse, "lfoFreeRate", juce::Slider::RotaryHorizontalVerticalDrag),
      syncedPeriod (processorToUse, "lfoSyncedPeriod", juce::Slider::RotaryHorizontalVerticalDrag),
      syncSelector (processorToUse, "lfoSyncOrFree"),
      waveformSelector (processorToUse, "lfoWaveform")
{
    GroltEditorParts::setUpLabel (rateLabel, "rate");

    editor.addWidget (&freeRate);
    addAndMakeVisible (freeRate);
    freeRate.setTooltip (TRANS ("Adjust the modulation speed"));
    GroltEditorParts::setUpKnob (freeRate, juce::Slider::TextBoxRight);

    editor.addWidget (&syncedPeriod);
    addAndMakeVisible (syncedPeriod);
    syncedPeriod.setTooltip (TRANS ("Adjust the modulation speed (drag the knob, or click to open a menu)"));
    // No text box here, since the period display laid over the knob's middle shows the value.
    GroltEditorParts::setUpKnob (syncedPeriod, juce::Slider::NoTextBox);

    // Free above Sync.
    const char* syncNames[] = { "Free", "Sync" };
    const char* syncTooltips[] = { "Set the modulation speed to be independent of the host application tempo",
                                   "Synchronize the modulation speed to the host application tempo" };

    // The button index is the parameter value: update() takes anything above 0.5 as Sync, so Free
    // must stay at 0.
    for (int i = 0; i < 2; ++i)
    {
        auto button = std::make_unique<juce::TextButton> (syncNames[i]);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
        syncSelector.setButton (i, std::move (button));
        syncSelector.setStepTooltip (i, TRANS (syncTooltips[i]));
    }

    syncSelector.setNumRows (2);
    syncSelector.setShowValueBubble (false);
    editor.addWidget (&syncSelector);
    addAndMakeVisible (syncSelector);

    // Sine and square above, triangle and random below.
    for (int i = 0; i < 4; ++i)
    {
        // The index doubles as the GroltArtwork::Waveform value, so the buttons must keep that
        // enum's order.
        auto button = std::make_unique<mirvak::FilledPathButton> (juce::String(), GroltArtwork::waveformIcon (i));
        button->setInsets (2, 2, 2, 2);
        button->setLookAndFeel (&iconLookAndFeel);
        waveformSelector.setButton (i, std::move (button));
    }

    waveformSelector.setNumRows (2);
    waveformSelector.setShowValueBubble (false);
    editor.addWidget (&waveformSelector);
    addAndMakeVisible (waveformSelector);

    // Each row of the grid holds the dotted, plain and triplet form of one period.
    juce::Array<juce::Button*> options;

    // A button's position is the value written to and read from lfoSyncedPeriod, so neither the
    // order nor the count can change without the parameter and periodText().
    for (int index = 0; index < 33; ++index)
    {
        auto* button = periodButtons.add (new juce::TextButton (periodText (index)));
        button->setButtonText (periodText (index));
        button->setClickingTogglesState (true);
        button->setLookAndFeel (&buttonLookAndFeel);
        options.add (button);
    }

    periodDisplay = std::make_unique<mirvak::ButtonsDropDownList> (options, "periodDisplay");
    periodDisplay->setLookAndFeel (&buttonLookAndFeel);
    periodDisplay->getMainButton().setLookAndFeel (&buttonLookAndFeel);
    periodDisplay->setInterceptsMouseClicks (false, false); // clicks reach the knob underneath
    addAndMakeVisible (*periodDisplay);
    periodDisplay->toFront (false);
    // The true asks for events from the knob's child components too, since a click may land on one
    // of those rather than on the knob itself.
    syncedPeriod.addMouseListener (this, true);
    periodDisplay->addListener (this);

    addAndMakeVisible (rateLabel);
    // An opaque component must cover its whole area itself, which paint() does with fillAll().
    setOpaque (true);
    editor.addTickListener (this); // the editor's 40 ms tick

    // Right from the first paint: the tick only follows later changes.
    update();
}

GroltLfoControlsComponent::~GroltLfoControlsComponent()
{
    // The tick has to stop before periodDisplay is reset below, because update() uses it without a
    // null check.
    editor.removeTickListener (this);
    syncedPeriod.removeMouseListener (this);
    periodDisplay->removeListener (this);

    // Everything drawn with the panel's or the editor's button look lets go of it first.
    periodDisplay->getMainButton().setLookAndFeel (nullptr);
    periodDisplay->setLookAndFeel (nullptr);
    // The list was built from pointers to the buttons in periodButtons, so it goes while they
    // still exist.
    periodDisplay.reset();

    for (auto* b : periodButtons)
        b->setLookAndFeel (nullptr);

    for (int i = 0; i < waveformSelector.getNumButtons(); ++i)
        waveformSelector.getButton (i)->setLookAndFeel (nullptr);
}

void GroltLfoControlsComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (panelBackgroundColourId));
}

void GroltLfoControlsComponent::resized()
{
    const int h = getHeight(), w = getWidth();
    const auto& editorComponent = editor.getEditorComponent();
    // Widths and gaps follow the editor's size, the knob follows the panel's height. In a 750 x
    // 316 editor with a panel 100 high, the selector is 45 x 47, the knob starts at x = 56 and is
    // 100 square, l is 29 and the period display covers 42 x 30 in the knob's middle.
    const int ew = editorComponent.getWidth(), eh = editorComponent.getHeight();
    const int c = juce::roundToInt (0.5 * h);
    const int l = juce::roundToInt (h / 3.5);

    const int selectorHeight = juce::roundToInt (0.15 * eh);
    syncSelector.setBounds (0, c - selectorHeight / 2, juce::roundToInt (0.06 * ew), selectorHeight);

    const juce::Rectangle<int> knob (syncSelector.getRight() + juce::roundToInt (0.015 * ew), 0, h, h);
    freeRate.setBounds (knob);
    syncedPeriod.setBounds (knob);

    const int top = juce::roundToInt (1.2 * l);
    periodDisplay->setBounds (knob.getX() + l, knob.getY() + top, std::max (0, knob.getWidth() - 2 * l),
                              std::max (0, knob.getHeight() - 2 * top));
    rateLabel.setBounds (knob.withTop (knob.getBottom() - l));

    const int x = knob.getRight() + juce::roundToInt (0.02 * ew);
    const int waveHeight = juce::roundToInt (0.8 * h);
    // A panel too narrow for the parts on the left gives a width of 0 here, not a negative one.
    waveformSelector.setBounds (x, c - waveHeight / 2, std::max (0, w - x), waveHeight);
}

void GroltLfoControlsComponent::update()
{
    const bool sync = lfoSyncOrFree != nullptr && lfoSyncOrFree->getValue() > 0.5;
    freeRate.setVisible (! sync);
    syncedPeriod.setVisible (sync);
    periodDisplay->setVisible (sync);
    // The display takes over the knob's enablement, so whatever disables the knob also disables
    // the grid.
    periodDisplay->setEnabled (syncedPeriod.isEnabled());

    // The list follows the parameter silently; a notification would come back through
    // selectionChanged() and write a new undo step.
    if (lfoSyncedPeriod != nullptr)
        periodDisplay->setSelectedIndex (juce::roundToInt (lfoSyncedPeriod->getValue()), juce::dontSendNotification);
}

// The panel's own clicks arrive here as well as those of the knob it listens to, hence the test of
// the event's component.
void GroltLfoControlsComponent::mouseUp (const juce::MouseEvent& e)
{
    // A click opens the grid; a drag only turns the knob.
    if (e.mouseWasClicked() && (e.eventComponent == &syncedPeriod || syncedPeriod.isParentOf (e.eventComponent)))
        periodDisplay->getMainButton().triggerClick();
}

void GroltLfoControlsComponent::selectionChanged (mirvak::ButtonsDropDownList* list, int index)
{
    if (list != periodDisplay.get() || lfoSyncedPeriod == nullptr)
        return;

    // One undoable edit of its own, without a host gesture around it.
    processor.getUndoManager().beginNewTransaction();
    // The index is the parameter's plain value, not a normalised one: choosing "1/4" writes 19,
    // which update() then selects at the next tick.
    lfoSyncedPeriod->setValue ((double) index, mirvak::ChangeSource::Secondary, &processor.getUndoManager());
}
