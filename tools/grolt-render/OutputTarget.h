#pragma once

#include "RenderOptions.h"

#include <optional>
#include <utility>

/** Which file grolt-render may replace when asked to write a path, and whether it may.

    Only a new name, or a regular file with --force, is ever replaced: renaming a finished file
    over a device, FIFO or socket would put a regular file in its place (as root, even over
    /dev/null), so those and folders are refused whatever --force says. A symbolic link to a
    regular file stands for that file: the new file is written beside the link's target and
    renamed over it, so the link stays where it is (as in a dotfile setup). A link that leads
    nowhere is refused rather than followed into creating a file somewhere else.
*/
class OutputTarget
{
public:
    /** Checks path (relative to the working folder) and sets fileToWrite to the file that the
        finished output is renamed over. */
    static CliResult resolve (const juce::String& path, bool force, juce::File& fileToWrite);

    /** Checks, just before the rename, that fileToWrite is still a regular file or absent:
        nothing else may have taken its place while the output was written. */
    static CliResult checkStillReplaceable (const juce::File& fileToWrite, const juce::String& path);

    /** True when both paths exist and name the same file (through links, or hard links). */
    static bool isSameFile (const juce::File& a, const juce::File& b);

    /** The device and inode of the file a path leads to (through links); none when it does not
        exist. Equal for two paths exactly when isSameFile holds. */
    using FileId = std::pair<juce::uint64, juce::uint64>;
    static std::optional<FileId> identify (const juce::File& file);
};
