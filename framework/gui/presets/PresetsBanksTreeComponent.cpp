#include "PresetsBanksTreeComponent.h"
#include "../core/FrameworkLookAndFeelMethods.h"
#include "../../base/PlatformFolders.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace mirvak
{

namespace
{
    // Stopping waits for the time slice under way (a list reads at most one folder's entries in
    // it), so this bound is only reached on a file system that hangs.
    constexpr int threadStopTimeoutMs = 10000;

    // A selection that waits for the scan is checked this often, and counts as shown once it has
    // stayed selected over this many checks with nothing left to scan.
    constexpr int retryIntervalMs = 100;
    constexpr int settledChecksNeeded = 2;

    // A folder the filter refuses never appears: the wait ends after this many tries.
    constexpr int maxIdleAttempts = 10;

    /** The path with every link resolved; empty when it cannot be resolved. */
    juce::String resolve (const juce::File& file)
    {
#if JUCE_WINDOWS
        // Windows has no realpath: the links the folder itself is are followed (junctions to
        // an ancestor are what makes a cycle there).
        const auto target = PlatformFolders::followLinks (file);
        return target.exists() ? target.getFullPathName() : juce::String();
#else
        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (file.getFullPathName().toRawUTF8(), nullptr),
                                                               &std::free);
        return resolved != nullptr ? juce::String (juce::CharPointer_UTF8 (resolved.get())) : juce::String();
#endif
    }
}

//==============================================================================
/** Lists folders only. The tree opens every item, and each open item lists its children through
    this same filter, so refusing a folder that is one of its own apparent ancestors (reached again
    through a link, or through a folder a link leads into) is what keeps a link cycle from growing
    the tree without end. Called on the scanning thread; the real paths it has resolved are kept,
    so each folder costs one resolution however deep it lies. */
class PresetsBanksTreeComponent::FolderFilter : public juce::FileFilter
{
public:
    FolderFilter() : juce::FileFilter ("folders only") {}

    bool isFileSuitable (const juce::File&) const override { return false; }

    bool isDirectorySuitable (const juce::File& folder) const override
    {
        // Hidden folders belong to file managers and version control, not to the user's banks.
        return ! folder.getFileName().startsWithChar ('.') && ! isOneOfItsOwnAncestors (folder);
    }

    /** Links may have changed: every path is resolved again. */
    void forgetRealPaths()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        realPaths.clear();
    }

private:
    bool isOneOfItsOwnAncestors (const juce::File& folder) const
    {
        const auto real = realPathOf (folder);

        if (real.isEmpty())
            return true; // a link that leads nowhere

        for (auto ancestor = folder.getParentDirectory();; ancestor = ancestor.getParentDirectory())
        {
            if (realPathOf (ancestor) == real)
                return true;

            if (ancestor.getParentDirectory() == ancestor)
                return false;
        }
    }

    juce::String realPathOf (const juce::File& file) const
    {
        const auto path = file.getFullPathName();

        {
            const std::lock_guard<std::mutex> lock (mutex);

            if (const auto known = realPaths.find (path); known != realPaths.end())
                return known->second;
        }

        const auto real = resolve (file);
        const std::lock_guard<std::mutex> lock (mutex);
        realPaths[path] = real;
        return real;
    }

    mutable std::mutex mutex;
    mutable std::map<juce::String, juce::String> realPaths;
};

//==============================================================================
PresetsBanksTreeComponent::PresetsBanksTreeComponent (const juce::File& root, int treeStyle)
    : folderFilter (std::make_unique<FolderFilter>())
{
    scanThread.startThread (juce::Thread::Priority::low);
    contents = std::make_unique<juce::DirectoryContentsList> (folderFilter.get(), scanThread);
    tree = std::make_unique<juce::FileTreeComponent> (*contents);

    // Set before any folder is listed: items take the tree's default openness as they are added,
    // and only an item opened then lists its own sub-folders.
    tree->setRootItemVisible (true);
    tree->setDefaultOpenness (true);
    tree->setIndentSize (10);
    tree->setOpenCloseButtonsVisible (true);
    tree->setMultiSelectEnabled (false);
    tree->getProperties().set ("iconFolderStyle", treeStyle);
    tree->addListener (this);
    addAndMakeVisible (*tree);

    setRoot (root);
}

PresetsBanksTreeComponent::~PresetsBanksTreeComponent()
{
    stopRetrying();
    tree->removeListener (this);

    // The thread stops before the lists it fills and the tree they report to are deleted, so no
    // list is in the middle of a slice or posting a change while they go. The filter, used by
    // every list, is a member declared before the thread and goes last.
    scanThread.stopThread (threadStopTimeoutMs);
    tree.reset();
    contents.reset();
}

//==============================================================================
void PresetsBanksTreeComponent::setRoot (const juce::File& folder)
{
    stopRetrying();
    rootFolder = folder;
    folderFilter->forgetRealPaths();

    if (contents->getDirectory() == folder)
        contents->refresh();
    else
        contents->setDirectory (folder, true, false);

    tree->refresh(); // a root item for the new folder
    selectedFolder = juce::File();

    if (folder.isDirectory())
        selectFolder (folder);
}

void PresetsBanksTreeComponent::selectFolder (const juce::File& folder)
{
    if (! folder.isDirectory() || ! isInsideRoot (folder))
        return;

    // The listeners hear at once (a bank tab reloads its list, a save goes into this folder);
    // the tree shows it selected as soon as its branch is scanned.
    setSelectedFolder (folder);
    requestSelection (folder);
}

void PresetsBanksTreeComponent::refresh()
{
    folderFilter->forgetRealPaths();
    contents->refresh();

    if (selectedFolder.isDirectory() && isInsideRoot (selectedFolder))
        requestSelection (selectedFolder);
    else
        selectFolder (rootFolder); // the selected bank has gone
}

bool PresetsBanksTreeComponent::isStillScanning() const
{
    if (contents->isStillLoading())
        return true;

    // Every open item lists its folder through a list of its own on this thread. A list takes the
    // thread's client interface as a private base, so it is recognised by its type and reached by
    // the one cast allowed to pass a private base. Lists are deleted on the message thread only,
    // so the ones found here stay alive while they are asked.
    for (int i = 0; i < scanThread.getNumClients(); ++i)
        if (auto* client = scanThread.getClient (i);
            client != nullptr && typeid (*client) == typeid (juce::DirectoryContentsList))
            if (((const juce::DirectoryContentsList*) client)->isStillLoading())
                return true;

    return false;
}

bool PresetsBanksTreeComponent::isInsideRoot (const juce::File& folder) const
{
    return rootFolder != juce::File() && (folder == rootFolder || folder.isAChildOf (rootFolder));
}

void PresetsBanksTreeComponent::setSelectedFolder (const juce::File& folder)
{
    if (folder == selectedFolder)
        return;

    selectedFolder = folder;
    listeners.call ([this, folder] (Listener* l) { l->bankSelected (this, folder); });
}

//==============================================================================
void PresetsBanksTreeComponent::requestSelection (const juce::File& folder)
{
    wantedFolder = folder;
    settledTicks = 0;
    idleAttempts = 0;
    tree->setSelectedFile (folder);
    selectionRetry.startTimer (retryIntervalMs);
}

void PresetsBanksTreeComponent::retrySelection()
{
    if (! wantedFolder.isDirectory() || ! isInsideRoot (wantedFolder))
    {
        stopRetrying();
        return;
    }

    // JUCE keeps a pending selection while the branch is being listed; the items it selects can
    // still be replaced when a list reports more folders, so only a quiet tree counts.
    if (isStillScanning())
    {
        settledTicks = 0;
        return;
    }

    if (tree->getSelectedFile() == wantedFolder)
    {
        if (++settledTicks >= settledChecksNeeded)
            stopRetrying();

        return;
    }

    settledTicks = 0;

    if (++idleAttempts > maxIdleAttempts)
    {
        stopRetrying();
        return;
    }

    tree->setSelectedFile (wantedFolder);
}

void PresetsBanksTreeComponent::stopRetrying()
{
    selectionRetry.stopTimer();
    wantedFolder = juce::File();
}

//==============================================================================
void PresetsBanksTreeComponent::selectionChanged()
{
    const auto file = tree->getSelectedFile();

    if (! file.isDirectory())
        return;

    if (wantedFolder != juce::File() && file != wantedFolder)
        stopRetrying(); // another folder was chosen meanwhile

    setSelectedFolder (file);
}

void PresetsBanksTreeComponent::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::TextEditor::outlineColourId));
    g.drawRect (getLocalBounds(), 1);

    if (FrameworkLookAndFeelMethods::isHiResFor (*this))
    {
        g.setColour (findColour (juce::TreeView::backgroundColourId));
        g.drawRect (getLocalBounds().toFloat().reduced (0.25f), 0.5f);
    }
}

void PresetsBanksTreeComponent::resized()
{
    tree->setBounds (getLocalBounds().reduced (1));
}

} // namespace mirvak
