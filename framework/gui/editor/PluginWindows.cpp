/*
 * Builds the editor's pop-up windows around their contents, keeps them sized to the editor and
 * switches them on and off. The constructor makes each content component before the window that
 * borrows it, and registerWindow() records the window with its preferred size and adds it hidden
 * to the editor. That list then drives the rest: fitting and constraining after a resize, hiding,
 * and making way for About. Its entries turn null when a window is deleted, so the loops skip
 * windows that are gone. The destructor hides everything first, then takes windows and contents
 * apart in a fixed order.
 */
#include "PluginWindows.h"

#include "PluginEditor.h"

#include "../../processor/PluginProcessor.h"
#include "../core/MirvakColourIds.h"
#include "../lookandfeel/AboutAndPrefsLookAndFeel.h"
#include "../lookandfeel/PluginWindowsLookAndFeel.h"
#include "../presets/PresetsBrowserTabbedComponent.h"
#include "../presets/PresetsFreezerComponent.h"
#include "../presets/SavePresetWindow.h"
#include "../windows/AboutComponent.h"
#include "../windows/FindColourOr.h"
#include "../windows/NonModalTopWindow.h"

namespace mirvak
{

namespace
{
    // Tree styles of the browsers and save windows.
    constexpr int presetKind = 2, midiPresetKind = 3;

    using Tabs = PresetsBrowserTabbedComponent;

    /** The bank tabs worth showing (those with presets) and the recent tab. */
    int browserTabMask (const PresetFileManager& manager)
    {
        // Each bit is added at most once, so the sum works as a bit mask. With only the designers
        // bank empty it is the recent, factory and user bits. The constructor asks for it once,
        // when it makes the presets browser.
        return Tabs::recentTabBit + (manager.isFactoryBankEmpty() ? 0 : Tabs::factoryTabBit) +
               (manager.isDesignersBankEmpty() ? 0 : Tabs::designersTabBit) +
               (manager.isUserBankEmpty() ? 0 : Tabs::userTabBit);
    }

    /** A transparent background: the windows take their look and feel's window colour. */
    juce::Colour lookAndFeelBackground()
    {
        return juce::Colours::transparentWhite;
    }

    // Detaches the look and feel before deleting the window, so the window no longer refers to it
    // while being destroyed. An empty pointer is accepted, because the preset windows are not made
    // without their managers.
    template <typename Window>
    void destroyWindow (std::unique_ptr<Window>& window)
    {
        if (window != nullptr)
            window->setLookAndFeel (nullptr);

        window.reset();
    }
}

// Uses the editor straight away, to add children and to ask for its size, so the editor's
// Component base must already be constructed.
PluginWindows::PluginWindows (PluginEditor& editorToUse, PluginProcessor& processorToUse,
                              PluginWindowsLookAndFeel& windowsLookAndFeelToUse,
                              AboutAndPrefsLookAndFeel& aboutLookAndFeelToUse)
    : processor (processorToUse),
      editor (editorToUse),
      windowsLookAndFeel (windowsLookAndFeelToUse),
      aboutLookAndFeel (aboutLookAndFeelToUse)
{
    const auto name = processor.getName();

    // A window may leave the editor on any side but keeps enough of itself inside to be dragged
    // back, its title bar above all; About stays wholly inside (it disables everything else).
    for (auto* constrainer : { &savePresetConstrainer, &browserConstrainer, &freezerConstrainer })
        constrainer->setMinimumOnscreenAmounts (300, 30, 30, 30);

    // An amount at least as large as the window keeps all of it inside: About is registered at 350
    // by 250. The 300 for the top edge above does the same for the other windows, which are
    // registered 300 high, so their title bars cannot leave through the top.
    aboutConstrainer.setMinimumOnscreenAmounts (350, 350, 350, 350);

    auto* presets = processor.getPresetManager();
    auto* midiPresets = processor.getMidiPresetManager();
    // Reports in debug builds only. A release build carries on, and the null checks below leave
    // out the windows whose manager is absent.
    jassert (presets != nullptr && midiPresets != nullptr); // made by PluginProcessor::initialise()

    if (presets != nullptr)
    {
        savePresetWindow = std::make_unique<SavePresetWindow> (*presets, presetKind, name + TRANS (" - Save Preset"),
                                                               lookAndFeelBackground(), &editor);
        registerWindow (*savePresetWindow, windowsLookAndFeel, 450, 300);
        savePresetWindow->setConstrainer (&savePresetConstrainer);
        savePresetWindow->setResizable (false, false);

        browser = std::make_unique<PresetsBrowserTabbedComponent> (*presets, presetKind, browserTabMask (*presets));
        browser->setUndoManager (&processor.getUndoManager());
        browserWindow = std::make_unique<NonModalTopWindow> (name + TRANS (" - Presets Browser"), lookAndFeelBackground(),
                                                             browser.get(), &editor, false, false, nullptr);
        registerWindow (*browserWindow, windowsLookAndFeel, 600, 300);
        browserWindow->setConstrainer (&browserConstrainer);
        browserWindow->setContentMargins (5, 5, 5, 5);
    }

    // Needs only the processor, so it is made even when there are no preset managers.
    freezer = std::make_unique<PresetsFreezerComponent> (processor);
    freezerWindow = std::make_unique<NonModalTopWindow> (TRANS ("Freeze Parameters"), lookAndFeelBackground(),
                                                         freezer.get(), &editor, false, false, nullptr);
    registerWindow (*freezerWindow, windowsLookAndFeel, 300, 300);
    freezerWindow->setConstrainer (&freezerConstrainer);

    if (midiPresets != nullptr)
    {
        saveMidiPresetWindow = std::make_unique<SavePresetWindow> (
            *midiPresets, midiPresetKind, name + TRANS (" - Save MIDI Preset"), lookAndFeelBackground(), &editor);
        registerWindow (*saveMidiPresetWindow, windowsLookAndFeel, 450, 300);
        saveMidiPresetWindow->setConstrainer (&savePresetConstrainer);
        saveMidiPresetWindow->setResizable (false, false);

        // MIDI presets have no designers bank, and the factory's are not browsed.
        midiBrowser = std::make_unique<PresetsBrowserTabbedComponent> (*midiPresets, midiPresetKind,
                                                                       Tabs::recentTabBit + Tabs::userTabBit);
        // The same undo manager as the presets browser's, so whatever the two record shares one
        // history.
        midiBrowser->setUndoManager (&processor.getUndoManager());
        midiBrowserWindow =
            std::make_unique<NonModalTopWindow> (name + TRANS (" - MIDI Presets Browser"), lookAndFeelBackground(),
                                                 midiBrowser.get(), &editor, false, false, nullptr);
        registerWindow (*midiBrowserWindow, windowsLookAndFeel, 600, 300);
        // This constrainer also serves both save windows, so changing its amounts affects all
        // three.
        midiBrowserWindow->setConstrainer (&savePresetConstrainer);
        midiBrowserWindow->setContentMargins (10, 10, 10, 10);
    }

    // Read once, here: a later change of the editor's colour does not reach the About tab or the
    // windows coloured below.
    const auto tabBackground = findColourOr (editor, ColourIds::windowsTabBackground, juce::Colour (0xffd3d3d3));

    // The plugin's editor adds its preferences and tips tabs after "About".
    aboutComponent = std::make_unique<AboutComponent>();
    aboutComponent->setAboutText (processor.getInfoText() + "\n\n" + juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) +
                                  juce::String (processor.getReleaseYear()) + " " + JucePlugin_Manufacturer);
    aboutTabs = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    // The false leaves ownership with aboutComponent; with true the tabs would delete it as well.
    // Being added first, this is tab 0, the one showAboutWindow() falls back to.
    aboutTabs->addTab (TRANS ("About"), tabBackground, aboutComponent.get(), false);

    aboutWindow = std::make_unique<NonModalTopWindow> (name, lookAndFeelBackground(), aboutTabs.get(), &editor, false,
                                                       false, &editor);
    aboutWindow->setContentMargins (0, 0, 2, 0);
    registerWindow (*aboutWindow, aboutLookAndFeel, 350, 250);
    aboutWindow->setConstrainer (&aboutConstrainer);

    // The tabbed contents (browsers, About) paint the editor's tab background.
    for (auto* window : getAllWindows())
        window->setColour (juce::TabbedComponent::backgroundColourId, tabBackground);
}

PluginWindows::~PluginWindows()
{
    // Hiding comes first, while every window and its content still exist.
    closeAll();

    // In reverse order of making, each window before the content it borrows.
    destroyWindow (aboutWindow);
    // The tabs go before the page they show but do not own.
    aboutTabs.reset();
    aboutComponent.reset();
    destroyWindow (midiBrowserWindow);
    midiBrowser.reset();
    destroyWindow (saveMidiPresetWindow);
    destroyWindow (freezerWindow);
    freezer.reset();
    destroyWindow (browserWindow);
    browser.reset();
    destroyWindow (savePresetWindow);
}

void PluginWindows::registerWindow (NonModalTopWindow& window, juce::LookAndFeel& lookAndFeel, int width, int height)
{
    // Recorded before fitToEditor() runs below, so that the new window is included in that first
    // fit.
    windows.push_back ({ &window, { width, height } });
    window.setLookAndFeel (&lookAndFeel);
    editor.addChildComponent (window);
    fitToEditor();
}

juce::Array<NonModalTopWindow*> PluginWindows::getAllWindows() const
{
    juce::Array<NonModalTopWindow*> result;

    for (const auto& entry : windows)
        if (entry.window != nullptr)
            result.add (entry.window.getComponent());

    return result;
}

//==============================================================================
void PluginWindows::fitToEditor()
{
    // Sizes are worked out from the registered size, not the current one, so a window shrunk by a
    // small editor grows back when the editor does.
    for (const auto& entry : windows)
    {
        if (entry.window == nullptr)
            continue;

        // Before the editor has a size there is nothing to fit to.
        const auto own = entry.ownSize;
        // The height is settled first because the room beside the resize corner depends on it. A
        // 600 by 300 browser in a 500 by 250 editor gets height 250, and its width starts from 500
        // before the corner is considered.
        const int height = editor.getHeight() > 0 ? std::min (own.getHeight(), editor.getHeight()) : own.getHeight();

        // A window as large as a small editor would have the resize corner over its bottom-right
        // buttons.
        const int width = editor.widthClearOfResizeCorner (
            editor.getWidth() > 0 ? std::min (own.getWidth(), editor.getWidth()) : own.getWidth(), height);

        // setSize() keeps the top-left corner and bypasses the constrainer, so a window may
        // overhang until updateWindowBounds() corrects its position.
        if (entry.window->getWidth() != width || entry.window->getHeight() != height)
            entry.window->setSize (width, height);
    }
}

void PluginWindows::updateWindowBounds()
{
    // Sizes come first, since the constrainer judges positions by them. If the editor narrows from
    // 600 to 500, a 350 wide About window at x = 200 is then moved to x = 150.
    fitToEditor();

    // Setting the same bounds again through the constrainer pulls a window back into the
    // editor's new area.
    for (auto* window : getAllWindows())
        window->setBoundsConstrained (window->getBounds());
}

void PluginWindows::closeAll()
{
    for (auto* window : getAllWindows())
        window->setWindowVisible (false);
}

void PluginWindows::showAboutWindow (int tabIndex)
{
    if (aboutWindow == nullptr)
        return;

    // With three tabs, indices 0 to 2 are taken as given, while -1 or 3 selects tab 0.
    aboutTabs->setCurrentTabIndex (juce::isPositiveAndBelow (tabIndex, aboutTabs->getNumTabs()) ? tabIndex : 0);

    // The others are hidden before About appears, as they would otherwise stay open behind it in
    // an editor it has disabled.
    for (auto* window : getAllWindows())
        if (window != aboutWindow.get())
            window->setWindowVisible (false);

    aboutWindow->setWindowVisible (true);
}

} // namespace mirvak
