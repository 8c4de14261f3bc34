#include "PluginWindowsLookAndFeel.h"

#include "MirvakColourIds.h"

#include <utility>

namespace mirvak
{

PluginWindowsLookAndFeel::PluginWindowsLookAndFeel()
{
    using namespace ColourIds;

    // Selections and focus follow the value colour as it stands now; later changes to it do not.
    const auto accent = findColour (valueFill).getARGB();

    // clang-format off
    const std::pair<int, juce::uint32> scheme[] {
        { juce::TextButton::textColourOffId,                          0xff383838 },
        { juce::TextButton::textColourOnId,                           0xff2a2a2a },
        { juce::TextEditor::focusedOutlineColourId,                   accent },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, accent },
        { presetsTableBackground,                                     0xffd3d3d3 },
        { presetsTableSelectedRow,                                    accent },
        { presetsTableHoveredRow,                                     0xffacc4dd },
        { presetInfoBackground,                                       0xffd3d3d3 },
        { juce::PopupMenu::highlightedTextColourId,                   0xff000000 },
        { FilledPathButton::pathOnColourId,                           0xff697f97 },
        { juce::Label::textColourId,                                  0xff000000 },
        { juce::CaretComponent::caretColourId,                        0xff808080 },
        { juce::PopupMenu::backgroundColourId,                        0xffe1e1e1 },
        { juce::TextEditor::outlineColourId,                          0xffb7b7b7 },
        { juce::ListBox::outlineColourId,                             0xffb7b7b7 },
        { juce::TextEditor::backgroundColourId,                       0xffe1e1e1 },
        { juce::ListBox::backgroundColourId,                          0x00ffffff },
        { juce::TreeView::backgroundColourId,                         0xffe1e1e1 },
        { juce::TextEditor::highlightColourId,                        accent },
        { juce::TreeView::selectedItemBackgroundColourId,             accent },
        { juce::PopupMenu::textColourId,                              0xff2a2a2a },
        { juce::PopupMenu::highlightedBackgroundColourId,             accent },
        { juce::ComboBox::arrowColourId,                              0xff000000 },
        { juce::HyperlinkButton::textColourId,                        0xff0000ff },
    };
    // clang-format on

    for (const auto& [id, argb] : scheme)
        setColour (id, juce::Colour (argb));
}

} // namespace mirvak
