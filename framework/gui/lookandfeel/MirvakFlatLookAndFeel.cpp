#include "MirvakFlatLookAndFeel.h"

#include "MirvakColourIds.h"

#include <utility>

namespace mirvak
{

MirvakFlatLookAndFeel::MirvakFlatLookAndFeel()
{
    using namespace ColourIds;
    using FPB = FilledPathButton;

    // clang-format off
    const std::pair<int, juce::uint32> scheme[] {
        { juce::TextButton::buttonColourId,             0x00000000 },
        { juce::TextButton::buttonOnColourId,           0x00000000 },
        { juce::TextButton::textColourOffId,            0xff808080 },
        { juce::TextButton::textColourOnId,             0xffaa8800 },
        { juce::Slider::textBoxTextColourId,            0xff808080 },
        { juce::Slider::textBoxHighlightColourId,       0xff808080 },
        { barMain,                                      0xffff0000 },
        { tooltipDisplayText,                           0xff808080 },
        { juce::PopupMenu::highlightedTextColourId,     0xffff0000 },
        { FPB::backgroundDownColourId,                  0x00000000 },
        { FPB::backgroundNormalColourId,                0x00000000 },
        { FPB::backgroundOverColourId,                  0x00000000 },
        { FPB::pathOnColourId,                          0xffaa8800 },
        { FPB::pathNormalColourId,                      0xff555555 },
        { FPB::pathOverColourId,                        0xff646464 },
        { dropDownListButton,                           0x00000000 },
        { dropDownListText,                             0xff808080 },
        { juce::Label::textColourId,                    0xffd3d3d3 },
        { juce::CaretComponent::caretColourId,          0xffd3d3d3 },
        { juce::Slider::textBoxBackgroundColourId,      0x00000000 },
        { juce::Slider::textBoxOutlineColourId,         0x00000000 },
        { juce::ToggleButton::textColourId,             0xff000000 },
        { knobRing,                                     0xff333333 },
        { track,                                        0xff1a1a1a },
        { ledOff,                                       0xff121212 },
        { valueFill,                                    0xff94b3d4 },
        { valueFillFrozen,                              0xff0000ff },
        { juce::PopupMenu::backgroundColourId,          0xff191919 },
    };
    // clang-format on

    for (const auto& [id, argb] : scheme)
        setColour (id, juce::Colour (argb));
}

} // namespace mirvak
