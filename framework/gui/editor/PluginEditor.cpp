#include "PluginEditor.h"

#include "../../processor/PluginProcessor.h"
#include "../../base/NumberText.h"
#include "../bars/PluginFooterComponent.h"
#include "../bars/PluginHeaderComponent.h"
#include "../lookandfeel/AboutAndPrefsLookAndFeel.h"
#include "../lookandfeel/PluginHeaderLookAndFeel.h"
#include "../lookandfeel/PluginWindowsLookAndFeel.h"
#include "../lookandfeel/SharedLookAndFeel.h"
#include "../presets/SavePresetWindow.h"
#include "../widgets/PluginWidget.h"
#include "../widgets/ShownMenus.h"
#include "../windows/NonModalTopWindow.h"
#include "PluginWindows.h"

#include <limits>

namespace mirvak
{

namespace
{
    constexpr juce::int64 oneDayMs = 86400000;

    /** A time stored in the settings, kept far enough from the limits of int64 that adding a
        few days to it cannot overflow (the file may hold anything). */
    juce::int64 readStoredTime (GlobalSettings& settings, const juce::String& key)
    {
        return juce::jlimit<juce::int64> (0, std::numeric_limits<juce::int64>::max() / 2,
                                          NumberText::leadingInt64 (settings.getValue (key)));
    }

    /** Ends every learning the processor still counts (two boxes may have started it), so that
        no controller moved later silently takes over a parameter. */
    void endAllMidiLearning (PluginProcessor& processor)
    {
        while (processor.isMidiLearning())
            processor.stopMidiLearn();
    }
}

/** Forwards the editor's own size changes to it. */
class PluginEditor::EditorListener : public juce::ComponentListener
{
public:
    explicit EditorListener (PluginEditor& e) : editor (e) {}

    void componentMovedOrResized (juce::Component&, bool /*wasMoved*/, bool wasResized) override
    {
        editor.editorResized (wasResized);
    }

private:
    PluginEditor& editor;
};

//==============================================================================
PluginEditor::PluginEditor (PluginProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse), pluginProcessor (processorToUse)
{
    // The shared look and feel exists from here on (the first editor made it the desktop's default).
    headerLookAndFeel = std::make_unique<PluginHeaderLookAndFeel>();
    windowsLookAndFeel = std::make_unique<PluginWindowsLookAndFeel>();
    aboutLookAndFeel = std::make_unique<AboutAndPrefsLookAndFeel>();
    dialogWorkaroundButton.setName (dialogWorkaroundName);

    auto& settings = pluginProcessor.getSettings();
    lastVersionCheck = readStoredTime (settings, "lastVersionCheck");
    lastChangeLogTime = readStoredTime (settings, "lastChangeLogTime");
    checkVersionOnStartup = settings.getValue ("checkVersionOnStartup", "1") == "1";
    allowHiResUI = settings.getValue ("allowHiResUI", "1") == "1";

    moveDetector = std::make_unique<PluginMoveDetector> (*this);
    applyHiResState (moveDetector->isHiRes()); // again in initialiseEditor, once the derived editor can hear it
    moveDetector->addListener (this);

    windows = std::make_unique<PluginWindows> (*this, pluginProcessor, *windowsLookAndFeel, *aboutLookAndFeel);

    header = std::make_unique<PluginHeaderComponent> (*this, pluginProcessor);
    header->setLookAndFeel (headerLookAndFeel.get());
    addAndMakeVisible (*header);

    footer = std::make_unique<PluginFooterComponent> (*this, pluginProcessor);
    footer->setLookAndFeel (headerLookAndFeel.get());
    addAndMakeVisible (*footer);

    // Resizable through the host as well as the corner, always within the constrainer.
    setConstrainer (&constrainer);
    setResizable (true, true);

    addAndMakeVisible (dialogWorkaroundButton); // never given bounds: zero size

    startTimer (refreshIntervalMs);

    editorListener = std::make_unique<EditorListener> (*this);
    addComponentListener (editorListener.get());

    updateChecker = std::make_unique<UpdateChecker> (pluginProcessor.getVersionString());
    updateChecker->addListener (this);

    changeLog = std::make_unique<UpdateChangeLogComponent>();
    changeLog->setLookAndFeel (windowsLookAndFeel.get());
    addChildComponent (*changeLog);
    changeLog->addListener (this);
}

PluginEditor::~PluginEditor()
{
    shutdown();

    // Children first, then the look and feels they use (members, destroyed after this body).
    removeChildComponent (&dialogWorkaroundButton);
    setResizable (false, false);
    updateChecker.reset();
    moveDetector.reset();

    for (auto* c : { (juce::Component*) changeLog.get(), (juce::Component*) footer.get(), (juce::Component*) header.get() })
        c->setLookAndFeel (nullptr);

    changeLog.reset();
    windows.reset();
    footer.reset();
    header.reset();
    editorListener.reset();
}

void PluginEditor::shutdown()
{
    if (isShutDown)
        return;

    isShutDown = true;

    // First: a request in progress is cancelled, and no result arrives at a closing editor.
    updateChecker->removeListener (this);
    updateChecker->stop();

    stopTimer();
    moveDetector->removeListener (this);
    removeComponentListener (editorListener.get());
    changeLog->removeListener (this);

    // Learn boxes close (and learning ends), bubbles and menus go, while the widgets still exist.
    closeWidgetPopups();
    midiLearnActive = false;
    endAllMidiLearning (pluginProcessor);
    dismissPopups();
    windows->closeAll();
    widgets.clear();
}

//==============================================================================
void PluginEditor::initialiseEditor()
{
    placeChangeLog();
    updateChecker->setBaseUrl (juce::URL (getReleaseNotesUrl()));

    if (UpdateChecker::isAvailable && checkVersionOnStartup && juce::Time::currentTimeMillis() >= lastVersionCheck + oneDayMs)
        updateChecker->startCheck();

    changeLog->setDownloadUrl (getProductUrl());

    // JUCE's constrainer wants sizes of at least one pixel.
    const auto limits = getSizeLimits();
    const int minWidth = std::max (1, limits.minWidth), minHeight = std::max (1, limits.minHeight);
    constrainer.setSizeLimits (minWidth, minHeight, std::max (minWidth, limits.maxWidth),
                               std::max (minHeight, limits.maxHeight));
    limitsApplied = true;

    const double ratio = getFixedAspectRatio();
    constrainer.setFixedAspectRatio (ratio > 0.0 ? ratio : 0.0);

    // The base constructor's call could not reach the derived editor's override.
    applyHiResState (moveDetector->isHiRes());
}

juce::Rectangle<int> PluginEditor::getInitialBounds (int defaultWidth, int defaultHeight) const
{
    const auto limits = getSizeLimits();
    const int minWidth = std::max (1, limits.minWidth), minHeight = std::max (1, limits.minHeight);
    const int maxWidth = std::max (minWidth, limits.maxWidth), maxHeight = std::max (minHeight, limits.maxHeight);
    const double ratio = getFixedAspectRatio();

    // A stored size comes from a host's state: anything may be there.
    const int storedWidth = pluginProcessor.getEditorWidth(), storedHeight = pluginProcessor.getEditorHeight();
    const bool useStored = storedWidth > 0 && storedHeight > 0;
    int width = juce::jlimit (minWidth, maxWidth, useStored ? storedWidth : defaultWidth);
    int height = juce::jlimit (minHeight, maxHeight, useStored ? storedHeight : defaultHeight);

    // Off the ratio by more than a pixel's rounding: the height follows the width.
    if (ratio > 0.0 && std::abs (width - height * ratio) > ratio)
    {
        height = juce::jlimit (minHeight, maxHeight, juce::roundToInt (width / ratio));
        width = juce::jlimit (minWidth, maxWidth, juce::roundToInt (height * ratio));
    }

    return { width, height };
}

//==============================================================================
void PluginEditor::editorResized (bool wasResized)
{
    if (! wasResized || isShutDown)
        return;

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForPoint (getScreenPosition());

    if (display == nullptr)
        display = displays.getPrimaryDisplay();

    const double ratio = getFixedAspectRatio();

    if (display != nullptr && limitsApplied)
    {
        const int w = display->userArea.getWidth(), h = display->userArea.getHeight();
        constrainer.setSizeLimits (constrainer.getMinimumWidth(), constrainer.getMinimumHeight(),
                                   std::max (constrainer.getMinimumWidth(), w),
                                   std::max (constrainer.getMinimumHeight(), h - 90));

        // Too large for the display: shrink, keeping the ratio; the new size comes back here.
        if (getWidth() > w)
        {
            setSize (w - 10, ratio > 0.0 ? juce::roundToInt ((w - 10) / ratio) : getHeight());
            return;
        }

        if (getHeight() > h)
        {
            setSize (ratio > 0.0 ? juce::roundToInt ((h - 100) * ratio) : getWidth(), h - 100);
            return;
        }
    }

    dismissPopups();
    pluginProcessor.setEditorSize (getWidth(), getHeight());
    windows->updateWindowBounds();
    placeChangeLog();

    windowsLookAndFeel->setEditorHeight (getHeight());
    aboutLookAndFeel->setEditorHeight (getHeight());

    if (auto* headerLook = dynamic_cast<PluginHeaderLookAndFeel*> (&header->getLookAndFeel()))
    {
        headerLook->setEditorHeight (getHeight());
        headerLook->setMenuFontFactor (getWidth() > getHeight() ? 1.0f / 30.0f : 0.02f);
    }
}

//==============================================================================
void PluginEditor::timerCallback()
{
    tick();
}

void PluginEditor::tick()
{
    moveDetector->poll();
    refreshWidgets();
    tickListeners.call ([] (TickListener* l) { l->editorTick(); });
}

void PluginEditor::refreshWidgets()
{
    // Parameter changes from any thread only mark their widgets; they are drawn here.
    for (auto* widget : widgets)
        widget->refreshIfNeeded();
}

void PluginEditor::addWidget (PluginWidget* widget)
{
    if (widget != nullptr && std::find (widgets.begin(), widgets.end(), widget) == widgets.end())
        widgets.push_back (widget);
}

void PluginEditor::setMidiLearnActive (bool active)
{
    midiLearnActive = active;

    if (! active)
    {
        closeWidgetPopups(); // open learn boxes close, and learning ends with them
        endAllMidiLearning (pluginProcessor);
    }

    for (auto* widget : widgets)
        widget->setMidiLearnMode (active);
}

void PluginEditor::showWindow (Window window)
{
    NonModalTopWindow* shown = nullptr;

    switch (window)
    {
        case Window::savePreset: shown = windows->getSavePresetWindow(); break;
        case Window::presetsBrowser: shown = windows->getBrowserWindow(); break;
        case Window::freezer: shown = windows->getFreezerWindow(); break;
        case Window::saveMidiPreset: shown = windows->getSaveMidiPresetWindow(); break;
        case Window::midiPresetsBrowser: shown = windows->getMidiBrowserWindow(); break;
    }

    if (shown != nullptr)
        shown->setWindowVisible (true);
}

void PluginEditor::showAboutWindow (int tabIndex)
{
    windows->showAboutWindow (tabIndex);
}

void PluginEditor::closeWidgetPopups()
{
    for (auto* widget : widgets)
        widget->closePopups();
}

void PluginEditor::dismissPopups()
{
    // Only this editor's: another editor of the process may have a menu open.
    ShownMenus::dismissThoseOpenedWithin (*this);
}

//==============================================================================
void PluginEditor::applyHiResState (bool state)
{
    hiResUI = state && allowHiResUI;
    windowsLookAndFeel->setHiRes (hiResUI);
    aboutLookAndFeel->setHiRes (hiResUI);

    if (header != nullptr)
        if (auto* headerLook = dynamic_cast<PluginHeaderLookAndFeel*> (&header->getLookAndFeel()))
            headerLook->setHiRes (hiResUI);

    setHiResUI (hiResUI);
}

void PluginEditor::pluginMoved()
{
    dismissPopups();
    closeWidgetPopups();
}

void PluginEditor::pluginForegroundChanged (bool lostForeground)
{
    if (lostForeground)
    {
        dismissPopups();
        closeWidgetPopups();
    }
}

void PluginEditor::pluginHiResChanged (bool hiRes)
{
    applyHiResState (hiRes);
}

void PluginEditor::focusLost (FocusChangeType)
{
    dismissPopups();
    closeWidgetPopups();
}

//==============================================================================
void PluginEditor::setCheckVersionOnStartup (bool shouldCheck)
{
    checkVersionOnStartup = shouldCheck;
    pluginProcessor.getSettings().setValue ("checkVersionOnStartup", shouldCheck ? "1" : "0");
}

void PluginEditor::updateCheckFinished (UpdateChecker*, bool newVersionAvailable, juce::int64 releaseTime,
                                        const juce::String& text)
{
    const auto now = juce::Time::currentTimeMillis();
    auto& settings = pluginProcessor.getSettings();

    // Fresh releases are announced at every check; older ones at most once a week.
    // (Written as differences from now, which cannot overflow whatever the times hold.)
    if (newVersionAvailable && text.isNotEmpty() && (now - oneDayMs < releaseTime || now - 7 * oneDayMs > lastChangeLogTime))
    {
        lastChangeLogTime = now;
        settings.setValue ("lastChangeLogTime", juce::String (now));
        changeLog->setChangeLogText (text);
        showChangeLog (true);
    }

    lastVersionCheck = now;
    settings.setValue ("lastVersionCheck", juce::String (now));
}

void PluginEditor::changeLogClosed (UpdateChangeLogComponent*, bool, bool)
{
    showChangeLog (false);
}

bool PluginEditor::isShowingChangeLog() const
{
    return changeLog->isVisible();
}

int PluginEditor::widthClearOfResizeCorner (int width, int height) const
{
    if (resizableCorner == nullptr || ! resizableCorner->isVisible())
        return width;

    // The corner may not have followed this resize yet: its place comes from its size.
    const auto corner = getLocalBounds().removeFromBottom (resizableCorner->getHeight()).removeFromRight (resizableCorner->getWidth());

    if (! juce::Rectangle<int> (width, height).withCentre (getLocalBounds().getCentre()).intersects (corner))
        return width;

    return std::max (1, std::min (width, 2 * corner.getX() - getWidth()));
}

void PluginEditor::placeChangeLog()
{
    // Its own size where the editor has room, else the editor's, clear of the resize corner: its
    // buttons stay in reach.
    const auto width = getWidth() > 0 ? std::min (changeLogWidth, getWidth()) : changeLogWidth;
    const auto height = getHeight() > 0 ? std::min (changeLogHeight, getHeight()) : changeLogHeight;
    changeLog->setBounds (juce::Rectangle<int> (widthClearOfResizeCorner (width, height), height)
                              .withCentre (getLocalBounds().getCentre()));
}

void PluginEditor::showChangeLog (bool show)
{
    if (show)
    {
        changeLog->toFront (false);
        changeLog->setVisible (true);
        changeLog->setEnabled (true);

        // Everything else waits, but for the resize corner: the editor can always change size.
        for (auto* child : getChildren())
        {
            if (child == changeLog.get() || ! child->isEnabled() ||
                dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr ||
                dynamic_cast<juce::ResizableBorderComponent*> (child) != nullptr)
                continue;

            child->setEnabled (false);
            disabledByChangeLog.add (child);
        }

        return;
    }

    changeLog->setVisible (false);

    // Only what the overlay took: a child an open window disabled stays so until it closes.
    for (auto& child : disabledByChangeLog)
        if (child != nullptr)
            child->setEnabled (true);

    disabledByChangeLog.clear();
}

//==============================================================================
bool PluginEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    auto* presets = pluginProcessor.getPresetManager();
    return presets != nullptr && ! files.isEmpty() && juce::File::isAbsolutePath (files[0]) &&
           juce::File (files[0]).hasFileExtension (presets->getExtension());
}

void PluginEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first file: one drop loads one preset, as one undo step.
    if (! isInterestedInFileDrag (files))
        return;

    if (auto* presets = pluginProcessor.getPresetManager())
        presets->loadPresetFile (juce::File (files[0]), &pluginProcessor.getUndoManager());
}

} // namespace mirvak
