#pragma once

#include "../widgets/FilledPathButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace mirvak
{

/** The "About" tab: the product text the plugin's editor gives it (name, version, build), an
    optional link, and three icon buttons that open the maker's pages in the web browser. The
    addresses behind the icons are fixed; the link accepts only a plain web address, as it is
    opened through a shell on Linux.
*/
class AboutComponent : public juce::Component,
                       public juce::Button::Listener
{
public:
    /** Where the text and the icons go; the link keeps its bounds unless it is given a place. */
    struct Layout
    {
        juce::Rectangle<int> aboutText, makerButton, facebookButton, twitterButton;
        std::optional<juce::Rectangle<int>> linkButton;
    };

    /** Layout; every framework look and feel inherits the default. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;

        /** The default gives the link no bounds: a look and feel that wants it shown places it. */
        virtual Layout layoutAbout (AboutComponent&);
    };

    static constexpr const char* makerSiteUrl = "https://plugins.pelmor.audio";
    static constexpr const char* facebookUrl = "https://www.facebook.com/pelmor.audio";
    static constexpr const char* twitterUrl = "https://twitter.com/pelmoraudio";

    AboutComponent();
    ~AboutComponent() override;

    void setAboutText (const juce::String& text);

    /** Sets the link's text and address. Only an http or https address without quotes, dollar
        signs, backticks, backslashes, spaces or control characters is taken; otherwise the link
        is left as it was and false is returned. */
    bool setLink (const juce::String& text, const juce::String& url);
    juce::HyperlinkButton& getLinkButton() noexcept { return *linkButton; }

    /** Whether an address may be handed to the system's browser launcher. */
    static bool isSafeWebAddress (const juce::String& url);

    FilledPathButton& getFacebookButton() noexcept { return facebookButton; }
    FilledPathButton& getTwitterButton() noexcept { return twitterButton; }
    FilledPathButton& getMakerButton() noexcept { return makerButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void buttonClicked (juce::Button*) override;

private:
    // Replaced rather than given a new address: JUCE's URL assignment copies an empty block of
    // post data through memcpy with a null pointer (undefined behaviour); construction does not.
    std::unique_ptr<juce::HyperlinkButton> linkButton =
        std::make_unique<juce::HyperlinkButton> (juce::String(), juce::URL());
    juce::Label aboutText { "aboutText" };
    FilledPathButton facebookButton, twitterButton, makerButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};

} // namespace mirvak
