/*
 * Finds the readable presets under a bank folder and remembers them, so a repeated request costs
 * one stamp check per folder instead of a walk. When a stamp differs, the recursive Walker goes
 * through the tree again and its visitor validates each matching file. File results are kept apart
 * from the listings, so a new walk parses only files whose size or time changed. Both maps are
 * touched only under the lock; the static walk keeps its state in a local Walker and needs none.
 */
#include "PresetBankScan.h"

#include "../base/PlatformFolders.h"
#include "../base/XmlInput.h"

#include <filesystem>
#include <set>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace mirvak
{

namespace
{
    // Tests for a path strictly below root, which must not be empty. The separator check keeps
    // "/a/Bank2" out of "/a/Bank"; a root of "/" already ends in one.
    bool isInside (const std::string& path, const std::string& root)
    {
        return path.size() > root.size() && path.compare (0, root.size(), root) == 0 &&
               (root.back() == '/' || path[root.size()] == '/');
    }

    struct Walker
    {
        const juce::String& wildcard;
        bool enterHidden;
        const std::function<bool (const juce::File&)>& visit;
        std::vector<std::pair<juce::File, PresetBankScan::Stamp>>* folders;
        std::string root;
        std::set<std::string> entered;
        int entries = 0;
        bool stopped = false;

        void enter (const juce::File& folder, const std::string& realPath, int depth)
        {
            entered.insert (realPath);

            // Stamped before its entries are read, so a file added during the walk makes the
            // listing out of date rather than going unnoticed.
            if (folders != nullptr)
                folders->emplace_back (folder, PresetBankScan::stampOf (folder));

            for (const auto& entry :
                 juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            {
                // The count runs across all folders and includes entries that match nothing.
                // Testing stopped first lets every outer level of the recursion end too.
                if (stopped || ++entries > PresetBankScan::maxEntries)
                {
                    stopped = true;
                    return;
                }

                const auto file = entry.getFile();

                if (entry.isDirectory())
                {
                    // The starting folder has depth 0, so folders at depth 16 are still read but
                    // theirs are not entered.
                    if (depth >= PresetBankScan::maxDepth || (entry.isHidden() && ! enterHidden))
                        continue;

                    // A real folder inside a real folder is new to the walk; a link may lead
                    // anywhere, so it is resolved and checked.
                    const auto real = file.isSymbolicLink() ? PlatformFolders::realPathOf (file)
                                                            : realPath + "/" + file.getFileName().toStdString();

                    // A real folder already reached through a link is skipped here as well, so its
                    // files are reported once, under the link's path.
                    if (! real.empty() && isInside (real, root) && entered.count (real) == 0)
                        enter (file, real, depth + 1);
                }
                else if (! entry.isHidden() && file.getFileName().matchesWildcard (wildcard, false))
                {
                    if (! visit (file))
                    {
                        stopped = true;
                        return;
                    }
                }
            }
        }
    };
}

PresetBankScan::Stamp PresetBankScan::stampOf (const juce::File& file)
{
#if JUCE_WINDOWS
    // The standard library reads whole seconds there: a preset saved within a second of the
    // last scan would go unseen. The system's own call gives the time in 100 ns steps.
    WIN32_FILE_ATTRIBUTE_DATA data;

    if (! GetFileAttributesExW (file.getFullPathName().toWideCharPointer(), GetFileExInfoStandard, &data))
        return 0;

    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (Stamp) (((juce::uint64) data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime);
#else
    std::error_code error;
    const auto time = std::filesystem::last_write_time (PlatformFolders::toFilesystemPath (file), error);
    return error ? 0 : (Stamp) time.time_since_epoch().count();
#endif
}

void PresetBankScan::walk (const juce::File& folder, const juce::String& wildcard, bool enterHiddenFolders,
                           const std::function<bool (const juce::File&)>& visit,
                           std::vector<std::pair<juce::File, PresetBankScan::Stamp>>* folders)
{
    if (folder == juce::File() || ! folder.isDirectory())
        return;

    Walker walker { wildcard, enterHiddenFolders, visit, folders, PlatformFolders::realPathOf (folder), {}, 0, false };

    if (! walker.root.empty())
        walker.enter (folder, walker.root, 0);
}

bool PresetBankScan::containsAny (const juce::File& folder, const juce::String& wildcard)
{
    bool found = false;
    // The assignment yields true and its negation false, which ends the walk at the first match.
    walk (folder, wildcard, false, [&] (const juce::File&) { return ! (found = true); });
    return found;
}

bool PresetBankScan::isCurrent (const Listing& listing) const
{
    if (listing.stale)
        return false;

    for (const auto& [folder, modified] : listing.folders)
        if (stampOf (folder) != modified)
            return false;

    return true;
}

bool PresetBankScan::isValid (const juce::File& file)
{
    const auto size = file.getSize();
    const auto modified = stampOf (file);
    // A new entry has size -1, which no file has, so it is always parsed. Size and time were taken
    // before parsing: a change made meanwhile shows up on the next walk.
    auto& stamp = stamps[file.getFullPathName()];

    if (stamp.size != size || stamp.modified != modified)
        stamp = { size, modified, XmlInput::parseFile (file) != nullptr };

    return stamp.valid;
}

juce::StringArray PresetBankScan::getPresets (const juce::File& folder, const juce::String& extension)
{
    // Held through the whole walk, so another instance asking for the same bank waits and then
    // gets the finished listing.
    const juce::ScopedLock sl (lock);
    auto& listing = listings[folder.getFullPathName() + "\n" + extension];

    if (! isCurrent (listing))
    {
        juce::StringArray presets;
        std::vector<std::pair<juce::File, PresetBankScan::Stamp>> folders;
        std::set<juce::String> seen;
        ++walks;

        walk (
            folder, "*" + extension, true,
            [&] (const juce::File& file)
            {
                // Unreadable files count as seen too, which keeps their failed result from being
                // parsed again.
                seen.insert (file.getFullPathName());

                if (isValid (file))
                    presets.add (file.getFullPathName());

                return true;
            },
            &folders);

        // What was under the folder and is gone is forgotten, so renames do not pile up.
        const auto prefix = folder.getFullPathName() + "/";

        for (auto it = stamps.lower_bound (prefix); it != stamps.end() && it->first.startsWith (prefix);)
            it = seen.count (it->first) == 0 ? stamps.erase (it) : std::next (it);

        // A folder missing now is watched for its coming back.
        if (folders.empty())
            folders.emplace_back (folder, stampOf (folder));

        presets.sortNatural();
        listing = { std::move (presets), std::move (folders), false };
    }

    return listing.presets;
}

void PresetBankScan::invalidate (const juce::File& folder)
{
    const juce::ScopedLock sl (lock);

    for (auto& [key, listing] : listings)
    {
        const juce::File listed (key.upToFirstOccurrenceOf ("\n", false, false));

        // A walk is recursive, so a listing of a parent folder also holds this folder's files.
        if (listed == folder || listed.isAChildOf (folder) || folder.isAChildOf (listed))
            listing.stale = true;
    }
}

} // namespace mirvak
