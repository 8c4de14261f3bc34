/*
 * Decides whether an output path may be written and which file a write should really replace, with
 * one implementation for Windows and one for POSIX systems. resolve runs before any writing: it
 * follows links, refuses what is not a replaceable file and demands force for an existing one.
 * checkStillReplaceable repeats a smaller test on the resolved file just before the rename.
 * isSameFile compares identities instead of paths, so two names for one file are recognised.
 * Nothing is kept between calls.
 */
#include "OutputTarget.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if JUCE_WINDOWS

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Windows has no lstat, devices named by paths or inodes: a link is followed with JUCE, only
// regular files count as replaceable, and a file is known by its volume and file index.
namespace
{
    // Gives refusals one wording, built around the path as the user typed it.
    CliResult refuse (const juce::String& path, const juce::String& reason)
    {
        return CliResult::runtime ("cannot write '" + path + "': " + reason);
    }

    // Follows a chain of links one step at a time; the limit of 40 ends the walk when links point
    // at each other.
    juce::File finalTarget (const juce::File& file)
    {
        auto target = file;

        for (int step = 0; step < 40 && target.isSymbolicLink(); ++step)
            target = target.getLinkedTarget();

        return target;
    }
}

// Sets fileToWrite only on success. For a link it is the file at the end of the chain, so a later
// rename replaces that file and the link stays.
CliResult OutputTarget::resolve (const juce::String& path, bool force, juce::File& fileToWrite)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    const bool isLink = file.isSymbolicLink();

    // A new file needs only an existing parent folder; force plays no part.
    if (! isLink && ! file.exists())
    {
        if (! file.getParentDirectory().isDirectory())
            return refuse (path, "its folder does not exist");

        fileToWrite = file;
        return CliResult::ok();
    }

    const auto target = isLink ? finalTarget (file) : file;

    if (isLink && ! target.exists())
        return refuse (path, "it is a symbolic link to a missing file");

    const juce::String what = isLink ? "it links to " : "it is ";

    if (target.isDirectory())
        return refuse (path, what + "a folder");

    if (! force)
        return CliResult::runtime ("'" + path + "' exists; use --force to overwrite it");

    fileToWrite = target;
    return CliResult::ok();
}

// A missing file passes, since there is then nothing to replace.
CliResult OutputTarget::checkStillReplaceable (const juce::File& fileToWrite, const juce::String& path)
{
    if (fileToWrite.isDirectory() || fileToWrite.isSymbolicLink())
        return refuse (path, "something other than a regular file took its place while it was written");

    return CliResult::ok();
}

bool OutputTarget::isSameFile (const juce::File& a, const juce::File& b)
{
    // Two files that cannot be identified both give an empty value, and those compare equal;
    // has_value keeps them from counting as the same file.
    const auto idA = identify (a);
    return idA.has_value() && idA == identify (b);
}

std::optional<OutputTarget::FileId> OutputTarget::identify (const juce::File& file)
{
    // Opened without any access (the system follows links): the volume and the file's index.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;

    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle (handle, &info) != 0;
    // Closed before the result is examined, so both ways out release the handle.
    CloseHandle (handle);

    if (! known)
        return std::nullopt;

    // The index comes in two 32-bit halves: high 1 and low 5 make 4294967301. The volume is part
    // of the identity because an index is only distinct within its volume.
    return FileId { (juce::uint64) info.dwVolumeSerialNumber,
                    ((juce::uint64) info.nFileIndexHigh << 32) | info.nFileIndexLow };
}

#else

#include <sys/stat.h>

namespace
{
    // Called once folders and regular files are ruled out. The last return fits into the same
    // sentence for any other type.
    const char* describe (mode_t mode) noexcept
    {
        if (S_ISCHR (mode) || S_ISBLK (mode))
            return "a device";

        if (S_ISFIFO (mode))
            return "a FIFO";

        if (S_ISSOCK (mode))
            return "a socket";

        return "something";
    }

    CliResult refuse (const juce::String& path, const juce::String& reason)
    {
        return CliResult::runtime ("cannot write '" + path + "': " + reason);
    }
}

// Sets fileToWrite only on success, to the link's final target where the path is a link, so a
// rename leaves the link in place. Type is tested before force, so forcing cannot replace a folder
// or a device.
CliResult OutputTarget::resolve (const juce::String& path, bool force, juce::File& fileToWrite)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    struct stat info;

    // lstat looks at the link itself, so a link to a missing file does not pass for a free path.
    if (lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        // Only a missing entry means the file can be created; other errors, such as a denied
        // folder, are reported as they are.
        if (errno != ENOENT)
            return refuse (path, std::strerror (errno));

        if (! file.getParentDirectory().isDirectory())
            return refuse (path, "its folder does not exist");

        fileToWrite = file;
        return CliResult::ok();
    }

    auto target = file;
    const bool isLink = S_ISLNK (info.st_mode);

    if (isLink)
    {
        // With a null buffer realpath allocates the result, which is freed below once it is copied
        // into a File.
        char* resolved = realpath (file.getFullPathName().toRawUTF8(), nullptr);

        if (resolved == nullptr)
            return refuse (path, errno == ENOENT ? juce::String ("it is a symbolic link to a missing file")
                                                 : "it is a symbolic link that cannot be followed: " +
                                                       juce::String (std::strerror (errno)));

        target = juce::File (juce::String::fromUTF8 (resolved));
        std::free (resolved);

        // Overwrites the link's own details, so the type tests that follow judge the target.
        if (stat (target.getFullPathName().toRawUTF8(), &info) != 0)
            return refuse (path, std::strerror (errno));
    }

    const juce::String what = isLink ? "it links to " : "it is ";

    if (S_ISDIR (info.st_mode))
        return refuse (path, what + "a folder");

    if (! S_ISREG (info.st_mode))
        return refuse (path, what + describe (info.st_mode) + ", not a regular file; only regular files are replaced");

    if (! force)
        return CliResult::runtime ("'" + path + "' exists; use --force to overwrite it");

    fileToWrite = target;
    return CliResult::ok();
}

CliResult OutputTarget::checkStillReplaceable (const juce::File& fileToWrite, const juce::String& path)
{
    struct stat info;

    // A file that does not exist is fine, as the rename then creates it. lstat does not follow
    // links, so one that has appeared at this path fails the regular file test below.
    if (lstat (fileToWrite.getFullPathName().toRawUTF8(), &info) != 0)
        return errno == ENOENT ? CliResult::ok() : refuse (path, std::strerror (errno));

    if (! S_ISREG (info.st_mode))
        return refuse (path, "something other than a regular file took its place while it was written");

    return CliResult::ok();
}

// An output that does not exist yet has no identity and so never equals the input. The has_value
// test also keeps two missing files from matching through their empty values.
bool OutputTarget::isSameFile (const juce::File& a, const juce::File& b)
{
    const auto idA = identify (a);
    return idA.has_value() && idA == identify (b);
}

std::optional<OutputTarget::FileId> OutputTarget::identify (const juce::File& file)
{
    struct stat info;

    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;

    // Inode numbers repeat across file systems, so the device is needed as well. stat follows
    // links, and hard links share an inode, so both lead to the same pair.
    return FileId { (juce::uint64) info.st_dev, (juce::uint64) info.st_ino };
}

#endif
