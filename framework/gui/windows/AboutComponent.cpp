/*
 * Shows a centred text, an optional link and three icon buttons that open fixed web pages.
 * Geometry comes from the look and feel in force: resized() asks it for a Layout and moves the
 * children accordingly, while colourChanged() sets the opacity and the text colour, and
 * lookAndFeelChanged() runs both. The link takes its own path: setLink() checks the address, then
 * swaps in a new juce::HyperlinkButton, which opens its address itself without going through
 * buttonClicked().
 */
#include "AboutComponent.h"

#include "../core/MirvakColourIds.h"
#include "../icons/FrameworkIcons.h"
#include "FindColourOr.h"

#include <utility>

namespace mirvak
{

namespace
{
    /** The framework's grey, darkened for the icons on the light About background. */
    const juce::Colour iconColour = juce::Colour (0xff555555).darker (0.4f);

    // A look and feel that does not implement the interface gets the default layout. One static
    // object serves all callers, as the class holds no data.
    AboutComponent::MirvakLookAndFeelMethods& methodsFor (const juce::Component& c)
    {
        if (auto* methods = dynamic_cast<AboutComponent::MirvakLookAndFeelMethods*> (&c.getLookAndFeel()))
            return *methods;

        static AboutComponent::MirvakLookAndFeelMethods defaults;
        return defaults;
    }
}

AboutComponent::Layout AboutComponent::MirvakLookAndFeelMethods::layoutAbout (AboutComponent& about)
{
    const int width = about.getWidth(), height = about.getHeight();
    Layout layout;

    // In a window squeezed into a small editor the text has no room above the icons: they stand
    // in a column at its right instead, 30 pixels apart.
    if (height < 150)
    {
        // The column is 85 pixels tall and starts 40 above the middle, but never above the top
        // edge: a height of 100 gives icons at 10, 40 and 70. The text ends 10 pixels left of
        // them.
        const int x = width - 40, y = std::max (0, height / 2 - 40);
        layout.aboutText = { 10, 0, width - 60, height };
        layout.makerButton = { x, y, 25, 25 };
        layout.facebookButton = { x, y + 30, 25, 25 };
        layout.twitterButton = { x, y + 60, 25, 25 };
        return layout;
    }

    // The text ends five pixels above the icons. Their row is 35 + 35 + 25 = 95 wide, so x is the
    // middle less 47.5: a width of 395 puts them at 150, 185 and 220.
    layout.aboutText = { 10, 10, width - 20, height - 70 };

    // Three 25-pixel icons, 35 pixels apart, centred under the text.
    const int x = juce::roundToInt (width * 0.5 - 37.5 - 10.0);
    const int y = height - 55;
    layout.makerButton = { x, y, 25, 25 };
    layout.facebookButton = { x + 35, y, 25, 25 };
    layout.twitterButton = { x + 70, y, 25, 25 };
    return layout;
}

//==============================================================================
AboutComponent::AboutComponent()
    : facebookButton ("facebookButton", FrameworkIcons::letterFIcon()),
      twitterButton ("twitterButton", FrameworkIcons::birdIcon()),
      makerButton ("pelmorButton", FrameworkIcons::globeIcon())
{
    addAndMakeVisible (*linkButton);

    // The label is added after the link and so lies in front of it; letting clicks through keeps a
    // link placed under the text usable.
    aboutText.setInterceptsMouseClicks (false, false);
    aboutText.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (aboutText);

    const std::pair<FilledPathButton*, const char*> buttons[] = { { &facebookButton, facebookUrl },
                                                                  { &twitterButton, twitterUrl },
                                                                  { &makerButton, makerSiteUrl } };

    for (const auto& [button, url] : buttons)
    {
        button->setTooltip (url);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->setColour (FilledPathButton::pathNormalColourId, iconColour);
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    colourChanged();
}

AboutComponent::~AboutComponent()
{
    for (auto* b : { &facebookButton, &twitterButton, &makerButton })
        b->removeListener (this);
}

void AboutComponent::setAboutText (const juce::String& text)
{
    aboutText.setText (text, juce::dontSendNotification);
}

bool AboutComponent::isSafeWebAddress (const juce::String& url)
{
    // JUCE opens addresses on Linux with "/bin/sh -c" and the address in double quotes: inside
    // them only ", $, ` and \ are special. Spaces and control characters have no place in an
    // address either.
    if (! (url.startsWithIgnoreCase ("https://") || url.startsWithIgnoreCase ("http://")) || url.length() <= 8)
        return false;

    for (auto p = url.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // The upper bound also turns away DEL and every non-ASCII character, so an international
        // address has to arrive already encoded.
        if (c <= ' ' || c >= 0x7f || c == '"' || c == '$' || c == '`' || c == '\\')
            return false;
    }

    return true;
}

// The check comes before the old button is touched, so a refused address changes nothing. On
// success the old button is destroyed: a reference kept from getLinkButton() dangles, and colours
// or listeners set on it are gone. The new button has empty bounds until resized() places it.
bool AboutComponent::setLink (const juce::String& text, const juce::String& url)
{
    if (! isSafeWebAddress (url))
        return false;

    removeChildComponent (linkButton.get());
    linkButton = std::make_unique<juce::HyperlinkButton> (text, juce::URL (url));
    linkButton->setTooltip (url);
    addAndMakeVisible (*linkButton);
    resized();
    return true;
}

//==============================================================================
void AboutComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColourOr (*this, ColourIds::aboutBackground, juce::Colour (0xffd3d3d3)));
}

void AboutComponent::resized()
{
    const auto layout = methodsFor (*this).layoutAbout (*this);
    aboutText.setBounds (layout.aboutText);
    makerButton.setBounds (layout.makerButton);
    facebookButton.setBounds (layout.facebookButton);
    twitterButton.setBounds (layout.twitterButton);

    if (layout.linkButton.has_value())
        linkButton->setBounds (*layout.linkButton);
}

void AboutComponent::colourChanged()
{
    // JUCE does not paint what lies behind an opaque component, so this flag must follow the
    // colour paint() fills with: change the id or default in both places together.
    setOpaque (findColourOr (*this, ColourIds::aboutBackground, juce::Colour (0xffd3d3d3)).isOpaque());
    aboutText.setColour (juce::Label::textColourId, findColourOr (*this, ColourIds::aboutText, juce::Colours::black));
    repaint();
}

void AboutComponent::lookAndFeelChanged()
{
    colourChanged();
    resized();
}

void AboutComponent::buttonClicked (juce::Button* button)
{
    // Fixed addresses of the maker's own: safe for the system's browser launcher.
    if (button == &facebookButton)
        juce::URL (facebookUrl).launchInDefaultBrowser();
    else if (button == &twitterButton)
        juce::URL (twitterUrl).launchInDefaultBrowser();
    else if (button == &makerButton)
        juce::URL (makerSiteUrl).launchInDefaultBrowser();
}

} // namespace mirvak
