#pragma once

#include <juce_core/juce_core.h>

namespace mirvak
{

/** Where per-user and shared data live on this platform.

    The user folder is JUCE's user application data folder (~/.config), or $XDG_CONFIG_HOME when
    set. The common folder is JUCE's common application data folder (/opt), or the folder named
    by $MIRVAK_COMMON_DATA_DIR, which packagers and tests use to put the factory banks elsewhere.
*/
struct PlatformFolders
{
    static juce::File getUserDataFolder();
    static juce::File getCommonDataFolder();

    /** Moves a file or folder to the user's freedesktop trash (~/.local/share/Trash), writing the
        information file that lets file managers restore it. On failure nothing is moved. */
    static bool moveToTrash (const juce::File& file);

    /** A user-typed name made into one legal file name (no separators, no leading dots), or
        empty when nothing usable remains. */
    static juce::String toSafeFileName (const juce::String& name);
};

} // namespace mirvak
