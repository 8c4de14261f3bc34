#pragma once

#include "../../processor/PluginProcessor.h"
#include "../../state/PresetFileManagerListener.h"
#include "../core/EditorContext.h"
#include "../tooltips/TooltipDisplayComponent.h"
#include "../windows/ConfirmDialogComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace mirvak
{

class NonModalTopWindow;
class PresetFileManager;

/** The bar below the plugin's panel: the tooltip line on its left, then the MIDI switch, the
    "MIDI..." menu (input channel, MIDI learn, the MIDI presets), the "Stop Midi Learn" button that
    takes the menu's place while learning runs, and the buttons of the freezer and the preferences.
    The editor owns it, gives it the header look and feel and its place in the layout.

    It only shows state that belongs to others: the MIDI switches and channel (the processor),
    the loaded MIDI preset (the processor's MIDI preset manager) and MIDI-learn mode (the editor's
    widgets). The processor may report from a host's thread and the preset manager's modified mark
    may start on the audio thread, so those callbacks only record the news in atomics; the
    editor's 40 ms tick shows it on the message thread. Leaving learn mode, by any path, ends the
    processor's learning, so no controller moved later silently takes over a parameter.
*/
class PluginFooterComponent : public juce::Component,
                              public PluginProcessor::Listener,
                              public juce::Button::Listener,
                              public ConfirmDialogComponent::Listener,
                              public PresetFileManagerListener,
                              public EditorContext::TickListener,
                              private juce::Timer
{
public:
    /** Where the footer's tooltip line and buttons go. */
    struct Layout
    {
        juce::Rectangle<int> tooltipDisplay, midiToggle, midiMenuButton, stopLearnButton, freezeButton,
            preferencesButton;
    };

    /** How a look and feel lays out and paints the footer; every framework look and feel inherits
        the defaults. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;

        /** The tooltip line takes the left 70 %; the buttons sit in columns from the right edge,
            the stop-learn button in all the room left between them and the tooltip line, and
            more of it where its text would not fit at 8 pixels. */
        virtual Layout layoutPluginFooter (PluginFooterComponent& footer);

        /** The bar's background and the line along its top edge. */
        virtual void drawPluginFooter (juce::Graphics& g, PluginFooterComponent& footer,
                                       juce::TextButton& midiMenuButton, juce::TextButton& stopLearnButton);
    };

    // The menu's fixed items. Channel items are allChannelsItemId + channel (0 = all, 1..16).
    static constexpr int midiLearnItemId = 1;
    static constexpr int saveItemId = 2;
    static constexpr int saveAsItemId = 3;
    static constexpr int browseItemId = 4;
    static constexpr int allChannelsItemId = 1000;
    static constexpr int lastChannelItemId = allChannelsItemId + 16;

    static constexpr int blinkIntervalMs = 400;

    PluginFooterComponent (EditorContext& editor, PluginProcessor& processor);
    ~PluginFooterComponent() override;

    /** Closes its menu and its Save window (the editor is closing or moving). */
    void closePopups();

    //==============================================================================
    /** The menu item of the MIDI preset at this position of the menu's list, and back (-1 for an
        item that is no preset). Preset items start after the fixed items and skip the channel
        items, so any number of presets can be listed. */
    static int itemIdForMidiPreset (int presetIndex) noexcept;
    static int midiPresetForItemId (int itemId) noexcept;

    /** Opens the "MIDI..." menu as a click on its button does. */
    void showMidiMenu();

    /** What choosing a menu item does (the menu's callback calls it; so can tests). */
    void handleMidiMenuResult (int result);

    /** Switches the editor's widgets into or out of MIDI-learn mode and the footer with them.
        Leaving it ends the processor's learning. */
    void setMidiLearnMode (bool shouldLearn);
    bool isLearning() const noexcept { return learning; }

    /** Makes the stop button's text take its next blink colour (the 400 ms timer's work). */
    void blinkStopLearnButton();

    //==============================================================================
    const juce::PopupMenu& getMidiMenu() const noexcept { return midiMenu; }
    const juce::String& getMidiButtonText() const noexcept { return midiButtonText; }
    const juce::StringArray& getMidiPresetMenuFiles() const noexcept { return midiPresetMenuFiles; }
    int getCurrentMidiChannel() const noexcept { return currentMidiChannel; }

    TooltipDisplayComponent& getTooltipDisplay() noexcept { return tooltipDisplay; }
    juce::DrawableButton& getMidiToggle() noexcept { return *midiToggle; }
    juce::DrawableButton& getFreezeButton() noexcept { return *freezeButton; }
    juce::DrawableButton& getPreferencesButton() noexcept { return *preferencesButton; }
    juce::TextButton& getMidiMenuButton() noexcept { return *midiMenuButton; }
    juce::TextButton& getStopLearnButton() noexcept { return *stopLearnButton; }
    ConfirmDialogComponent& getUpdateMidiPresetDialog() noexcept { return *updateMidiPresetDialog; }
    NonModalTopWindow& getUpdateMidiPresetWindow() noexcept { return *updateMidiPresetWindow; }

    //==============================================================================
    void midiEnabledChanged (PluginProcessor*, bool enabled) override;
    void midiChannelChanged (PluginProcessor*, int channel) override;

    void buttonClicked (juce::Button*) override;
    void confirmDialogAnswered (ConfirmDialogComponent*, bool firstButtonClicked) override;

    void presetLoaded (PresetFileManager*, const juce::File& file, const juce::String& name) override;
    void presetDeleted (PresetFileManager*, const juce::File& file, const juce::String& name) override;
    void presetDirtyChanged (PresetFileManager*, const juce::File& file, bool modified) override;
    void presetSaved (PresetFileManager*, const juce::File&, const juce::String&) override;
    void presetNameChanged (PresetFileManager*, const juce::File&, const juce::File&) override;
    void bankCreated (PresetFileManager*, const juce::File&) override;

    /** Shows what other threads reported since the last tick. */
    void editorTick() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void enablementChanged() override;

private:
    void timerCallback() override { blinkStopLearnButton(); }

    void applyPendingChanges();
    void applyMidiEnabled (bool enabled);
    void applyModifiedMark (bool modified);
    void updateLearnControls();
    void refreshColours();
    void rebuildMidiMenu();
    void showUpdateWindow();
    void clearCurrentMidiPreset();
    bool isCurrentMidiPresetWritable() const;
    MirvakLookAndFeelMethods* getMethods() const;

    PluginProcessor& processor;
    EditorContext& editor;
    PresetFileManager* midiPresetManager; // null on a processor that was never initialised

    TooltipDisplayComponent tooltipDisplay { {} };
    std::unique_ptr<juce::DrawableButton> midiToggle, freezeButton, preferencesButton;
    std::unique_ptr<juce::TextButton> midiMenuButton, stopLearnButton;

    juce::PopupMenu midiMenu;
    juce::StringArray midiPresetMenuFiles;
    int currentMidiChannel = 0;
    bool canUpdateMidiPreset = false;
    juce::String currentMidiPresetFile;
    juce::String midiButtonText { "MIDI..." };
    bool blinkPhase = false;
    bool learning = false;
    bool menuShowing = false;
    bool refreshingColours = false;

    // News from other threads, shown by the next tick: -1 = nothing new.
    std::atomic<int> pendingMidiEnabled { -1 }, pendingChannel { -1 }, pendingModified { -1 };
    std::atomic<bool> midiSwitchedOff { false }; // kept even if MIDI came back on before the tick

    // The constrainer and the dialog outlive the window that uses them.
    juce::ComponentBoundsConstrainer updateWindowConstrainer;
    std::unique_ptr<ConfirmDialogComponent> updateMidiPresetDialog;
    std::unique_ptr<NonModalTopWindow> updateMidiPresetWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginFooterComponent)
};

} // namespace mirvak
