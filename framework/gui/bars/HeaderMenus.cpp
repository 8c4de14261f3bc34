/*
 * Builds the two popup menus under the preset name, shows them asynchronously and turns the chosen
 * item id into an action on the preset manager or the editor. An id above the fixed items stands
 * for a position in the file list filled along with the menu, so the two must be built together.
 * "Save" goes a longer way: it opens a small question window, and the file is written when the
 * dialog's answer comes back through the listener callback.
 */
#include "HeaderMenus.h"

#include "../../state/PresetFileManager.h"
#include "../core/EditorContext.h"
#include "../widgets/ShownMenus.h"
#include "CurrentPresetName.h"
#include "PluginHeaderComponent.h"
#include "PresetNameButton.h"
#include "PresetsMenuListing.h"

namespace mirvak
{

// The window is given a pointer to the dialog, so the dialog has to be declared, and thus built,
// before it. The manager may be null; the menus then offer their fixed items and the actions that
// need it do nothing.
HeaderMenus::HeaderMenus (PluginHeaderComponent& headerToUse, EditorContext& editorToUse, PresetFileManager* presetManagerToUse,
                          juce::UndoManager& undoManagerToUse, const CurrentPresetName& currentPresetToUse)
    : header (headerToUse),
      editor (editorToUse),
      presetManager (presetManagerToUse),
      undoManager (undoManagerToUse),
      currentPreset (currentPresetToUse),
      updatePresetDialog (TRANS ("Update preset with current settings") + "?", TRANS ("cancel"), TRANS ("ok")),
      updatePresetWindow (TRANS ("Save Preset"), juce::Colours::lightgrey, &updatePresetDialog, nullptr, false, true,
                          &editorToUse.getEditorComponent())
{
    rebuildPresetsMenu();
    clipboardMenu.addItem (PluginHeaderComponent::copyToClipboardItemId, TRANS ("Copy to clipboard"));
    clipboardMenu.addItem (PluginHeaderComponent::pasteFromClipboardItemId, TRANS ("Paste from clipboard"));

    updatePresetDialog.addListener (this);
    // Added without being shown; showUpdateWindow() makes it visible.
    editor.getEditorComponent().addChildComponent (updatePresetWindow);
    // The amounts are for top, left, bottom and right. At 320 by 100 the window is lower than 130,
    // so it cannot leave the top or bottom at all, and it can slip 20 pixels past either side,
    // where 300 must remain.
    updateWindowConstrainer.setMinimumOnscreenAmounts (130, 300, 130, 300);
    updatePresetWindow.setConstrainer (&updateWindowConstrainer);
    updatePresetWindow.setTitleBarButtonsRequired (0, false);
    updatePresetWindow.setSize (320, 100);
    updatePresetWindow.setLookAndFeel (&header.getLookAndFeel());
}

HeaderMenus::~HeaderMenus()
{
    updatePresetDialog.removeListener (this);

    // The window lives in the editor: it goes (giving back what it disabled) before the dialog it shows.
    updatePresetWindow.setWindowVisible (false);
    // The window lets go of the header's look and feel before either of them is destroyed.
    updatePresetWindow.setLookAndFeel (nullptr);
    editor.getEditorComponent().removeChildComponent (&updatePresetWindow);
}

void HeaderMenus::setLookAndFeel (juce::LookAndFeel* lookAndFeel)
{
    // Popup menus are not components and inherit no look and feel from a parent, so each has to be
    // told.
    presetsMenu.setLookAndFeel (lookAndFeel);
    clipboardMenu.setLookAndFeel (lookAndFeel);
    updatePresetWindow.setLookAndFeel (lookAndFeel);
}

void HeaderMenus::closePopups()
{
    ShownMenus::dismissThoseOpenedWithin (header);
    updatePresetWindow.setWindowVisible (false);
}

//==============================================================================
void HeaderMenus::rebuildPresetsMenu()
{
    using Ids = PluginHeaderComponent;

    presetsMenu.clear();
    presetsMenu.addItem (Ids::saveItemId, TRANS ("Save"), currentPreset.canUpdate());
    presetsMenu.addItem (Ids::saveAsItemId, TRANS ("Save as") + "...");
    presetsMenu.addSeparator();
    presetsMenu.addItem (Ids::browseItemId, TRANS ("Browse") + "...");
    presetsMenu.addItem (Ids::freezerItemId, TRANS ("Freezer") + "...");

    // Emptied along with the menu: item ids are positions in this list, and old entries would
    // shift them.
    presetMenuFiles.clear();

    if (presetManager == nullptr)
        return;

    // The lambda gives position 0 the first preset id, position 1 the next, and so on;
    // handlePresetsMenuResult() subtracts the same base to find the file again.
    PresetsMenuListing::addBanks (
        *presetManager, presetsMenu, presetMenuFiles, [] (int index) { return Ids::firstPresetItemId + index; }, true);
}

// Opens a menu and returns at once; the handler gets the chosen id later, from the message loop.
// It is passed this object again instead of capturing it, so that the check for a live header
// comes first.
void HeaderMenus::showMenu (juce::PopupMenu& menu, std::function<void (HeaderMenus&, int)> handler)
{
    // JUCE places a menu on a display and cannot when there is none (no window system).
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    auto& name = header.getPresetNameButton();
    // As wide as the name button at least, with items at 0.8 of its height but not below 10: a
    // height of 30 gives 24, a height of 12 would give 9 and is raised to 10.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&name)
                             .withMinimumWidth (name.getWidth())
                             .withStandardItemHeight (juce::jmax (10, (int) (0.8 * name.getHeight())))
                             .withParentComponent (&editor.getEditorComponent());

    // The menu may outlive the header (the editor closes while it shows), and these menus with it.
    const ShownMenus::Opening opening (header);
    menu.showMenuAsync (options,
                        [self = juce::Component::SafePointer<juce::Component> (&header), menus = this, handler] (int result)
                        {
                            // This object is no component and has no weak reference of its own.
                            // The header owns it, so a header that still exists stands for both.
                            if (self != nullptr)
                                handler (*menus, result);
                        });
}

void HeaderMenus::showPresetsMenu()
{
    // Listed afresh: files may have come or gone since the last notification. The result is
    // read against the files this menu shows, whatever happens to the list meanwhile.
    rebuildPresetsMenu();
    showMenu (presetsMenu,
              [files = presetMenuFiles] (HeaderMenus& menus, int result) { menus.handlePresetsMenuResult (result, files); });
}

void HeaderMenus::showClipboardMenu()
{
    showMenu (clipboardMenu, [] (HeaderMenus& menus, int result) { menus.handleClipboardMenuResult (result); });
}

void HeaderMenus::handlePresetsMenuResult (int result)
{
    // For callers without an open menu: reads the result against the list built last.
    handlePresetsMenuResult (result, presetMenuFiles);
}

void HeaderMenus::handlePresetsMenuResult (int result, const juce::StringArray& files)
{
    using Ids = PluginHeaderComponent;

    switch (result)
    {
        case 0: break;
        case Ids::saveItemId: showUpdateWindow(); break;
        case Ids::saveAsItemId: editor.showWindow (EditorContext::Window::savePreset); break;
        case Ids::browseItemId: editor.showWindow (EditorContext::Window::presetsBrowser); break;
        case Ids::freezerItemId: editor.showWindow (EditorContext::Window::freezer); break;

        default:
            // Checks the position as well as the manager: with three files the base plus 2 is the
            // last one accepted, and the base plus 3 loads nothing.
            if (presetManager != nullptr && juce::isPositiveAndBelow (result - Ids::firstPresetItemId, files.size()))
                presetManager->loadPresetFile (juce::File (files[result - Ids::firstPresetItemId]), &undoManager);
            break;
    }
}

void HeaderMenus::handleClipboardMenuResult (int result)
{
    if (presetManager == nullptr)
        return;

    // Other results, 0 for a dismissed menu among them, match neither branch and do nothing.
    if (result == PluginHeaderComponent::copyToClipboardItemId)
        presetManager->copyStateToClipboard();
    else if (result == PluginHeaderComponent::pasteFromClipboardItemId)
        presetManager->pasteStateFromClipboard();
}

//==============================================================================
void HeaderMenus::showUpdateWindow()
{
    // The menu greys "Save" out by the same flag, but the result handler can also be called
    // without the menu.
    if (! currentPreset.canUpdate())
        return;

    // Centred across the editor, a fifth of the way down (the window is the editor's child).
    const auto& editorComponent = editor.getEditorComponent();
    // For an editor of 1000 by 600 and a window 320 wide this gives x 340 and y 120. Worked out at
    // each opening, since the editor may have been resized.
    updatePresetWindow.setTopLeftPosition (
        juce::roundToInt (editorComponent.getWidth() * 0.5 - updatePresetWindow.getWidth() * 0.5),
        juce::roundToInt (editorComponent.getHeight() * 0.2));
    updatePresetWindow.setWindowVisible (true);
}

void HeaderMenus::confirmDialogAnswered (ConfirmDialogComponent* dialog, bool firstButtonClicked)
{
    if (dialog != &updatePresetDialog)
        return;

    updatePresetWindow.setWindowVisible (false);

    // The first button is "cancel", so true means that nothing is written.
    if (firstButtonClicked || presetManager == nullptr || currentPreset.getFile().isEmpty())
        return;

    // Asked again now: while the question showed, the preset may have become a factory one or
    // its file may have gone; then nothing is written.
    const juce::File file (currentPreset.getFile());

    if (currentPreset.isUpdatable (file))
        presetManager->savePresetToFile (file);
}

} // namespace mirvak
