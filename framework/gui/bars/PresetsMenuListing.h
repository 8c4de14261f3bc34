#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace mirvak
{

class PresetFileManager;

/** Lists the preset files of a bank folder into a popup menu, as the header's presets menu and
    the footer's MIDI menu show them: files as items in natural name order, and sub-folders that
    hold presets somewhere below as sub-menus under their whole names. Hidden entries are left
    out, and so is a link back to a folder being listed (it would list forever).
*/
class PresetsMenuListing
{
public:
    /** Adds the presets below folder to menu. Each file's item id is itemIdFor (the number of
        files listed before it, in this call and earlier ones), and its full path is appended to
        files, so that an id leads back to its file. */
    static void addFolder (const PresetFileManager& manager, juce::PopupMenu& menu, const juce::File& folder,
                           juce::StringArray& files, const std::function<int (int)>& itemIdFor);

    /** Adds the banks' sections: "USER Presets:" with the first user folder when some user folder
        holds presets, "FACTORY Presets:" and, if asked, "DESIGNERS Presets:" when those banks
        hold presets; each lists its folder as addFolder does. */
    static void addBanks (const PresetFileManager& manager, juce::PopupMenu& menu, juce::StringArray& files,
                          const std::function<int (int)>& itemIdFor, bool withDesigners);

    /** Folders nested deeper than this are left out (a backstop against link loops the real-path
        check cannot see). */
    static constexpr int maxDepth = 16;
};

} // namespace mirvak
