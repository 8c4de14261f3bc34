/*
 * Builds the list under a lock, then publishes its length through an atomic count that the getters
 * check before they touch an entry. The getters take no lock, so entries must not change once the
 * count is stored.
 */
#include "MidiProgramList.h"

#include "../services/XmlInput.h"

namespace mirvak
{

void MidiProgramList::fillOnce (const juce::File& folder, const std::function<bool (const juce::File&)>& isValidPreset)
{
    const juce::ScopedLock sl (lock);

    if (filled)
        return;

    // Set before the folder check, so a missing folder uses up the one scan too.
    filled = true;

    if (! folder.isDirectory())
        return;

    juce::Array<juce::File> files;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.pmpreset", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
        files.add (entry.getFile());

    // Program numbers follow the file names, so the order does not depend on the file system.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareNatural (b.getFullPathName()) < 0; });

    for (const auto& file : files)
    {
        if (! isValidPreset (file))
            continue;

        auto element = XmlInput::parseFile (file);

        if (element == nullptr)
            continue;

        const auto path = file.getFullPathName();
        const bool known = std::any_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.path == path; });

        if (! known)
            entries.push_back ({ path, std::move (element) });
    }

    // This release store pairs with the acquire load in size(): a reader that sees 3 also sees
    // three finished entries. Until then every index is out of range.
    count.store ((int) entries.size(), std::memory_order_release);
}

juce::String MidiProgramList::getPath (int index) const
{
    return index >= 0 && index < size() ? entries[(size_t) index].path : juce::String();
}

const juce::XmlElement* MidiProgramList::getElement (int index) const
{
    return index >= 0 && index < size() ? entries[(size_t) index].element.get() : nullptr;
}

} // namespace mirvak
