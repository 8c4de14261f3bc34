/*
 * Turns preset folders into popup menu items, walking each folder tree depth first. Both public
 * methods end in listFolder, which recurses into sub-folders with a fresh sub-menu but the same
 * files array. That shared array ties the levels and banks together: its length numbers the next
 * item, so a caller passes one array through successive calls and must not reorder it while the
 * menu's ids are in use.
 */
#include "PresetsMenuListing.h"

#include "../../base/PlatformFolders.h"
#include "../../state/PresetFileManager.h"

#include <algorithm>
#include <filesystem>

namespace mirvak
{

namespace
{
    void listFolder (const PresetFileManager& manager, juce::PopupMenu& menu, const juce::File& folder,
                     juce::StringArray& files, const std::function<int (int)>& itemIdFor, juce::StringArray& openFolders)
    {
        // openFolders holds the real paths of the folders being listed above this one.
        const auto realPath = juce::String::fromUTF8 (PlatformFolders::realPathOf (folder).c_str());

        // The starting folder is level 1, so 16 levels are listed and a 17th returns at once. An
        // empty real path is never matched, or two unrelated folders without one would count as
        // the same.
        if (openFolders.size() >= PresetsMenuListing::maxDepth || (realPath.isNotEmpty() && openFolders.contains (realPath)))
            return;

        // Added even when empty, because the array's size is also the depth.
        openFolders.add (realPath);

        // In name order, as people look for them (the file system's own order is arbitrary).
        juce::Array<juce::File> entries;

        for (const auto& entry : juce::RangedDirectoryIterator (
                 folder, false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
            entries.add (entry.getFile());

        // Natural comparison puts "Lead 2" before "Lead 10".
        std::sort (entries.begin(), entries.end(),
                   [] (const juce::File& a, const juce::File& b)
                   { return a.getFileName().compareNatural (b.getFileName()) < 0; });

        for (const auto& entry : entries)
        {
            if (entry.isDirectory())
            {
                if (! manager.folderHasPresets (entry))
                    continue;

                juce::PopupMenu subMenu;
                listFolder (manager, subMenu, entry, files, itemIdFor, openFolders);

                // The whole name: a bank called "Vol. 2" is not "Vol".
                if (subMenu.containsAnyActiveItems())
                    menu.addSubMenu (entry.getFileName(), subMenu);
            }
            else if (entry.hasFileExtension (manager.getExtension()))
            {
                // The id is taken before the path is appended: with 5 files listed, the item gets
                // itemIdFor (5) and its path lands at files[5].
                menu.addItem (itemIdFor (files.size()), entry.getFileNameWithoutExtension());
                files.add (entry.getFullPathName());
            }
        }

        // Only ancestors stay in the array, so two sibling links to one folder are both listed.
        openFolders.remove (openFolders.size() - 1);
    }
}

void PresetsMenuListing::addFolder (const PresetFileManager& manager, juce::PopupMenu& menu, const juce::File& folder,
                                    juce::StringArray& files, const std::function<int (int)>& itemIdFor)
{
    juce::StringArray openFolders;
    listFolder (manager, menu, folder, files, itemIdFor, openFolders);
}

void PresetsMenuListing::addBanks (const PresetFileManager& manager, juce::PopupMenu& menu, juce::StringArray& files,
                                   const std::function<int (int)>& itemIdFor, bool withDesigners)
{
    const auto& userFolders = manager.getUserFolders();

    // The second test keeps getFirst from returning an empty File.
    if (! manager.isUserBankEmpty() && ! userFolders.isEmpty())
    {
        menu.addSectionHeader (TRANS ("USER Presets:"));
        addFolder (manager, menu, userFolders.getFirst(), files, itemIdFor);
    }

    if (manager.folderHasPresets (manager.getFactoryFolder()))
    {
        menu.addSectionHeader (TRANS ("FACTORY Presets:"));
        addFolder (manager, menu, manager.getFactoryFolder(), files, itemIdFor);
    }

    if (withDesigners && manager.folderHasPresets (manager.getDesignersFolder()))
    {
        menu.addSectionHeader (TRANS ("DESIGNERS Presets:"));
        addFolder (manager, menu, manager.getDesignersFolder(), files, itemIdFor);
    }
}

} // namespace mirvak
