#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace mirvak
{

class PluginEditor;
class PluginProcessor;
class PluginWindowsLookAndFeel;
class AboutAndPrefsLookAndFeel;
class NonModalTopWindow;
class SavePresetWindow;
class PresetsBrowserTabbedComponent;
class PresetsFreezerComponent;
class AboutComponent;

/** The editor's framework windows: save preset, presets browser, freezer, the two MIDI preset
    windows and About. They are made once, hidden, with the editor, live inside it as its
    children and are only shown and hidden afterwards, so what the user typed or selected stays
    while the editor is open. Their bounds follow every resize of the editor, each kept at least
    partly inside it by its constrainer.

    The About window's tabs start with the "About" tab; the plugin's editor adds its own tabs
    (preferences, tips) after it. The About window disables the rest of the editor while it
    shows; the others leave it usable.

    The preset windows need the processor's preset managers, which exist once the processor is
    initialised; on a processor that is not, they are not made and their getters return nullptr.
*/
class PluginWindows
{
public:
    PluginWindows (PluginEditor& editor, PluginProcessor& processor, PluginWindowsLookAndFeel& windowsLookAndFeel,
                   AboutAndPrefsLookAndFeel& aboutLookAndFeel);
    ~PluginWindows();

    /** Fits every window to the editor's new size (through its constrainer). */
    void updateWindowBounds();

    /** Hides every window (the editor is closing). */
    void closeAll();

    /** Shows the About window at the given tab (the first one when there is no such tab) and
        hides the other windows. */
    void showAboutWindow (int tabIndex);

    SavePresetWindow* getSavePresetWindow() const noexcept { return savePresetWindow.get(); }
    NonModalTopWindow* getBrowserWindow() const noexcept { return browserWindow.get(); }
    PresetsBrowserTabbedComponent* getBrowser() const noexcept { return browser.get(); }
    NonModalTopWindow* getFreezerWindow() const noexcept { return freezerWindow.get(); }
    PresetsFreezerComponent* getFreezer() const noexcept { return freezer.get(); }
    SavePresetWindow* getSaveMidiPresetWindow() const noexcept { return saveMidiPresetWindow.get(); }
    NonModalTopWindow* getMidiBrowserWindow() const noexcept { return midiBrowserWindow.get(); }
    PresetsBrowserTabbedComponent* getMidiBrowser() const noexcept { return midiBrowser.get(); }
    NonModalTopWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }
    juce::TabbedComponent* getAboutTabs() const noexcept { return aboutTabs.get(); }
    AboutComponent* getAboutComponent() const noexcept { return aboutComponent.get(); }

    /** Every window made, in the order they were made (About last). */
    juce::Array<NonModalTopWindow*> getAllWindows() const;

private:
    /** Each window at its own size, or the editor's where the editor is smaller: in the smallest
        editor a dialog would otherwise hang over its edges with its title bar, close button and
        buttons out of reach. A window that, centred, would reach under the editor's resize
        corner is made narrower to stop short of it. */
    void fitToEditor();

    /** Adds a window to the editor, hidden, with its own size (see fitToEditor). */
    void registerWindow (NonModalTopWindow& window, juce::LookAndFeel& lookAndFeel, int width, int height);

    PluginProcessor& processor;
    PluginEditor& editor;
    PluginWindowsLookAndFeel& windowsLookAndFeel;
    AboutAndPrefsLookAndFeel& aboutLookAndFeel;
    struct Registered
    {
        juce::Component::SafePointer<NonModalTopWindow> window;
        juce::Rectangle<int> ownSize;
    };

    std::vector<Registered> windows;

    // The constrainers outlive the windows that point to them.
    juce::ComponentBoundsConstrainer savePresetConstrainer, browserConstrainer, freezerConstrainer, aboutConstrainer;

    std::unique_ptr<SavePresetWindow> savePresetWindow;
    std::unique_ptr<PresetsBrowserTabbedComponent> browser;
    std::unique_ptr<NonModalTopWindow> browserWindow;
    std::unique_ptr<PresetsFreezerComponent> freezer;
    std::unique_ptr<NonModalTopWindow> freezerWindow;
    std::unique_ptr<SavePresetWindow> saveMidiPresetWindow;
    std::unique_ptr<PresetsBrowserTabbedComponent> midiBrowser;
    std::unique_ptr<NonModalTopWindow> midiBrowserWindow;
    std::unique_ptr<AboutComponent> aboutComponent;
    std::unique_ptr<juce::TabbedComponent> aboutTabs;
    std::unique_ptr<NonModalTopWindow> aboutWindow;

    JUCE_DECLARE_NON_COPYABLE (PluginWindows)
};

} // namespace mirvak
