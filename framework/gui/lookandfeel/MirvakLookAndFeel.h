#pragma once

#include "../bars/PluginFooterComponent.h"
#include "../bars/PluginHeaderComponent.h"
#include "../core/FrameworkLookAndFeelMethods.h"
#include "../presets/PresetInfoComponent.h"
#include "../presets/PresetsBrowserTabbedComponent.h"
#include "../presets/PresetsFreezerComponent.h"
#include "../presets/PresetsTable.h"
#include "../presets/SavePresetComponent.h"
#include "../tooltips/PopupBubbleComponent.h"
#include "../windows/AboutComponent.h"
#include "../windows/ButtonsListBox.h"
#include "../windows/ConfirmDialogComponent.h"
#include "../widgets/FilledPathButton.h"
#include "../widgets/MidiCCLearnComponent.h"
#include "../widgets/PluginWidget.h"
#include "../widgets/ShownMenus.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace mirvak
{

/** The root of the framework's look and feel family: one typeface for all text, the framework's
    colour scheme (MirvakColourScheme, over JUCE's colour ids and the framework's own), and the
    drawing of pop-up menus, tooltips, bubbles, table headers, file rows, window buttons, the
    corner resizer, call-out boxes and resizer bars. It implements FrameworkLookAndFeelMethods and
    every framework component's MirvakLookAndFeelMethods with a default; a component finds them by
    a dynamic cast of its look and feel and falls back to its own default when the cast fails.

    Fonts scale with editorHeight, which each editor stores into its own look and feels on every
    resize; hiRes makes outlines half as thick for 2x displays.
*/
class MirvakLookAndFeel : public juce::LookAndFeel_V3,
                          public FrameworkLookAndFeelMethods,
                          public AboutComponent::MirvakLookAndFeelMethods,
                          public SavePresetComponent::MirvakLookAndFeelMethods,
                          public PresetsFreezerComponent::MirvakLookAndFeelMethods,
                          public PresetInfoComponent::MirvakLookAndFeelMethods,
                          public PresetsBrowserTabbedComponent::MirvakLookAndFeelMethods,
                          public PresetsTable::MirvakLookAndFeelMethods,
                          public ButtonsListBox::MirvakLookAndFeelMethods,
                          public ConfirmDialogComponent::MirvakLookAndFeelMethods,
                          public PluginWidget::MirvakLookAndFeelMethods,
                          public FilledPathButton::MirvakLookAndFeelMethods,
                          public PopupBubbleComponent::MirvakLookAndFeelMethods,
                          public MidiCCLearnComponent::MirvakLookAndFeelMethods,
                          public PluginFooterComponent::MirvakLookAndFeelMethods,
                          public PluginHeaderComponent::MirvakLookAndFeelMethods
{
public:
    MirvakLookAndFeel();
    ~MirvakLookAndFeel() override;

    //==============================================================================
    /** The height of the editor this look and feel serves; fonts scale with it. */
    void setEditorHeight (int height) noexcept { editorHeight = height; }
    int getEditorHeight() const noexcept { return editorHeight; }

    /** Hi-res drawing: outlines half as thick and inset by a quarter pixel. */
    void setHiRes (bool shouldBeHiRes) noexcept { hiRes = shouldBeHiRes; }
    bool isHiRes() const noexcept override { return hiRes; }

    /** The three faces every font resolves to (the monospaced placeholder excepted). */
    juce::Typeface::Ptr getPlainTypeface() const noexcept { return plainTypeface; }
    juce::Typeface::Ptr getBoldTypeface() const noexcept { return boldTypeface; }
    juce::Typeface::Ptr getItalicTypeface() const noexcept { return italicTypeface; }

    /** The four 64 × 64 folder icons of the bank trees. */
    enum class FolderIcon
    {
        plain,
        gear,
        midi,
        wave
    };
    const juce::Image& getFolderImage (FolderIcon icon) const noexcept;

    //==============================================================================
    /** Rounded-rectangle outline that stays crisp: inset 0.25 and thickness 0.5 in hi-res,
        inset 0.5 and thickness 1 otherwise. */
    void drawHiResRoundedRectangle (float cornerSize, juce::Graphics& g, float x, float y, float width,
                                    float height) const override;

    /** The same outline as a stroked path in which only the flagged corners are rounded. */
    void strokeHiResRoundedShape (float cornerSize, juce::Graphics& g, float x, float y, float width, float height,
                                  bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) const;

    /** The largest font height up to `height` at which the text fits in `width`. */
    static float fitFontHeight (float width, float height, const juce::String& text);

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    /** Every menu window is remembered with the component that opened it (ShownMenus). */
    void preparePopupMenuWindow (juce::Component& window) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    /** Section headers are measured without the menu's item height; they take it from the
        options, so that a menu of small items gets small headers. */
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight,
                                               const juce::PopupMenu::Options& options) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;

    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName, int columnId,
                                int width, int height, bool isMouseOver, bool isMouseDown, int columnFlags) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image& cachedImage) override;

    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar, bool isMouseOver,
                                          bool isMouseDragging) override;

    //==============================================================================
    void drawMidiLearnOverlay (juce::Graphics&, PluginWidget&, bool isMouseOver, bool isLearning) override;
    int getMidiLearnBoxWidth (PluginWidget&) override;
    int getMidiLearnBoxHeight (PluginWidget&) override;

    /** A TooltipBubbleLookAndFeel. */
    std::unique_ptr<juce::LookAndFeel> createValueBubbleLookAndFeel (PluginWidget&) override;

    void drawFilledPathButton (juce::Graphics&, FilledPathButton&, bool isMouseOver, bool isButtonDown, int leftInset,
                               int topInset, int rightInset, int bottomInset) override;

    juce::Font getBubbleFont (PopupBubbleComponent&, juce::Component& owner) override;
    int getBubblePlacements (PopupBubbleComponent&, juce::Component& owner) override;

    //==============================================================================
    /** A text caret one pixel wide. */
    class MyCaretComponent : public juce::CaretComponent
    {
    public:
        explicit MyCaretComponent (juce::Component* keyFocusOwner) : juce::CaretComponent (keyFocusOwner) {}
        void setCaretPosition (const juce::Rectangle<int>& characterArea) override;
    };

protected:
    int editorHeight = 100;
    bool hiRes = false;

    /** The tooltip font: max (11, editorHeight / 35). */
    juce::Font getTooltipFont() const;

private:
    /** The faces and folder icons, created once and shared by every instance alive. */
    struct SharedResources;

    /** The tooltip text laid out as drawTooltip draws it and getTooltipBounds measures it. */
    juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour) const;

    std::shared_ptr<const SharedResources> sharedResources;
    juce::Typeface::Ptr plainTypeface, boldTypeface, italicTypeface;
    juce::Image folderImage, gearFolderImage, midiFolderImage, waveFolderImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirvakLookAndFeel)
};

} // namespace mirvak
