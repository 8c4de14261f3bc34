/*
 * Puts a title, the release notes and two buttons on a rounded panel and tells the listeners which
 * button was clicked. The current look and feel can supply the layout; resized applies it and runs
 * again after a look and feel change, since positions and best button widths may then differ.
 * Neither click hides the overlay here.
 */
#include "UpdateChangeLogComponent.h"
#include "../core/FrameworkLookAndFeelMethods.h"

namespace mirvak
{

UpdateChangeLogComponent::UpdateChangeLogComponent()
{
    // The colon stays outside TRANS, so the translation key has none. The texts are translated
    // once, at construction.
    availableUpdateLabel.setText (TRANS ("A new version is available") + ":", juce::dontSendNotification);
    proceedButton.setButtonText (TRANS ("proceed to download page"));
    closeButton.setButtonText (TRANS ("close"));

    for (auto* b : { &proceedButton, &closeButton })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }

    addAndMakeVisible (availableUpdateLabel);
    addAndMakeVisible (changeLogText);
    colourChanged();
}

UpdateChangeLogComponent::~UpdateChangeLogComponent()
{
    proceedButton.removeListener (this);
    closeButton.removeListener (this);
}

void UpdateChangeLogComponent::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // There is no fallback colour here: the component or its look and feel must define the id, or
    // JUCE asserts.
    const auto top = findColour (backgroundColourId);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, top.darker (0.01f), 0.0f, area.getHeight(), false));
    g.fillRoundedRectangle (area, 4.0f);

    // The outline needs a framework look and feel in hi-res mode; otherwise the panel is just the
    // filled shape.
    if (auto* lf = FrameworkLookAndFeelMethods::find (*this); lf != nullptr && lf->isHiRes())
    {
        g.setColour (findColour (juce::TextEditor::outlineColourId));
        lf->drawHiResRoundedRectangle (4.0f, g, 0.0f, 0.0f, area.getWidth(), area.getHeight());
    }
}

UpdateChangeLogComponent::Layout UpdateChangeLogComponent::MirvakLookAndFeelMethods::layoutChangeLog (
    UpdateChangeLogComponent& overlay)
{
    Layout layout;
    auto area = overlay.getLocalBounds().reduced (8);
    layout.availableUpdateLabel = area.removeFromTop (16);
    area.removeFromTop (8);
    // The 30 pixels kept back are the 8 pixel gap and the 22 pixel button row. In a 400 by 300
    // overlay the notes run from y 32 to 262 and the buttons from 270 to 292.
    layout.changeLogText = area.removeFromTop (area.getHeight() - 30);
    area.removeFromTop (8);
    auto row = area.removeFromTop (22);
    row.removeFromRight (8);
    layout.closeButton = row.removeFromRight (overlay.closeButton.getBestWidthForHeight (22));
    row.removeFromRight (8);
    layout.proceedButton = row.removeFromRight (overlay.proceedButton.getBestWidthForHeight (22));
    return layout;
}

void UpdateChangeLogComponent::resized()
{
    static MirvakLookAndFeelMethods defaults;
    auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel());
    const auto layout = (methods != nullptr ? *methods : defaults).layoutChangeLog (*this);
    availableUpdateLabel.setBounds (layout.availableUpdateLabel);
    changeLogText.setBounds (layout.changeLogText);
    closeButton.setBounds (layout.closeButton);
    proceedButton.setBounds (layout.proceedButton);
}

void UpdateChangeLogComponent::colourChanged()
{
    availableUpdateLabel.setColour (juce::Label::textColourId, findColour (titleColourId));
}

void UpdateChangeLogComponent::lookAndFeelChanged()
{
    colourChanged();
    resized();
}

void UpdateChangeLogComponent::buttonClicked (juce::Button* button)
{
    // The two flags are opposites: close sends false, true and proceed sends true, false.
    if (button == &closeButton)
    {
        listeners.call ([this] (Listener* l) { l->changeLogClosed (this, false, true); });
    }
    else if (button == &proceedButton)
    {
        // The address is the plugin's own fixed product page, never text from outside.
        if (! downloadUrl.isEmpty())
            downloadUrl.launchInDefaultBrowser();

        listeners.call ([this] (Listener* l) { l->changeLogClosed (this, true, false); });
    }
}

} // namespace mirvak
