#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <functional>
#include <string>

namespace mirvak
{

/** Where per-user and shared data live on this platform.

    The user folder is JUCE's user application data folder (~/.config), or $XDG_CONFIG_HOME when
    set; on Windows it is %APPDATA% (C:\Users\<name>\AppData\Roaming). The common folder, which
    holds the factory banks, is the folder named by $MIRVAK_COMMON_DATA_DIR (tests, special
    installs); otherwise the first of JUCE's common application data folder (/opt, where an install
    from source puts the banks), /usr/local/share and /usr/share (where a distribution package puts
    them) in which the product's own folder holds a file; otherwise JUCE's (/opt). On Windows the
    common folder is C:\ProgramData, where the installer puts the banks.
*/
struct PlatformFolders
{
    static juce::File getUserDataFolder();

    /** The common folder for a product whose data lives in productPath inside it (say
        "Pelmor/Grolt"); the caller appends productPath. */
    static juce::File getCommonDataFolder (const juce::String& productPath);

    /** The choice getCommonDataFolder makes, from the substitute folder (none when it is
        juce::File()) and the candidates in order of preference, the first being the fallback.
        A candidate counts only when its product folder holds a file at any depth: an empty tree
        is what a plugin leaves where it runs with the rights to create its bank folders. */
    static juce::File chooseCommonDataFolder (const juce::File& substitute, const juce::Array<juce::File>& candidates,
                                              const juce::String& productPath);

    /** Moves a file or folder to the user's freedesktop trash (~/.local/share/Trash), writing the
        information file that lets file managers restore it; on Windows, to the recycle bin. On
        failure nothing is moved. */
    static bool moveToTrash (const juce::File& file);

    /** The file a path finally names once symbolic links are followed (the path itself when it
        is no link), whether or not that file exists yet: what a save replaces, so that a link
        (into a dotfiles folder, say) stays a link and the file it names gets the new content.
        A chain is followed up to 40 links, as the system does. */
    static juce::File followLinks (const juce::File& file);

    /** A user-typed name made into one legal file name (no separators, no leading dots), or
        empty when nothing usable remains. */
    static juce::String toSafeFileName (const juce::String& name);

    /** A JUCE path as the standard library's, from UTF-8 on every system: a plain string is read in
        Windows' ANSI code page, where a file below a user called "Zoë" would be lost. */
    static std::filesystem::path toFilesystemPath (const juce::File& file);

    /** The real path (links resolved) in UTF-8 with '/' between its parts on every system, so
        that paths compare as text; empty when the system cannot tell. */
    static std::string realPathOf (const juce::File& file);

    /** Opens the folder that holds a file (or the folder itself) in the desktop's file manager
        (xdg-open on Linux, explorer on Windows). The path is one argument of its own to a program started without a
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
