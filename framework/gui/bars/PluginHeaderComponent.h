#pragma once

#include "../../state/PresetFileManagerListener.h"
#include "../core/EditorContext.h"
#include "CurrentPresetName.h"
#include "HeaderMenus.h"
#include "PresetNameButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mirvak
{

class ABStates;
class PluginProcessor;
class PresetFileManager;

/** The bar across the top of the editor: two logo buttons that open the About window, the
    current preset's name with its modified mark and the arrows to step through presets (shown
    while the mouse is over the bar), undo and redo, and the A/B comparison with its copy button.
    A click on the name opens the presets menu, a right click the clipboard menu (HeaderMenus).
    The editor owns it, gives it the header look and feel and its place; the plugin's editor sets
    the logos.

    The bar makes its buttons in its colours and has its look and feel lay them out and paint it.
    Preset work goes to the processor's preset manager, undo and redo to its undo manager, and
    the A/B states live in the processor (ABStates), so that switches in the undo history outlive
    the editor. Everything runs on the message thread; the modified mark may be reported from any
    thread and is shown at the editor's next tick (CurrentPresetName). The arrows follow the mouse
    as it enters and leaves the bar (no timer of its own: an idle editor wakes its host once per
    tick only).
*/
class PluginHeaderComponent : public juce::Component,
                              public juce::Button::Listener,
                              public juce::ChangeListener,
                              public PresetFileManagerListener,
                              public EditorContext::TickListener
{
public:
    /** Where every child of the bar goes. */
    struct Layout
    {
        juce::Rectangle<int> leftLogo, rightLogo, presetName, previousPreset, nextPreset, undo, redo, stateA,
            stateB, copyState;
    };

    /** How a look and feel builds, lays out and paints the bar. Every framework look and feel
        inherits the defaults; the bar finds them by a dynamic cast of its look and feel and, when
        that fails, makes no arrows or undo buttons and neither lays out nor paints. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;

        /** The default is a path button of the arrow icon in the arrows' colour. */
        virtual std::unique_ptr<juce::Button> createNextPresetButton (PluginHeaderComponent& header);

        /** The default is the next button's arrow turned by half a turn. */
        virtual std::unique_ptr<juce::Button> createPreviousPresetButton (PluginHeaderComponent& header);

        /** The defaults are path buttons of the undo and redo icons in the icons' colour. */
        virtual std::unique_ptr<juce::Button> createUndoButton (PluginHeaderComponent& header);
        virtual std::unique_ptr<juce::Button> createRedoButton (PluginHeaderComponent& header);

        /** Places every child of the bar. The default centres the name with the arrows beside
            it, undo and redo to the left, A, copy and B to the right, and the logos at the ends;
            the sizes follow the bar's height, a little smaller when the editor stands upright. */
        virtual Layout layoutPluginHeader (PluginHeaderComponent& header);

        /** The default fills the bar and draws the line along its bottom edge. */
        virtual void drawPluginHeader (juce::Graphics& g, PluginHeaderComponent& header, juce::Button& leftLogo,
                                       juce::Button& rightLogo, juce::Button& presetName, juce::Button& previousPreset,
                                       juce::Button& nextPreset, juce::Button& undo, juce::Button& redo);

        /** The preset name's font. The default is the look and feel's text button font, so that
            the name reads as the bar's other texts do; under the flat style a long name is drawn
            smaller, down to 8 pixels, before the button shortens it with "...". */
        virtual juce::Font getPresetNameFont (PluginHeaderComponent& header, juce::TextButton& presetName);
    };

    /** Presets menu item ids; the preset files follow from firstPresetItemId on, in menu order. */
    enum PresetsMenuItemIds
    {
        saveItemId = 1,
        saveAsItemId = 2,
        browseItemId = 3,
        freezerItemId = 4,
        firstPresetItemId = 5
    };

    /** Clipboard menu item ids. */
    enum ClipboardMenuItemIds
    {
        copyToClipboardItemId = 1,
        pasteFromClipboardItemId = 2
    };

    static constexpr int stateButtonsRadioGroupId = 786;

    PluginHeaderComponent (EditorContext& editor, PluginProcessor& processor);
    ~PluginHeaderComponent() override;

    /** The logo shapes, drawn in the logo colour; each click on them opens the About window. */
    void setLeftLogo (const juce::Path& path);
    void setRightLogo (const juce::Path& path);

    /** Closes its menus and hides the "Save" window (the editor is closing or moving). */
    void closePopups();

    /** Opens the menus under the name, as clicks on it do. */
    void showPresetsMenu();
    void showClipboardMenu();

    /** What choosing a menu item does (0: the menu was dismissed). */
    void handlePresetsMenuResult (int result);
    void handleClipboardMenuResult (int result);

    /** A path button: the path filled in the given colour, in the owner's mouse-over colour
        under the mouse, and in its main colour when pressed or toggled on. It is made a visible
        child of the owner. */
    static std::unique_ptr<juce::DrawableButton> createPathButton (juce::Component& owner, const juce::Path& path,
                                                                   juce::Colour colour);

    //==============================================================================
    const juce::PopupMenu& getPresetsMenu() const noexcept { return menus.getPresetsMenu(); }

    /** The preset files of the presets menu, by item id minus firstPresetItemId. */
    const juce::StringArray& getPresetMenuFiles() const noexcept { return menus.getPresetMenuFiles(); }

    /** The name shown, with the modified mark when there is one. */
    const juce::String& getDisplayedName() const noexcept { return currentPreset.getDisplayedName(); }
    bool isModifiedMarkShown() const noexcept { return currentPreset.isModifiedMarkShown(); }

    bool isUpdateWindowShowing() const { return menus.isUpdateWindowShowing(); }
    ConfirmDialogComponent& getUpdateDialog() noexcept { return menus.getUpdateDialog(); }

    PresetNameButton& getPresetNameButton() noexcept { return *presetNameButton; }

    /** The arrows and undo buttons exist only under a framework look and feel. */
    juce::Button* getPreviousPresetButton() const noexcept { return previousPresetButton.get(); }
    juce::Button* getNextPresetButton() const noexcept { return nextPresetButton.get(); }
    juce::Button* getUndoButton() const noexcept { return undoButton.get(); }
    juce::Button* getRedoButton() const noexcept { return redoButton.get(); }
    juce::Button& getStateAButton() const noexcept { return *stateAButton; }
    juce::Button& getStateBButton() const noexcept { return *stateBButton; }
    juce::Button& getCopyStateButton() const noexcept { return *copyStateButton; }
    juce::Button& getLeftLogoButton() const noexcept { return *leftLogoButton; }
    juce::Button& getRightLogoButton() const noexcept { return *rightLogoButton; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void enablementChanged() override;

    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void presetLoaded (PresetFileManager*, const juce::File& file, const juce::String& name) override;
    void presetDeleted (PresetFileManager*, const juce::File& file, const juce::String& name) override;
    void presetSaved (PresetFileManager*, const juce::File& file, const juce::String& name) override;
    void presetNameChanged (PresetFileManager*, const juce::File& oldFile, const juce::File& newFile) override;
    void bankCreated (PresetFileManager*, const juce::File& folder) override;

    /** May come from any thread: it only leaves the mark for the next tick to show. */
    void presetDirtyChanged (PresetFileManager*, const juce::File& file, bool isModified) override;

    /** Shows a modified mark reported since the last tick, and the arrows if the mouse is over
        the bar (the editor's tick; tests call it directly). */
    void editorTick() override;

    void mouseEnter (const juce::MouseEvent&) override { updateArrows(); }
    void mouseExit (const juce::MouseEvent&) override { updateArrows(); }

private:
    void updateArrows();

    MirvakLookAndFeelMethods* getMethods() const;
    bool hasAllButtons() const noexcept;

    void replaceButton (std::unique_ptr<juce::Button>& slot, std::unique_ptr<juce::Button> replacement);
    void replaceKeepingState (std::unique_ptr<juce::Button>& slot, std::unique_ptr<juce::Button> replacement);
    void rebuildLogo (std::unique_ptr<juce::Button>& slot, const juce::Path& path, const char* name);
    void rebuildIconButtons();

    void updateUndoRedoButtons();
    void updateStateButtons();
    void switchActiveState();

    /** Puts the current preset's name, as it is to be shown, on the name button. */
    void updateDisplayedName();

    EditorContext& editor;
    juce::UndoManager& undoManager;
    PresetFileManager* const presetManager; // the ordinary presets' manager; null only before the processor is initialised
    ABStates& abStates;

    std::unique_ptr<juce::Button> leftLogoButton, rightLogoButton;
    juce::Path leftLogoPath, rightLogoPath;
    std::unique_ptr<juce::Button> previousPresetButton, nextPresetButton, undoButton, redoButton;
    std::unique_ptr<juce::Button> stateAButton, stateBButton, copyStateButton;
    std::unique_ptr<PresetNameButton> presetNameButton;
    bool refreshingColours = false; // colourChanged sets colours of its own

    CurrentPresetName currentPreset;
    HeaderMenus menus; // last: its "Save" window goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeaderComponent)
};

} // namespace mirvak
