/*
 * Fills a look and feel with colours from one static table. Each row pairs a colour id with an
 * optional ARGB value per style, and the loop after the table picks the column of the requested
 * style and writes just the filled cells. Empty cells leave the look and feel as it was, so the
 * result depends on what it already holds: the base column has to be applied before the flat one,
 * or base values would overwrite flat ones. Apart from the constant table, which is built on the
 * first call, nothing is kept between calls.
 */
#include "MirvakColourScheme.h"

#include "../core/MirvakColourIds.h"
#include "../widgets/FilledPathButton.h"

#include <optional>

namespace mirvak
{

// Tests whether a cell holds a value, not whether that value is zero. For
// juce::TextButton::buttonColourId the base style writes the opaque grey 0xff808080 and the flat
// style writes 0x00000000, which is a real entry and makes the colour transparent. For
// juce::Slider::rotarySliderFillColourId the flat cell is none, so setColour is not called and an
// earlier 0xffa56b2a stays. If an id were listed twice, its last filled row would win, since
// setColour replaces an entry that is already there.
void MirvakColourScheme::apply (juce::LookAndFeel& lookAndFeel, Style style)
{
    using namespace ColourIds;
    using FPB = FilledPathButton;

    // One line of the table. The rows fill the members in the order of their declaration, so
    // exchanging base and flat here would exchange the two styles in every row, and the compiler
    // would accept it because both have the same type.
    struct Row
    {
        // A plain int, because the table mixes ids from several places: JUCE's own classes, the
        // framework's ColourIds and FilledPathButton. They all end up in one lookup inside the
        // look and feel, so an id must be unique across these places; two equal numbers would
        // share one colour.
        int id;
        // ARGB with the alpha in the top byte: 0xffa56b2a is opaque, 0x00ffffff is a fully
        // transparent white. Being optional, a cell can tell a transparent colour, which is
        // written, from no entry, which is skipped. A plain number with 0 as its empty mark could
        // not do that, as several flat cells hold 0x00000000.
        std::optional<juce::uint32> base, flat;
    };

    // Short name for an empty cell, which keeps the columns narrow. In the base column it marks
    // ids such as valueFill, track and knobRing that get no value from the base style here, so
    // drawing code that looks them up needs the flat column applied or a colour set elsewhere. A
    // row with none in both columns would have no effect.
    constexpr std::nullopt_t none = std::nullopt;

    // clang-format off
    static const Row rows[] {
        // id                                                          base         flat
        { arrowTextButtonTextOver,                                     0xff9babda,  none },
        { popupMenuSectionHeaderBackground,                            0xff555555,  none },
        { juce::TextButton::buttonColourId,                            0xff808080,  0x00000000 },
        { juce::TextButton::buttonOnColourId,                          0xff808080,  0x00000000 },
        { juce::TextButton::textColourOffId,                           0xff9c9c9c,  0xff808080 },
        { juce::TextButton::textColourOnId,                            0xffa56b2a,  0xffaa8800 },
        { juce::DrawableButton::backgroundColourId,                    0x00000000,  none },
        { juce::DrawableButton::backgroundOnColourId,                  0x00000000,  none },
        { juce::TooltipWindow::textColourId,                           0xffd3d3d3,  none },
        { juce::TooltipWindow::outlineColourId,                        0xff808080,  none },
        { juce::TooltipWindow::backgroundColourId,                     0xff000000,  none },
        { juce::BubbleComponent::backgroundColourId,                   0xff000000,  none },
        { juce::BubbleComponent::outlineColourId,                      0xff808080,  none },
        { juce::Slider::rotarySliderFillColourId,                      0xffa56b2a,  none },
        { juce::Slider::textBoxTextColourId,                           0xff949494,  0xff808080 },
        { juce::Slider::textBoxHighlightColourId,                      0xff9babda,  0xff808080 },
        { juce::TextEditor::focusedOutlineColourId,                    0xff9babda,  none },
        { juce::TabbedComponent::backgroundColourId,                   0x00000000,  none },
        { juce::TabbedButtonBar::tabTextColourId,                      0xff555555,  none },
        { juce::TabbedButtonBar::frontTextColourId,                    0xff000000,  none },
        { juce::TabbedButtonBar::tabOutlineColourId,                   0xff555555,  none },
        { juce::DirectoryContentsDisplayComponent::highlightColourId,  0xff9babda,  none },
        { juce::DirectoryContentsDisplayComponent::textColourId,       0xff000000,  none },
        { presetsFactoryTabBackground,                                 0xffd3d3d3,  none },
        { presetsUserTabBackground,                                    0xffd3d3d3,  none },
        { presetsRecentTabBackground,                                  0xffd3d3d3,  none },
        { confirmDialogBackground,                                     0xffd3d3d3,  none },
        { confirmDialogText,                                           0xff000000,  none },
        { presetsTableBackground,                                      0xffd3d3d3,  none },
        { presetsTableSelectedRow,                                     0xff9babda,  none },
        { presetsTableEvenRow,                                         0xffdedede,  none },
        { presetsTableOddRow,                                          0xffd5d5d5,  none },
        { presetsTableHoveredRow,                                      0xffb7c3e4,  none },
        { presetsTableOddRowText,                                      0xff000000,  none },
        { presetsTableEvenRowText,                                     0xff000000,  none },
        { presetsTableHoveredOddRowText,                               0xff000000,  none },
        { presetsTableHoveredEvenRowText,                              0xff000000,  none },
        { presetInfoBackground,                                        0xffd3d3d3,  none },
        { presetInfoLabelText,                                         0xff555555,  none },
        { presetInfoEditorText,                                        0xff000000,  none },
        { juce::ResizableWindow::backgroundColourId,                   0xffd3d3d3,  none },
        { aboutText,                                                   0xff000000,  none },
        { aboutBackground,                                             0xffd3d3d3,  none },
        { changeLogBackground,                                         0xffd3d3d3,  none },
        { changeLogText,                                               0xff000000,  none },
        { midiLearnPanelText,                                          0xffd3d3d3,  none },
        { midiLearnDeleteIcon,                                         0xff808080,  none },
        { midiLearnDeleteIconOver,                                     0xffd3d3d3,  none },
        { midiLearnDeleteIconDown,                                     0xff555555,  none },
        { barBackground,                                               0xff000000,  none },
        { barEdgeLine,                                                 0xff333333,  none },
        { headerLogo,                                                  0xff8b8b8b,  none },
        { barIconOver,                                                 0xffa4a4a4,  none },
        { barMain,                                                     0xffa56b2a,  0xffff0000 },
        { headerPresetArrows,                                          0xff808080,  none },
        { barPresetNameText,                                           0xff969696,  none },
        { barIcon,                                                     0xff808080,  none },
        { footerStopLearnBlink,                                        0xffa56b2a,  none },
        { windowsTabBackground,                                        0xffd3d3d3,  none },
        { tooltipDisplayBackground,                                    0x00000000,  none },
        { tooltipDisplayText,                                          0xffd3d3d3,  0xff808080 },
        { buttonsListBoxBackground,                                    0x00000000,  none },
        { juce::PopupMenu::highlightedTextColourId,                    0xffa56b2a,  0xffff0000 },
        { midiLearnOverlayActive,                                      0xffcd853f,  none },
        { midiLearnOverlay,                                            0xff9babda,  none },
        { savePresetBackground,                                        0x00ffffff,  none },
        { savePresetLabelText,                                         0xff000000,  none },
        { displayTextBackground,                                       0xffcacaca,  none },
        { displayTextText,                                             0xff000000,  none },
        { FPB::backgroundDownColourId,                                 0xff555555,  0x00000000 },
        { FPB::backgroundNormalColourId,                               0xff555555,  0x00000000 },
        { FPB::backgroundOverColourId,                                 0xff555555,  0x00000000 },
        { FPB::pathOnColourId,                                         0xffffa500,  0xffaa8800 },
        { FPB::pathNormalColourId,                                     0xffd3d3d3,  0xff555555 },
        { FPB::pathOverColourId,                                       0xffadd8e6,  0xff646464 },
        { dropDownListButton,                                          0xff808080,  0x00000000 },
        { dropDownListText,                                            0xff9c9c9c,  0xff808080 },
        { juce::Label::textColourId,                                   none,        0xffd3d3d3 },
        { juce::CaretComponent::caretColourId,                         none,        0xffd3d3d3 },
        { juce::Slider::textBoxBackgroundColourId,                     none,        0x00000000 },
        { juce::Slider::textBoxOutlineColourId,                        none,        0x00000000 },
        { juce::ToggleButton::textColourId,                            none,        0xff000000 },
        { knobRing,                                                    none,        0xff333333 },
        { track,                                                       none,        0xff1a1a1a },
        { ledOff,                                                      none,        0xff121212 },
        { valueFill,                                                   none,        0xff94b3d4 },
        { valueFillFrozen,                                             none,        0xff0000ff },
        { juce::PopupMenu::backgroundColourId,                         none,        0xff191919 },
    };
    // clang-format on

    for (const auto& row : rows)
        if (const auto& argb = style == Style::base ? row.base : row.flat)
            lookAndFeel.setColour (row.id, juce::Colour (*argb));
}

} // namespace mirvak
