#include "MidiProgramList.h"

#include "PresetBankScan.h"

#include "../base/XmlInput.h"

#include <set>

namespace mirvak
{

void MidiProgramList::fillOnce (const juce::File& folder, const std::function<bool (const juce::File&)>& isValidPreset)
{
    const juce::ScopedLock sl (lock);

    if (filled)
        return;

    filled = true;

    if (! folder.isDirectory())
        return;

    juce::Array<juce::File> files;

    // Within the bounds of a bank scan: a link to elsewhere on the disk is not followed.
    PresetBankScan::walk (folder, "*.pmpreset", true,
                          [&] (const juce::File& file)
                          {
                              files.add (file);
                              return true;
                          });

    // Program numbers follow the file names, so the order does not depend on the file system.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareNatural (b.getFullPathName()) < 0; });

    // Only presets that read now get a number; each is read again when its program is chosen.
    std::set<juce::String> known;

    for (const auto& file : files)
    {
        const auto path = file.getFullPathName();

        if (known.count (path) == 0 && isValidPreset (file))
        {
            known.insert (path);
            paths.push_back (path);
        }
    }

    count.store ((int) paths.size(), std::memory_order_release);
}

juce::String MidiProgramList::getPath (int index) const
{
    return index >= 0 && index < size() ? paths[(size_t) index] : juce::String();
}

std::unique_ptr<juce::XmlElement> MidiProgramList::readElement (int index) const
{
    const auto path = getPath (index);
    return path.isNotEmpty() ? XmlInput::parseFile (juce::File (path)) : nullptr;
}

} // namespace mirvak
