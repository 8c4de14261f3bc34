#pragma once

#include "../../base/ListenerArray.h"
#include "../tooltips/DisplayTextComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** The overlay that announces a new version: a title, the release notes, a button to the
    product's download page and a close button. The editor shows it over its other children, which
    it disables while the overlay is up.
*/
class UpdateChangeLogComponent : public juce::Component,
                                 public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void changeLogClosed (UpdateChangeLogComponent* component, bool downloadPageOpened, bool closeClicked) = 0;
    };

    /** Where the title, the release notes and the two buttons go. */
    struct Layout
    {
        juce::Rectangle<int> availableUpdateLabel, changeLogText, closeButton, proceedButton;
    };

    /** Layout; the default, which the overlay also uses under any other look and feel, puts the
        title on top, the notes below it and the buttons in a row at the bottom right. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual Layout layoutChangeLog (UpdateChangeLogComponent&);
    };

    enum ColourIds
    {
        backgroundColourId = 0x0c89320,
        titleColourId = 0x0c80060
    };

    UpdateChangeLogComponent();
    ~UpdateChangeLogComponent() override;

    /** The product page the proceed button opens (a fixed address of the plugin's own). */
    void setDownloadUrl (const juce::String& url) { downloadUrl = juce::URL (url); }

    void setChangeLogText (const juce::String& text) { changeLogText.setText (text); }
    juce::String getChangeLogText() const { return changeLogText.getText(); }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    juce::TextButton& getProceedButton() noexcept { return proceedButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void buttonClicked (juce::Button*) override;

private:
    ListenerArray<Listener> listeners;
    juce::Label availableUpdateLabel { "availableUpdateLabel" };
    juce::TextButton proceedButton, closeButton;
    DisplayTextComponent changeLogText;
    juce::URL downloadUrl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChangeLogComponent)
};

} // namespace mirvak
