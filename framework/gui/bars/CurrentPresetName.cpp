/*
 * Turns the preset manager's news into the text and flags the header shows. Loads and deletions
 * rewrite the strings and the path hash directly, while a modified report just leaves two atomics
 * that applyReportedMark() collects later.
 */
#include "CurrentPresetName.h"

#include "../../state/PresetFileManager.h"

namespace mirvak
{

CurrentPresetName::CurrentPresetName (const PresetFileManager* managerToUse) : presetManager (managerToUse)
{
    showNoPreset();
}

void CurrentPresetName::showNoPreset()
{
    file.clear();
    name = TRANS ("Presets") + "...";
    modifiedMarkShown = false;
    updatable = false;
    // The hash of an empty path, so a late report about the former preset's file no longer
    // matches.
    currentHash.store (pathHash ({}));
    refreshDisplayedName();
}

void CurrentPresetName::refreshDisplayedName()
{
    displayedName = name + (modifiedMarkShown ? modifiedMark : "");
}

void CurrentPresetName::presetLoaded (const juce::File& loadedFile, const juce::String& loadedName)
{
    if (loadedFile == juce::File())
    {
        showNoPreset();
    }
    else
    {
        file = loadedFile.getFullPathName();
        name = loadedName;
        modifiedMarkShown = false;
        updatable = ! isInReadOnlyBank (loadedFile);
        currentHash.store (pathHash (loadedFile));
        refreshDisplayedName();
    }

    // The manager tells this preset's mark next.
    reportPending.store (false);
}

bool CurrentPresetName::presetDeleted (const juce::File& deletedFile)
{
    if (deletedFile.getFullPathName() != file)
        return false;

    showNoPreset();
    reportPending.store (false);
    return true;
}

void CurrentPresetName::reportModified (const juce::File& reportedFile, bool isModified)
{
    // Atomics only: this may run on the audio thread or a host's thread.
    if (pathHash (reportedFile) != currentHash.load())
        return;

    // The value goes in before the flag, so whoever sees the flag finds the value that belongs to
    // it.
    reportedModified.store (isModified);
    reportPending.store (true);
}

bool CurrentPresetName::applyReportedMark()
{
    if (! reportPending.exchange (false))
        return false;

    // A report for an empty path matches the hash of "no preset"; the check on the file keeps the
    // mark off "Presets...".
    modifiedMarkShown = reportedModified.load() && file.isNotEmpty();
    refreshDisplayedName();
    return true;
}

bool CurrentPresetName::isInReadOnlyBank (const juce::File& f) const
{
    // Without a manager every file counts as read-only, so saving over one is not offered.
    return presetManager == nullptr || presetManager->isInReadOnlyBank (f);
}

bool CurrentPresetName::isUpdatable (const juce::File& f) const
{
    return f != juce::File() && f.existsAsFile() && ! isInReadOnlyBank (f);
}

juce::int64 CurrentPresetName::pathHash (const juce::File& f) noexcept
{
    return f.getFullPathName().hashCode64();
}

} // namespace mirvak
