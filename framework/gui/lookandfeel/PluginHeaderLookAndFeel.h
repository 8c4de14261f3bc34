#pragma once

#include "MirvakFlatLookAndFeel.h"

namespace mirvak
{

/** The flat style of the header and footer bars, whose menus scale their font with the editor's
    height by menuFontFactor. Each editor owns one.
*/
class PluginHeaderLookAndFeel : public MirvakFlatLookAndFeel
{
public:
    PluginHeaderLookAndFeel();

    /** The editor sets 1/30 when it is wider than high, 0.02 otherwise. */
    void setMenuFontFactor (float factor) noexcept { menuFontFactor = factor; }
    float getMenuFontFactor() const noexcept { return menuFontFactor; }

    /** Menu text of max (11, editorHeight × menuFontFactor). */
    juce::Font getPopupMenuFont() override;

private:
    float menuFontFactor = 1.0f / 35.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeaderLookAndFeel)
};

} // namespace mirvak
