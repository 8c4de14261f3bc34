#pragma once

#include "framework/gui/bars/PluginFooterComponent.h"
#include "framework/gui/bars/PluginHeaderComponent.h"
#include "framework/gui/editor/PluginEditor.h"
#include "framework/gui/tooltips/DisplayTextComponent.h"
#include "framework/gui/tooltips/TooltipDisplayComponent.h"
#include "framework/gui/widgets/ButtonsDropDownList.h"
#include "framework/gui/widgets/ExtendedComboBox.h"
#include "framework/gui/widgets/Fader.h"
#include "framework/gui/widgets/TabWidget.h"
#include "framework/gui/widgets/Toggle.h"
#include "framework/processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <memory>

/** A small editor on the framework frame with one widget of each class, for the tests: a drive
    knob, a dry fader, a path toggle, an inverted toggle with its own button, a filter-type tab
    widget, a drop-down list of three buttons, a combo box, a tooltip line and a text box. Its
    widgets take TestProcessor's parameter ids, so it opens on that processor or on any other
    processor that has them. */
class TestEditor : public mirvak::PluginEditor
{
public:
    static constexpr int defaultWidth = 600, defaultHeight = 300;

    explicit TestEditor (mirvak::PluginProcessor& p)
        : mirvak::PluginEditor (p),
          drive (p, "drive"),
          dry (p, "dry", juce::Slider::LinearVertical),
          filterSwitch (p, "bypassFilter", squarePath()),
          wetSwitch (p, "bypassWetSignal", std::make_unique<juce::TextButton> ("wet on")),
          filterType (p, "filterType"),
          dropDown (makeOptions(), "dropDown"),
          tooltips ({})
    {
        for (auto* w : std::initializer_list<mirvak::PluginWidget*> { &drive, &dry, &filterSwitch, &wetSwitch, &filterType })
        {
            panel.addAndMakeVisible (*w);
            addWidget (w);
        }

        combo.addItemList ({ "one", "two" }, 1);
        panel.addAndMakeVisible (dropDown);
        panel.addAndMakeVisible (combo);
        panel.addAndMakeVisible (tooltips);
        panel.addAndMakeVisible (text);
        addAndMakeVisible (panel);
        drive.setTooltip ("drive");
        setBounds (getInitialBounds (defaultWidth, defaultHeight));
    }

    ~TestEditor() override { shutdown(); }

    /** A test editor initialised and shown on the (virtual) desktop, as a host opens one, once
        the message loop has handled what that posted. */
    static std::unique_ptr<TestEditor> openOnDesktop (mirvak::PluginProcessor& p)
    {
        auto editor = std::make_unique<TestEditor> (p);
        editor->initialiseEditor();
        editor->addToDesktop (0);
        editor->setVisible (true);
        messagepump::drain();
        return editor;
    }

    juce::String getReleaseNotesUrl() const override { return releaseNotesUrl; }
    juce::String getProductUrl() const override { return "https://example.invalid/grolt"; }
    SizeLimits getSizeLimits() const override { return { 300, 150, 1000, 500 }; }
    double getFixedAspectRatio() const override { return 2.0; }

    void setHiResUI (bool shouldBeHiRes) override { hiResCalls.add (shouldBeHiRes); }

    void resized() override
    {
        auto area = getLocalBounds();
        getHeader().setBounds (area.removeFromTop (juce::roundToInt (getHeight() * 0.14)));
        getFooter().setBounds (area.removeFromBottom (juce::roundToInt (getHeight() * 0.09)));
        panel.setBounds (area);

        auto row = panel.getLocalBounds().reduced (4);
        const int cell = row.getWidth() / 9;
        for (auto* c : std::initializer_list<juce::Component*> { &drive, &dry, &filterSwitch, &wetSwitch, &filterType, &dropDown, &combo, &tooltips, &text })
            c->setBounds (row.removeFromLeft (cell).reduced (2));
    }

    static juce::Path squarePath()
    {
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
        return p;
    }

    juce::Array<juce::Button*> makeOptions()
    {
        for (auto* name : { "a", "b", "c" })
            options.add (new juce::TextButton (name));

        return { options.getRawDataPointer(), options.size() };
    }

    /** Read by initialiseEditor(); the update tests point it at their loopback server. */
    juce::String releaseNotesUrl { "https://updates.example.invalid/grolt/" };

    juce::OwnedArray<juce::Button> options; // outlive the drop-down list
    juce::Component panel;
    mirvak::Fader drive, dry;
    mirvak::Toggle filterSwitch, wetSwitch;
    mirvak::TabWidget filterType;
    mirvak::ButtonsDropDownList dropDown;
    mirvak::ExtendedComboBox combo;
    mirvak::TooltipDisplayComponent tooltips;
    mirvak::DisplayTextComponent text;
    juce::Array<bool> hiResCalls;
};
