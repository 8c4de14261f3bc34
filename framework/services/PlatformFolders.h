#pragma once

#include <juce_core/juce_core.h>

#include <functional>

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

    /** Opens the folder that holds a file (or the folder itself) in the desktop's file manager
        (xdg-open on Linux). The path is one argument of its own to a program started without a
        shell, so quotes, `$( )` or backticks in a bank or preset name stay part of the name.
        Returns whether the opener could be started. */
    static bool showInFileManager (const juce::File& fileOrFolder);

    /** What starts a program from its argument list (the program first); returns whether it
        started. Tests replace it to see the arguments without running anything; an empty
        function puts the default back. Message thread only. */
    using Launcher = std::function<bool (const juce::StringArray& arguments)>;
    static void setLauncher (Launcher launcher);
};

} // namespace mirvak
