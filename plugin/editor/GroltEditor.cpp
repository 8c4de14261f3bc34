#include "GroltEditor.h"
#include "GroltArtwork.h"
#include "GroltMainComponent.h"
#include "GroltPrefsComp.h"

#include "framework/gui/bars/PluginFooterComponent.h"
#include "framework/gui/bars/PluginHeaderComponent.h"
#include "framework/gui/core/MirvakColourIds.h"
#include "framework/gui/lookandfeel/PluginHeaderLookAndFeel.h"
#include "framework/gui/editor/PluginWindows.h"
#include "framework/gui/windows/TipsComponent.h"
#include "plugin/GroltProcessor.h"

namespace
{
    constexpr int barMainColourId = 0x0cd19812;
}

GroltEditor::GroltEditor (GroltProcessor& processorToUse)
    : mirvak::PluginEditor (processorToUse), groltProcessor (processorToUse)
{
    setLookAndFeel (&lookAndFeel);

    // The bars take the plugin's main colour.
    const auto main = lookAndFeel.findColour (barMainColourId);
    getHeaderLookAndFeel().setColour (barMainColourId, main);
    getHeader().setColour (barMainColourId, main);
    getFooter().setColour (barMainColourId, main);

    // The maker's emblem on the left of the header, the product's name on the right; nothing
    // else draws them.
    getHeader().setLeftLogo (GroltArtwork::makerLogo());
    getHeader().setRightLogo (GroltArtwork::productLogo());

    mainPanel = std::make_unique<GroltMainComponent> (groltProcessor, *this, buttonLookAndFeel);
    addAndMakeVisible (*mainPanel);

    // The panel was built before it had this look and feel: what it made from the old one (the
    // sliders' text boxes) is made again.
    mainPanel->sendLookAndFeelChange();

    // The About window's tab component owns these from here on.
    if (auto* tabs = getWindows().getAboutTabs())
    {
        const auto background = tabs->getTabBackgroundColour (0);
        auto* owner = &groltProcessor;
        GroltPrefsComp::QualityAccess quality { [owner] { return owner->getQuality(); },
                                                [owner] { return owner->getRenderQuality(); },
                                                [owner] (int q) { owner->setQuality (q); },
                                                [owner] (int q) { owner->setRenderQuality (q); } };
        prefsPanel = new GroltPrefsComp (groltProcessor.getLocalisedStringsManager(), *this, std::move (quality));
        tabs->addTab (TRANS ("Preferences"), background, prefsPanel, true);
        tipsPanel = new mirvak::TipsComponent();
        tabs->addTab (TRANS ("Tips"), background, tipsPanel, true);
    }

    setBounds (getInitialBounds (defaultWidth, defaultHeight));
}

GroltEditor::~GroltEditor()
{
    shutdown();
    mainPanel.reset();
    setLookAndFeel (nullptr);
}

juce::String GroltEditor::getReleaseNotesUrl() const
{
    return "https://plugins.pelmor.audio/releaseNotes/grolt";
}

juce::String GroltEditor::getProductUrl() const
{
    return "https://plugins.pelmor.audio/products/grolt";
}

void GroltEditor::setHiResUI (bool shouldBeHiRes)
{
    lookAndFeel.setHiRes (shouldBeHiRes);
    buttonLookAndFeel.setHiRes (shouldBeHiRes);
    repaint();
}

void GroltEditor::setMidiLearnActive (bool active)
{
    mirvak::PluginEditor::setMidiLearnActive (active);

    // Leaving learn mode enabled every widget; the panels' own rules (a bypassed signal, a
    // switched-off filter) apply again at the next tick.
    if (! active && mainPanel != nullptr)
        mainPanel->reapplyEnablement();
}

void GroltEditor::resized()
{
    const int h = getHeight();
    lookAndFeel.setEditorHeight (h);
    buttonLookAndFeel.setEditorHeight (h);

    auto area = getLocalBounds();
    getHeader().setBounds (area.removeFromTop (juce::roundToInt (0.14 * h)));
    getFooter().setBounds (area.removeFromBottom (juce::roundToInt (0.09 * h)));

    if (mainPanel != nullptr)
        mainPanel->setBounds (area);
}
