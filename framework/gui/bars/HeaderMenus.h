#pragma once

#include "../windows/ConfirmDialogComponent.h"
#include "../windows/NonModalTopWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace mirvak
{

class CurrentPresetName;
class EditorContext;
class PluginHeaderComponent;
class PresetFileManager;

/** The header's two menus under the preset name, and what choosing in them does. The presets
    menu saves over the current preset (after the "Save" question, which it shows in a small window
    inside the editor), opens the save, browser and freezer windows, and loads any preset of the
    user, factory and designers banks as one undo step; the clipboard menu copies the whole state
    as text and pastes it. Each menu is listed afresh when it opens, its result read against the
    files it showed. The header owns it and passes its look and feel on.
*/
class HeaderMenus : public ConfirmDialogComponent::Listener
{
public:
    HeaderMenus (PluginHeaderComponent& header, EditorContext& editor, PresetFileManager* presetManager,
                 juce::UndoManager& undoManager, const CurrentPresetName& currentPreset);
    ~HeaderMenus() override;

    /** Lists the presets menu again ("Save" enabled when the current preset may be written over). */
    void rebuildPresetsMenu();

    /** Opens the menus under the header's preset name. */
    void showPresetsMenu();
    void showClipboardMenu();

    /** What choosing a menu item does (0: the menu was dismissed). */
    void handlePresetsMenuResult (int result);
    void handleClipboardMenuResult (int result);

    /** Closes the menus the header opened and hides the "Save" window. */
    void closePopups();

    void setLookAndFeel (juce::LookAndFeel* lookAndFeel);

    const juce::PopupMenu& getPresetsMenu() const noexcept { return presetsMenu; }

    /** The preset files of the presets menu, by item id minus the first preset item id. */
    const juce::StringArray& getPresetMenuFiles() const noexcept { return presetMenuFiles; }

    bool isUpdateWindowShowing() const { return updatePresetWindow.isVisible(); }
    ConfirmDialogComponent& getUpdateDialog() noexcept { return updatePresetDialog; }

    void confirmDialogAnswered (ConfirmDialogComponent* dialog, bool firstButtonClicked) override;

private:
    void handlePresetsMenuResult (int result, const juce::StringArray& files);
    void showMenu (juce::PopupMenu& menu, std::function<void (HeaderMenus&, int)> handler);
    void showUpdateWindow();

    PluginHeaderComponent& header;
    EditorContext& editor;
    PresetFileManager* const presetManager; // null only before the processor is initialised
    juce::UndoManager& undoManager;
    const CurrentPresetName& currentPreset;

    juce::PopupMenu presetsMenu, clipboardMenu;
    juce::StringArray presetMenuFiles;

    // The "Save" confirmation; the window borrows the dialog and the constrainer.
    ConfirmDialogComponent updatePresetDialog;
    juce::ComponentBoundsConstrainer updateWindowConstrainer;
    NonModalTopWindow updatePresetWindow;

    JUCE_DECLARE_NON_COPYABLE (HeaderMenus)
};

} // namespace mirvak
