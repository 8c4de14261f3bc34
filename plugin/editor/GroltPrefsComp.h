#pragma once

#include "framework/gui/widgets/ExtendedComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace mirvak
{
class EditorContext;
class LocalisedStringsManager;
} // namespace mirvak

/** The "Preferences" tab of the About window: the interface language and the update check at
    start-up, both written to the settings file at once, and this instance's quality modes (live
    and for offline renders), which live in the instance's own preferences. A new language shows in texts made after
    the change, so the panel says, in the chosen language, that it needs a restart. Laid out in
    plain pixels; it does not scale with the editor. The editor hands in the processor's language
    manager and itself, which keeps the update switch.
*/
class GroltPrefsComp : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener
{
public:
    /** A label on the left, a control on the right. */
    class SettingComp : public juce::Component
    {
    public:
        SettingComp (const juce::String& labelText, float controlProportion, juce::Component& control);

        juce::Label& getLabel() noexcept { return label; }
        void resized() override;

    private:
        juce::Label label;
        juce::Component& control;
        float controlProportion;

        JUCE_DECLARE_NON_COPYABLE (SettingComp)
    };

    /** The instance's quality modes as the panel reads and sets them: live 0..3 (Standard, 2x,
        4x, 8x), render -1..3 (-1: as live). Without them the two rows are left out. */
    struct QualityAccess
    {
        std::function<int()> getLive, getRender;
        std::function<void (int)> setLive, setRender;
    };

    GroltPrefsComp (mirvak::LocalisedStringsManager& strings, mirvak::EditorContext& editor, QualityAccess quality = {});
    ~GroltPrefsComp() override;

    /** The notice shown after choosing a language, in that language; empty for an unknown code. */
    static juce::String getRestartNotice (const juce::String& code);

    juce::ComboBox& getLanguageBox() noexcept { return languageBox; }
    juce::ToggleButton& getCheckVersionToggle() noexcept { return *checkVersionToggle; }
    juce::Label& getRestartLabel() noexcept { return restartLabel; }
    juce::ComboBox& getQualityBox() noexcept { return qualityBox; }
    juce::ComboBox& getRenderQualityBox() noexcept { return renderQualityBox; }

    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    mirvak::LocalisedStringsManager& strings;
    mirvak::EditorContext& editor;
    juce::StringArray languageNames;
    mirvak::ExtendedComboBox languageBox;
    std::unique_ptr<SettingComp> languageRow;
    std::unique_ptr<juce::ToggleButton> checkVersionToggle;
    QualityAccess quality;
    mirvak::ExtendedComboBox qualityBox, renderQualityBox;
    std::unique_ptr<SettingComp> qualityRow, renderQualityRow;
    juce::Label restartLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroltPrefsComp)
};
