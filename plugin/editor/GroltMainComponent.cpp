/*
 * Builds the plugin's main panel, connects it to the parameters and places its parts. The
 * constructor creates the widgets in stacking order, colours them, and registers the panel with
 * the parameters and the editor tick. From then on a parameter change only raises an atomic flag,
 * and the next tick consumes it in update(), which touches the components. Fader enablement waits
 * while MIDI learn is active, whereas modulation depths keep following. The layout derives from
 * width and height alone, except that the modulation strip is aligned with a knob of the filter
 * panel, so that panel has to be placed first.
 */
#include "GroltMainComponent.h"
#include "GroltArtwork.h"
#include "GroltEditorParts.h"

#include "framework/processor/PluginProcessor.h"

namespace
{
    using GroltEditorParts::setColourEverywhere;

    constexpr int valueColourId = 0x0cdaa210;     // value arcs, LED fills, knob dots
    constexpr int pathOnColourId = 0x1320103;     // filled-path buttons when on
    constexpr int frozenColourId = 0x0cdaa211;

    const juce::Colour red { 0xffb91b18 }, gold { 0xffc69858 };

    // Scales the icon to fit a 20 by 10 box; the final true preserves its proportions, so it may
    // fill only one of the two directions.
    juce::Path linkIconIn20By10()
    {
        auto path = GroltArtwork::linkIcon();
        path.applyTransform (path.getTransformToScaleToFit (0.0f, 0.0f, 20.0f, 10.0f, true));
        return path;
    }
}

GroltMainComponent::GroltMainComponent (mirvak::PluginProcessor& processorToUse, mirvak::EditorContext& editorToUse,
                                        juce::LookAndFeel& buttonLookAndFeel)
    : editor (editorToUse),
      driveModDepth (processorToUse.getParamById ("driveModDepth")),
      crushModDepth (processorToUse.getParamById ("crushModDepth")),
      downsampModDepth (processorToUse.getParamById ("downsampModDepth")),
      bypassDrySignal (processorToUse.getParamById ("bypassDrySignal")),
      bypassWetSignal (processorToUse.getParamById ("bypassWetSignal")),
      drive (processorToUse, "drive"),
      crush (processorToUse, "crush"),
      downsamp (processorToUse, "downsamp"),
      filterPanel (processorToUse, editorToUse, buttonLookAndFeel),
      dry (processorToUse, "dry", juce::Slider::LinearVertical),
      wet (processorToUse, "wet", juce::Slider::LinearVertical),
      dryToggle (processorToUse, "bypassDrySignal", std::make_unique<juce::ToggleButton> ("DRY")),
      wetToggle (processorToUse, "bypassWetSignal", std::make_unique<juce::ToggleButton> ("WET")),
      linkToggle (processorToUse, "dryWetLink", linkIconIn20By10()),
      modDepth (processorToUse, editorToUse),
      lfoPanel (processorToUse, editorToUse, buttonLookAndFeel)
{
    GroltEditorParts::setUpLabel (driveLabel, "drive");
    GroltEditorParts::setUpLabel (crushLabel, "crush");
    GroltEditorParts::setUpLabel (downsampLabel, "dwsp");
    GroltEditorParts::setUpLabel (modulationTitle, "M O D U L A T I O N S");

    // Registers a widget with the editor and shows it. Children added later lie above earlier
    // ones, so the order of the calls below is also the stacking order.
    auto addWidget = [this] (mirvak::PluginWidget& widget, const char* tooltip)
    {
        editor.addWidget (&widget);
        addAndMakeVisible (widget);
        widget.setTooltip (TRANS (tooltip));
        widget.setShowValueBubble (false);
    };

    addWidget (drive, "Adjust the drive level");
    addWidget (crush, "Crush : bit depth reduction");
    addWidget (downsamp, "Downsample : sample rate reduction");
    addAndMakeVisible (filterPanel);
    addWidget (dry, "Amount of dry signal in the output mix");
    addWidget (wet, "Amount of wet signal in the output mix");

    for (auto& mask : masks)
        addAndMakeVisible (mask); // above the faders' outer parts

    addWidget (dryToggle, "Enable or disable the dry signal");
    addWidget (wetToggle, "Enable or disable the wet signal");
    // The link button lies within the middle mask's area, so it has to be added after the masks or
    // it would be hidden.
    addWidget (linkToggle, "Link dry and wet gains");
    addAndMakeVisible (modDepth);
    addAndMakeVisible (lfoPanel);

    for (auto* label : { &driveLabel, &crushLabel, &downsampLabel, &modulationTitle })
        addAndMakeVisible (*label);

    for (auto* knob : { &drive, &crush, &downsamp })
        GroltEditorParts::setUpKnob (*knob, juce::Slider::TextBoxRight);

    for (auto* fader : { &dry, &wet })
        GroltEditorParts::setUpKnob (*fader, juce::Slider::TextBoxBelow);

    // An opaque component promises to cover its whole area. paint() keeps that by filling
    // everything first, which requires a background colour without transparency.
    setOpaque (true);

    // Colours set on the components take precedence over the look and feel's scheme. Red marks the
    // audio controls here; the modulation sections get gold below.
    for (auto* c : std::initializer_list<juce::Component*> { &filterPanel, &drive, &crush, &downsamp, &dry, &wet, &dryToggle,
                                                              &wetToggle, &linkToggle })
    {
        setColourEverywhere (*c, valueColourId, red);
        setColourEverywhere (*c, pathOnColourId, red);
    }

    for (auto* c : std::initializer_list<juce::Component*> { &modDepth, &lfoPanel })
    {
        setColourEverywhere (*c, valueColourId, gold);
        setColourEverywhere (*c, pathOnColourId, gold);
    }

    setColourEverywhere (lfoPanel, juce::TextButton::textColourOnId, gold);
    setColourEverywhere (lfoPanel, juce::TextButton::textColourOffId, juce::Colours::grey);

    // These controls have red value arcs, so the gold makes the modulated part of the arc stand
    // out.
    for (auto* c : std::initializer_list<juce::Component*> { &filterPanel, &drive, &crush, &downsamp })
        setColourEverywhere (*c, ControlledKnob::modulationColourId, gold);

    setColourEverywhere (*this, frozenColourId, juce::Colour (0xff006d91));

    // A parameter id that was not found leaves a null pointer, which is skipped here, in the
    // destructor and in update().
    for (auto* p : { driveModDepth, crushModDepth, downsampModDepth, bypassDrySignal, bypassWetSignal })
        if (p != nullptr)
            p->addListener (this);

    // The change flags start out true, so the first update() below applies the depths and, outside
    // MIDI learn, the enablement without waiting for a parameter to change.
    editor.addTickListener (this); // the editor's 40 ms tick

    // Right from the first paint: the tick only follows later changes.
    update();
}

GroltMainComponent::~GroltMainComponent()
{
    // The editor and the parameters keep pointers to this panel, so both registrations must end
    // before its members are destroyed.
    editor.removeTickListener (this);

    for (auto* p : { driveModDepth, crushModDepth, downsampModDepth, bypassDrySignal, bypassWetSignal })
        if (p != nullptr)
            p->removeListener (this);
}

void GroltMainComponent::paramValueChanged (mirvak::Param* param, double, double, int)
{
    // Any thread: only flags.
    if (param == bypassDrySignal)
        dryChanged.store (true);
    else if (param == bypassWetSignal)
        wetChanged.store (true);
    else
        depthChanged.store (true);
}

// Only raises the flags for the faders; the next update() outside MIDI learn does the work. The
// filter panel restores its own state.
void GroltMainComponent::reapplyEnablement()
{
    dryChanged.store (true);
    wetChanged.store (true);
    filterPanel.reapplyState();
}

void GroltMainComponent::update()
{
    // exchange() clears the flag before the values are read. A change that arrives during the work
    // raises it again and is handled on the next tick, and several changes between two ticks cost
    // one pass.
    if (depthChanged.exchange (false))
    {
        const std::pair<ControlledKnob*, mirvak::Param*> knobs[] = { { &drive, driveModDepth },
                                                                     { &crush, crushModDepth },
                                                                     { &downsamp, downsampModDepth } };

        // One flag serves the three knobs, so each depth is read again, but a knob is repainted
        // only if setModulationDepth() returns true.
        for (const auto& [knob, depth] : knobs)
            if (depth != nullptr && knob->setModulationDepth ((float) depth->getNormalisedValue()))
                knob->repaint();
    }

    // While MIDI learn runs every widget stays disabled; the rules apply again afterwards.
    if (editor.isMidiLearnActive())
        return;

    // The early return above leaves this flag and the next one raised, so a bypass changed during
    // MIDI learn is applied once it ends. A bypass value of 0.5 or more disables the fader.
    if (dryChanged.exchange (false) && bypassDrySignal != nullptr)
        dry.setEnabled (bypassDrySignal->getValue() < 0.5);

    if (wetChanged.exchange (false) && bypassWetSignal != nullptr)
        wet.setEnabled (bypassWetSignal->getValue() < 0.5);

    // Derived anew on each pass from the two faders, after both are settled; linking stays
    // available as long as one of them is enabled.
    linkToggle.setEnabled (dry.isEnabled() || wet.isEnabled());
}

void GroltMainComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (findColour (panelBackgroundColourId));

    // A rule across the panel with the modulation title sitting in a gap of it.
    g.setColour (findColour (ruleColourId));
    // The thickness is an integer division: a height of 250 gives 2 pixels, and below 100 the rule
    // disappears.
    const int y = juce::roundToInt (0.58 * h), t = h / 100;
    const int left = juce::roundToInt (0.015 * w), right = juce::roundToInt (0.76 * w);
    // The gap follows the title's actual bounds. The lower limit of 0 keeps the width from going
    // negative when the title starts left of the rule.
    g.fillRect (left, y, std::max (0, modulationTitle.getX() - left), t);
    g.fillRect (modulationTitle.getRight(), y, std::max (0, right - modulationTitle.getRight()), t);
}

void GroltMainComponent::resized()
{
    using juce::roundToInt;
    const int w = getWidth(), h = getHeight();
    // At 1000 by 200 the knobs are 82 wide, the toggle row 20 high, the top edge 13 and the margin
    // 22, which puts the knobs at x 22, 126 and 230.
    const int k = roundToInt (0.41 * h), l = roundToInt (0.25 * k), a = roundToInt (0.1 * h), b = roundToInt (0.27 * h);
    const int top = b - k / 2, m = roundToInt (0.022 * w);

    drive.setBounds (m, top, k, k);
    crush.setBounds (2 * m + k, top, k, k);
    downsamp.setBounds (3 * m + 2 * k, top, k, k);

    for (auto [knob, label] : { std::pair<juce::Component*, juce::Label*> { &drive, &driveLabel }, { &crush, &crushLabel },
                                { &downsamp, &downsampLabel } })
        label->setBounds (knob->getX(), knob->getY() + k - l, k, l);

    filterPanel.setBounds (downsamp.getRight() + m, top, roundToInt (0.26 * w), k);

    const int p = roundToInt (0.77 * w), q = roundToInt (0.1 * w), s = roundToInt (1.07 * q);
    // Chosen so that the faders end as far from the bottom edge as the toggles start from the top:
    // at 1000 by 200 they run from 33 to 187, with 13 left below.
    const int faderHeight = h - 2 * top - a;
    dry.setBounds (p, top + a, q, faderHeight);
    wet.setBounds (p + s, top + a, q, faderHeight);
    dryToggle.setBounds (p + roundToInt (0.5 * a), top, q, a);
    wetToggle.setBounds (p + s + roundToInt (0.5 * a), top, q, a);

    const int c = roundToInt (0.7 * a);
    // Centred on the gap between the two faders. The button is wider than the gap, so it overlaps
    // the inner edges of both.
    linkToggle.setBounds (roundToInt (p + q + (s - q - c) / 2.0), top + a + faderHeight - roundToInt (2.8 * c), c, c);

    // The masks stop short of the faders' lower ends, where the text boxes are. At 1000 by 200
    // they cover x 770 to 795, 845 to 905 and 952 to 977, leaving the middle of each fader
    // visible.
    const int maskTop = top + a, maskHeight = faderHeight - roundToInt (1.3 * c);
    masks[0].setBounds (p, maskTop, roundToInt (0.25 * q), maskHeight);
    masks[1].setBounds (p + roundToInt (0.75 * q), maskTop, roundToInt (0.6 * q), maskHeight);
    masks[2].setBounds (p + s + roundToInt (0.75 * q), maskTop, roundToInt (0.25 * q), maskHeight);

    const int d = roundToInt (0.3 * h), y0 = roundToInt (0.79 * h) - d / 2;
    lfoPanel.setBounds (m, y0, roundToInt (0.27 * w), d);

    // The strip lays out its knobs first, then moves so that its resonance depth knob sits right
    // under the filter's resonance knob.
    modDepth.setBounds (0, y0, roundToInt (4.55 * d), d);
    // Both knob positions are valid only because setBounds() has already laid out their panels.
    // With a filter knob centred at x 454 in this panel and a depth knob centred at 150 in the
    // strip, the strip moves to 304.
    const auto& filterRes = filterPanel.getHipassResKnob();
    const auto& depthRes = modDepth.getResonanceDepthKnob();
    modDepth.setTopLeftPosition (filterPanel.getX() + filterRes.getX() + filterRes.getWidth() / 2 - depthRes.getX()
                                     - depthRes.getWidth() / 2,
                                 y0);

    const int titleHeight = roundToInt (0.8 * a);
    // Needs the strip's final x. The title is centred on the same 0.58 of the height at which
    // paint() starts the rule, so the two factors must change together.
    modulationTitle.setBounds (modDepth.getX(), roundToInt (0.58 * h) - titleHeight / 2, roundToInt (0.2 * w), titleHeight);
}
