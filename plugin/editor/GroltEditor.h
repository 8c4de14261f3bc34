#pragma once

#include "GroltLookAndFeel.h"
#include "GroltTransparentButtonLookAndFeel.h"

#include "framework/gui/editor/PluginEditor.h"

#include <memory>

class GroltProcessor;
class GroltMainComponent;
class GroltPrefsComp;

namespace mirvak
{
class TipsComponent;
} // namespace mirvak

/** Grolt's editor: the framework frame with the plugin's look and feel and its main panel between
    the header and the footer. It opens at the size the host's session stored (or 750 × 316), keeps
    a width-to-height ratio of 2.37 between 300 × 150 and 1000 × 500 (more on larger screens), and
    draws thinner lines on 2x displays.
*/
class GroltEditor : public mirvak::PluginEditor
{
public:
    static constexpr int defaultWidth = 750, defaultHeight = 316;

    explicit GroltEditor (GroltProcessor& groltProcessor);
    ~GroltEditor() override;

    juce::String getReleaseNotesUrl() const override;
    juce::String getProductUrl() const override;
    SizeLimits getSizeLimits() const override { return { 300, 150, 1000, 500 }; }
    double getFixedAspectRatio() const override { return 2.37; }
    void setHiResUI (bool shouldBeHiRes) override;
    void setMidiLearnActive (bool active) override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    GroltLookAndFeel& getGroltLookAndFeel() noexcept { return lookAndFeel; }
    GroltMainComponent& getMainPanel() noexcept { return *mainPanel; }

    /** The About window's Preferences and Tips tabs (owned by its tab component). */
    GroltPrefsComp& getPrefsPanel() noexcept { return *prefsPanel; }
    mirvak::TipsComponent& getTipsPanel() noexcept { return *tipsPanel; }

private:
    // The look and feels come before everything that draws with them.
    GroltLookAndFeel lookAndFeel;
    GroltTransparentButtonLookAndFeel buttonLookAndFeel;
    GroltProcessor& groltProcessor;
    std::unique_ptr<GroltMainComponent> mainPanel;
    GroltPrefsComp* prefsPanel = nullptr;
    mirvak::TipsComponent* tipsPanel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltEditor)
};
