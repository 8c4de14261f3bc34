#pragma once

#include "../../processor/TwoStepEditor.h"
#include "../../services/UpdateChecker.h"
#include "../core/EditorContext.h"
#include "../core/PluginMoveDetector.h"
#include "../windows/UpdateChangeLogComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace mirvak
{

class PluginProcessor;
class PluginWidget;
class SharedLookAndFeel;
class MirvakLookAndFeel;
class PluginHeaderLookAndFeel;
class PluginWindowsLookAndFeel;
class AboutAndPrefsLookAndFeel;
class PluginHeaderComponent;
class PluginFooterComponent;
class PluginWindows;

/** The frame every editor of the framework shares: header and footer bars around the plugin's own
    panel, the framework windows, the change-log overlay, the update check, a resizable window with
    a fixed aspect ratio that always fits the screen, hi-res drawing on 2x displays, the 40 ms
    refresh of all parameter widgets and their MIDI-learn mode. It is the EditorContext of every
    part inside it.

    A derived editor supplies the addresses, size limits and aspect ratio, builds its panel,
    registers every parameter widget with addWidget(), lays out header, panel and footer in its
    resized(), and calls shutdown() first thing in its destructor, while its members still exist.
    The processor calls initialiseEditor() right after constructing the derived editor.
*/
class PluginEditor : public juce::AudioProcessorEditor,
                     public TwoStepEditor,
                     public EditorContext,
                     public UpdateChecker::Listener,
                     public UpdateChangeLogComponent::Listener,
                     public juce::FileDragAndDropTarget,
                     public PluginMoveDetector::Listener,
                     private juce::Timer
{
public:
    struct SizeLimits
    {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };

    static constexpr int refreshIntervalMs = 40;

    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    /** Completes construction once the derived editor exists: size limits and ratio, hi-res
        state, change-log overlay and the update check when it is due. */
    void initialiseEditor() override;

    /** Stops everything that walks the widgets or shows pop-ups: timers, the move detector's
        callbacks, the update check, MIDI-learn boxes (learning ends), value bubbles and menus; the
        widget list is cleared. The derived editor calls it first in its destructor; it may be
        called more than once. */
    void shutdown();

    //==============================================================================
    virtual juce::String getReleaseNotesUrl() const = 0;
    virtual juce::String getProductUrl() const = 0;
    virtual SizeLimits getSizeLimits() const = 0;

    /** Width ÷ height; 0 or less for no fixed ratio. */
    virtual double getFixedAspectRatio() const = 0;

    //==============================================================================
    juce::Component& getEditorComponent() noexcept override { return *this; }
    PluginProcessor& getPluginProcessor() const noexcept override { return pluginProcessor; }

    /** A derived editor that overrides it calls this one first. */
    void setMidiLearnActive (bool active) override;
    bool isMidiLearnActive() const noexcept override { return midiLearnActive; }

    void showWindow (Window window) override;
    void showAboutWindow (int tabIndex) override;

    bool getCheckVersionOnStartup() const noexcept override { return checkVersionOnStartup; }
    void setCheckVersionOnStartup (bool shouldCheck) override;

    /** Refreshes every widget whose parameter changed, as the 40 ms timer does (a snapshot tool
        that runs no timers calls it). */
    void refreshWidgets();

    void addTickListener (TickListener* listener) override { tickListeners.add (listener); }
    void removeTickListener (TickListener* listener) override { tickListeners.remove (listener); }

    /** One tick: the widgets, then the panels (tests and the snapshot tool call it directly). */
    void tick();

    /** Told when drawing should switch to or from hi-res; a derived editor forwards it to its own
        look and feel and repaints. */
    virtual void setHiResUI (bool /*shouldBeHiRes*/) {}

    //==============================================================================
    void addWidget (PluginWidget* widget) override;
    const std::vector<PluginWidget*>& getWidgets() const noexcept { return widgets; }

    /** Closes every widget's MIDI-learn box and value bubble. */
    void closeWidgetPopups();

    void showChangeLog (bool show);
    bool isShowingChangeLog() const;

    /** The size to open at: the size stored in the processor (a host state may hold anything) or
        the given default, limited to the size limits and, when there is one, to the ratio. */
    juce::Rectangle<int> getInitialBounds (int defaultWidth, int defaultHeight) const;

    /** The width a box of the given size, centred on the editor, may take so that it stops short
        of the resize corner, which stays on top of everything (the given width where the box is
        clear of it). The windows and the change log keep their bottom-right buttons in view
        this way: narrower rather than lower, height being what small editors lack. */
    int widthClearOfResizeCorner (int width, int height) const;

    PluginHeaderComponent& getHeader() const noexcept { return *header; }
    PluginFooterComponent& getFooter() const noexcept { return *footer; }
    PluginWindows& getWindows() const noexcept { return *windows; }
    UpdateChecker& getUpdateChecker() const noexcept { return *updateChecker; }
    UpdateChangeLogComponent& getChangeLog() const noexcept { return *changeLog; }
    PluginHeaderLookAndFeel& getHeaderLookAndFeel() const noexcept { return *headerLookAndFeel; }
    PluginWindowsLookAndFeel& getWindowsLookAndFeel() const noexcept { return *windowsLookAndFeel; }
    juce::ComponentBoundsConstrainer& getBoundsConstrainer() noexcept { return constrainer; }

    //==============================================================================
    void focusLost (FocusChangeType) override;

    void updateCheckFinished (UpdateChecker*, bool newerAvailable, juce::int64 releaseDate,
                              const juce::String& releaseNotes) override;
    void changeLogClosed (UpdateChangeLogComponent*, bool downloadPageOpened, bool closeClicked) override;

    void pluginMoved() override;
    void pluginForegroundChanged (bool lostForeground) override;
    void pluginHiResChanged (bool hiRes) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

protected:
    /** Reacts to a new size (called for every size change, also the ones it makes itself): fits
        the window to the display, or accepts the size and passes it on. */
    void editorResized (bool wasResized);

private:
    /** Centres the release-notes overlay, at most the editor's size. */
    void placeChangeLog();

    class EditorListener;

    void timerCallback() override;
    void applyHiResState (bool hiRes);
    void dismissPopups();

    // Look and feels first, so that every component using one is destroyed before it.
    juce::SharedResourcePointer<SharedLookAndFeel> sharedLookAndFeel;
    std::unique_ptr<PluginHeaderLookAndFeel> headerLookAndFeel;
    std::unique_ptr<PluginWindowsLookAndFeel> windowsLookAndFeel;
    std::unique_ptr<AboutAndPrefsLookAndFeel> aboutLookAndFeel;

    PluginProcessor& pluginProcessor;
    juce::ComponentBoundsConstrainer constrainer;
    juce::TextButton dialogWorkaroundButton;
    std::unique_ptr<PluginMoveDetector> moveDetector;
    std::unique_ptr<PluginWindows> windows;
    std::unique_ptr<PluginHeaderComponent> header;
    std::unique_ptr<PluginFooterComponent> footer;
    std::unique_ptr<UpdateChecker> updateChecker;
    std::unique_ptr<UpdateChangeLogComponent> changeLog;
    juce::Array<juce::Component::SafePointer<juce::Component>> disabledByChangeLog;
    static constexpr int changeLogWidth = 450, changeLogHeight = 225;
    std::unique_ptr<EditorListener> editorListener;
    std::vector<PluginWidget*> widgets;
    ListenerArray<TickListener> tickListeners;

    bool checkVersionOnStartup = true;
    juce::int64 lastVersionCheck = 0, lastChangeLogTime = 0;
    bool allowHiResUI = true;
    bool hiResUI = false;
    bool midiLearnActive = false;
    bool isShutDown = false;
    bool limitsApplied = false; // the derived editor's limits are known only from initialiseEditor on

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};

} // namespace mirvak
