#include "PlatformFolders.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace mirvak
{

namespace
{
    /** An absolute folder named by an environment variable. Read through JUCE, which decodes it
        as the system stores it (UTF-8 on Linux, UTF-16 on Windows), so that a user called "Zoë"
        gets her own folder and not one named after the bytes of her name. */
    juce::File fromEnvironment (const char* name)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (name, {});

        if (value.isNotEmpty() && juce::File::isAbsolutePath (value))
            return juce::File (value);

        return {};
    }

    /** Starts the program detached from the plugin: its output goes nowhere, and the ones that
        have finished are reaped at the next start (isRunning waits for them), so none lingers
        as a zombie for longer than that. */
    bool startProgram (const juce::StringArray& arguments)
    {
        static std::vector<std::unique_ptr<juce::ChildProcess>> started;

        started.erase (std::remove_if (started.begin(), started.end(), [] (const auto& p) { return ! p->isRunning(); }),
                       started.end());

        auto process = std::make_unique<juce::ChildProcess>();

        if (! process->start (arguments, 0))
            return false;

        started.push_back (std::move (process));
        return true;
    }

    PlatformFolders::Launcher& replacedLauncher()
    {
        static PlatformFolders::Launcher launcher;
        return launcher;
    }
}

juce::File PlatformFolders::getUserDataFolder()
{
#if JUCE_WINDOWS
    // %APPDATA% is the roaming folder the system names for each user; tests point it elsewhere.
    const auto own = fromEnvironment ("APPDATA");
#else
    const auto own = fromEnvironment ("XDG_CONFIG_HOME");
#endif
    return own != juce::File() ? own : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::File PlatformFolders::getCommonDataFolder (const juce::String& productPath)
{
    const juce::Array<juce::File> candidates {
        juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory),
#if JUCE_LINUX || JUCE_BSD
        juce::File ("/usr/local/share"),
        juce::File ("/usr/share"),
#endif
    };

    return chooseCommonDataFolder (fromEnvironment ("MIRVAK_COMMON_DATA_DIR"), candidates, productPath);
}

juce::File PlatformFolders::chooseCommonDataFolder (const juce::File& substitute, const juce::Array<juce::File>& candidates,
                                                    const juce::String& productPath)
{
    if (substitute != juce::File())
        return substitute;

    const auto holdsAFile = [&] (const juce::File& base)
    {
        const auto folder = base.getChildFile (productPath);
        return folder.isDirectory()
               && juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::noCycles)
                      != juce::RangedDirectoryIterator();
    };

    for (const auto& base : candidates)
        if (holdsAFile (base))
            return base;

    return candidates.isEmpty() ? juce::File() : candidates.getFirst();
}

juce::File PlatformFolders::followLinks (const juce::File& file)
{
    auto target = file;

    // A relative link names a file beside the link itself; a loop ends at the limit, where a
    // save replaces the last link reached.
    for (int step = 0; step < 40 && target.isSymbolicLink(); ++step)
        target = target.getLinkedTarget();

    return target;
}

juce::String PlatformFolders::toSafeFileName (const juce::String& name)
{
    auto safe = juce::File::createLegalFileName (name.trim()).trim();

    while (safe.startsWithChar ('.'))
        safe = safe.substring (1).trimStart();

    return safe;
}

void PlatformFolders::setLauncher (Launcher launcher)
{
    replacedLauncher() = std::move (launcher);
}

bool PlatformFolders::showInFileManager (const juce::File& fileOrFolder)
{
    if (fileOrFolder == juce::File())
        return false;

    const auto folder = fileOrFolder.isDirectory() ? fileOrFolder : fileOrFolder.getParentDirectory();

    // Never File::revealToUser: on Linux it hands the path to /bin/sh inside a command line.
#if JUCE_MAC
    const juce::StringArray arguments { "open", folder.getFullPathName() };
#elif JUCE_WINDOWS
    const juce::StringArray arguments { "explorer", folder.getFullPathName() };
#else
    const juce::StringArray arguments { "xdg-open", folder.getFullPathName() };
#endif

    const auto& launcher = replacedLauncher();
    return launcher != nullptr ? launcher (arguments) : startProgram (arguments);
}

bool PlatformFolders::moveToTrash (const juce::File& file)
{
    if (! file.exists())
        return false;

#if JUCE_WINDOWS
    // The shell's recycle bin, which keeps where the file came from; it moves nothing on failure.
    return file.moveToTrash() && ! file.exists();
#else

    auto dataHome = fromEnvironment ("XDG_DATA_HOME");

    if (dataHome == juce::File())
        dataHome = juce::File ("~/.local/share");

    const auto trash = dataHome.getChildFile ("Trash");
    const auto files = trash.getChildFile ("files");
    const auto info = trash.getChildFile ("info");

    if (! files.createDirectory() || ! info.createDirectory())
        return false;

    // A free name in both folders, reserved by creating the information file first.
    auto target = files.getChildFile (file.getFileName());
    auto infoFile = info.getChildFile (file.getFileName() + ".trashinfo");

    for (int n = 2; target.exists() || infoFile.exists(); ++n)
    {
        const auto name = file.getFileNameWithoutExtension() + "." + juce::String (n) + file.getFileExtension();
        target = files.getChildFile (name);
        infoFile = info.getChildFile (name + ".trashinfo");
    }

    const auto now = juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S");
    // The path is percent-encoded, keeping separators and unreserved characters.
    juce::String escaped;
    const auto utf8 = file.getFullPathName().toStdString();

    for (char byte : utf8)
    {
        const auto c = static_cast<unsigned char> (byte);

        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) ||
            juce::String ("-._~/").containsChar ((juce::juce_wchar) c))
            escaped += (char) c;
        else
            escaped += "%" + juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }

    const auto text = "[Trash Info]\nPath=" + escaped + "\nDeletionDate=" + now + "\n";

    if (! infoFile.replaceWithText (text))
        return false;

    if (! file.moveFileTo (target))
    {
        infoFile.deleteFile();
        return false;
    }

    return true;
#endif
}

std::filesystem::path PlatformFolders::toFilesystemPath (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}

std::string PlatformFolders::realPathOf (const juce::File& file)
{
    std::error_code error;
    const auto real = std::filesystem::canonical (toFilesystemPath (file), error);
    return error ? std::string() : real.generic_u8string();
}

} // namespace mirvak
