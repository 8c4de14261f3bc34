#include "PresetFileManager.h"

#include "../base/PlatformFolders.h"
#include "../base/XmlInput.h"

#include <juce_gui_basics/juce_gui_basics.h> // the system clipboard

namespace mirvak
{

//==============================================================================
PresetFileManager::LoadPresetFileAction::LoadPresetFileAction (PresetFileManager& m, const juce::File& f)
    : manager (m), file (f)
{
    // The snapshot for undo() is taken here, so the action must be created before the new preset
    // touches anything. It includes the current path and modified mark when there is a current
    // preset.
    manager.writeState (state);
}

bool PresetFileManager::LoadPresetFileAction::perform()
{
    // A file that no longer parses (deleted or damaged since it was listed) loads nothing, and an
    // undo step that does nothing is not recorded. A file renamed since is found under its name.
    const auto actual = manager.resolveRenamed (file);
    auto xml = XmlInput::parseFile (actual);
    return xml != nullptr && manager.loadStateFromXml (*xml, actual);
}

bool PresetFileManager::LoadPresetFileAction::undo()
{
    // The empty file keeps the load from making a preset current by itself; the earlier path and
    // mark come from the element writeState() put into the snapshot.
    manager.loadStateFromXml (state, {});
    return true;
}

//==============================================================================
PresetFileManager::PresetFileManager (Owner o, PresetStateManager& first, const juce::File& factory,
                                      const juce::File& designers, const juce::File& user, const juce::String& ext,
                                      GlobalSettings* s)
    : owner (std::move (o)), settings (s), extension (ext.startsWithChar ('.') ? ext : "." + ext)
{
    stateManagers.add (&first);
    factoryFolder = factory;
    designersFolder = designers;
    userFolders.add (user);

    if (settings != nullptr)
    {
        const auto recent = settings->getRecentFiles (firstTag());

        if (recent.isNotEmpty())
            setRecentPresets (recent);

        const auto defaultPreset = settings->getDefaultPreset (firstTag());

        if (defaultPreset.isNotEmpty())
            loadPresetFile (juce::File::createFileWithoutCheckingPath (defaultPreset), nullptr);
    }

    for (auto* m : stateManagers)
        m->addListener (this);
}

PresetFileManager::~PresetFileManager()
{
    stopTimer();

    for (auto* m : stateManagers)
        m->removeListener (this);
}

void PresetFileManager::addListener (PresetFileManagerListener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add (listener);

    // The audio thread's modified marks are announced by a timer, which only runs while someone
    // listens: a session full of instances with closed editors never wakes for them.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr && ! isTimerRunning())
        startTimer (100);

    // The current preset is announced again so that a listener added after the load, such as a
    // newly opened editor, learns its name and mark.
    if (currentPath.isNotEmpty() && juce::File (currentPath).existsAsFile())
    {
        const juce::File current (currentPath);
        notify ([&] (auto& l) { l.presetLoaded (this, current, current.getFileNameWithoutExtension()); });
        notify ([&] (auto& l) { l.presetDirtyChanged (this, current, modified.load()); });
    }
}

//==============================================================================
bool PresetFileManager::isValidPresetFile (const juce::File& file) const
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || file.isHidden())
        return false;

    auto xml = XmlInput::parseFile (file);

    if (xml == nullptr)
        return false;

    // A file that parses and has the preset extension counts as valid even if no manager can use
    // its content; loadStateFromXml() finds that out later. With another extension, at least one
    // manager must recognise the document.
    if (file.hasFileExtension (extension))
        return true;

    for (auto* m : stateManagers)
        if (m->canHandle (*xml))
            return true;

    return false;
}

/** Takes a fresh list only when it differs: callers may be walking the one they were given. */
static const juce::StringArray& keepUnlessChanged (juce::StringArray& kept, juce::StringArray&& fresh)
{
    if (fresh != kept)
        kept = std::move (fresh);

    return kept;
}

const juce::StringArray& PresetFileManager::getFactoryPresets() const
{
    return keepUnlessChanged (factoryPresets, bankScan->getPresets (factoryFolder, extension));
}

const juce::StringArray& PresetFileManager::getDesignersPresets() const
{
    return keepUnlessChanged (designersPresets, bankScan->getPresets (designersFolder, extension));
}

const juce::StringArray& PresetFileManager::getUserPresets() const
{
    juce::StringArray all;

    for (const auto& folder : userFolders)
        all.addArray (bankScan->getPresets (folder, extension));

    return keepUnlessChanged (userPresets, std::move (all));
}

void PresetFileManager::rescan()
{
    for (const auto& folder : { factoryFolder, designersFolder })
        bankScan->invalidate (folder);

    getFactoryPresets();
    notify ([&] (auto& l) { l.factoryFolderChanged (this, factoryFolder); });
    getDesignersPresets();
    notify ([&] (auto& l) { l.designersFolderChanged (this, designersFolder); });
    rescanUser();
    notify ([&] (auto& l) { l.userFoldersChanged (this, userFolders); });
}

void PresetFileManager::rescanUser()
{
    for (const auto& folder : userFolders)
        bankScan->invalidate (folder);

    getUserPresets();
}

bool PresetFileManager::folderHasPresets (const juce::File& folder) const
{
    return PresetBankScan::containsAny (folder, "*" + extension);
}

bool PresetFileManager::isUserBankEmpty() const
{
    for (const auto& folder : userFolders)
        if (folderHasPresets (folder))
            return false;

    return true;
}

//==============================================================================
bool PresetFileManager::loadPresetFile (const juce::File& requested, juce::UndoManager* undoManager)
{
    const auto file = resolveRenamed (requested);

    if (! isValidPresetFile (file))
        return false;

    if (file.getFullPathName() == currentPath && ! modified.load())
        return true;

    if (undoManager != nullptr)
    {
        undoManager->beginNewTransaction();
        return undoManager->perform (new LoadPresetFileAction (*this, file));
    }

    auto xml = XmlInput::parseFile (file);
    return xml != nullptr && loadStateFromXml (*xml, file);
}

bool PresetFileManager::loadStateFromXml (const juce::XmlElement& element, const juce::File& file)
{
    // The current-preset child belongs to host, A/B and undo states, which name the file they
    // were made from. One found in a preset file is not followed: a file naming itself, or two
    // naming each other, would load without end. Nor is one followed inside the load it started.
    const bool isState = file == juce::File() && ! followingLastLoaded;

    if (auto* last = isState ? element.getChildByName (lastLoadedTag()) : nullptr)
    {
        const auto path = last->getStringAttribute ("preset", currentPath);
        bool namedIsCurrent = false;

        if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        {
            const juce::ScopedValueSetter<bool> following (followingLastLoaded, true);
            namedIsCurrent = loadPresetFile (juce::File (path), nullptr);
        }

        const juce::File current (currentPath);
        notify ([&] (auto& l) { l.presetLoaded (this, current, current.getFileNameWithoutExtension()); });

        for (auto* m : stateManagers)
            m->loadFrom (element);

        modified = isStillModified (*last, namedIsCurrent);
        notify ([&] (auto& l) { l.presetDirtyChanged (this, current, modified.load()); });
    }
    else
    {
        bool anyLoaded = false;

        for (auto* m : stateManagers)
            anyLoaded = m->loadFrom (element) || anyLoaded;

        if (! anyLoaded)
            return false;
    }

    description = getDescription (element);
    author = getAuthor (element);

    if (file != juce::File() && isValidPresetFile (file))
    {
        setCurrentPath (file.getFullPathName());
        notify ([&] (auto& l) { l.presetLoaded (this, file, file.getFileNameWithoutExtension()); });
        updateRecent (currentPath, true);
        modified = false;
        notify ([&] (auto& l) { l.presetDirtyChanged (this, file, false); });
    }

    return true;
}

void PresetFileManager::restoreCurrentPreset (const juce::XmlElement& state)
{
    auto* last = state.getChildByName (lastLoadedTag());

    if (last == nullptr)
        return;

    const auto named = last->getStringAttribute ("preset");
    const auto file = juce::File::isAbsolutePath (named) ? resolveRenamed (juce::File (named)) : juce::File();
    const bool found = file != juce::File() && isValidPresetFile (file);

    if (found)
    {
        setCurrentPath (file.getFullPathName());
        updateRecent (currentPath, true);

        if (auto xml = XmlInput::parseFile (file))
        {
            description = getDescription (*xml);
            author = getAuthor (*xml);
        }
    }

    const juce::File current (currentPath);
    modified = isStillModified (*last, found);
    notify ([&] (auto& l) { l.presetLoaded (this, current, current.getFileNameWithoutExtension()); });
    notify ([&] (auto& l) { l.presetDirtyChanged (this, current, modified.load()); });
}

bool PresetFileManager::isStillModified (const juce::XmlElement& lastLoaded, bool namedIsCurrent) const
{
    // A state whose preset cannot be found (deleted, or installed elsewhere) still sets its own
    // values: whatever preset stays current no longer holds them.
    return lastLoaded.getBoolAttribute ("dirty", false) || (! namedIsCurrent && getCurrentPresetPath().isNotEmpty());
}

void PresetFileManager::setCurrentPath (const juce::String& path)
{
    // writeState() reads the path through getCurrentPresetPath() under the same lock, so a host
    // saving from another thread gets a whole string. Reading currentPath without the lock is
    // right only on the thread that changes it.
    const juce::SpinLock::ScopedLockType sl (currentPathLock);
    currentPath = path;
}

juce::String PresetFileManager::getCurrentPresetPath() const
{
    const juce::SpinLock::ScopedLockType sl (currentPathLock);
    return currentPath;
}

void PresetFileManager::writeState (juce::XmlElement& parent)
{
    for (auto* m : stateManagers)
        m->saveInto (parent);

    const auto path = getCurrentPresetPath();

    if (path.isNotEmpty())
    {
        // The element is appended, not replaced, and getChildByName() finds the first one. A
        // parent used twice would therefore bring back the older path, which is why ABStates
        // empties its slot before calling this.
        auto* last = parent.createNewChildElement (lastLoadedTag());
        last->setAttribute ("preset", path);
        last->setAttribute ("dirty", modified.load() ? "1" : "0");
    }
}

bool PresetFileManager::savePresetToFile (const juce::File& file)
{
    auto root = owner.createInfoXml();

    if (author.isNotEmpty())
        root->setAttribute ("author", author);

    if (description.isNotEmpty())
        root->setAttribute ("description", description);

    for (auto* m : stateManagers)
        m->saveInto (*root);

    // Written beside the target and renamed, so a failed write never damages an existing preset.
    // A preset that is a link keeps being one: the file it links to is replaced.
    const auto target = PlatformFolders::followLinks (file);
    target.getParentDirectory().createDirectory();
    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    if (! root->writeTo (temp.getFile()) || ! temp.overwriteTargetFileWithTemporary())
        return false;

    rescanUser();
    notify ([&] (auto& l) { l.presetSaved (this, file, file.getFileNameWithoutExtension()); });
    loadPresetFile (file, nullptr);
    return true;
}

//==============================================================================
void PresetFileManager::stepPreset (int step)
{
    const juce::File current (currentPath);
    const juce::StringArray* list = nullptr;

    if (currentPath.isNotEmpty() && current.isAChildOf (factoryFolder))
        list = &getFactoryPresets();
    else if (currentPath.isNotEmpty() && designersFolder != juce::File() && current.isAChildOf (designersFolder))
        list = &getDesignersPresets();
    else if (! getUserPresets().isEmpty())
        list = &userPresets;

    if (list != nullptr && currentPath.isNotEmpty())
    {
        const int position = list->indexOf (currentPath);

        if (position >= 0)
        {
            const int n = list->size();
            const int index = ((position + step) % n + n) % n;
            loadPresetFile (juce::File ((*list)[index]), &owner.undoManager);
            return;
        }
    }

    // Fallback: the first preset of the chosen bank, or of the first bank that has any.
    juce::String first;

    if (currentPath.isNotEmpty() && list != nullptr && ! list->isEmpty())
        first = (*list)[0];
    else if (currentPath.isEmpty())
        for (auto* bank : { &getFactoryPresets(), &getDesignersPresets(), &getUserPresets() })
            if (! bank->isEmpty())
            {
                first = (*bank)[0];
                break;
            }

    if (first.isNotEmpty())
        loadPresetFile (juce::File (first), &owner.undoManager);
}

bool PresetFileManager::isInReadOnlyBank (const juce::File& file) const
{
    return file.isAChildOf (factoryFolder) || (designersFolder != juce::File() && file.isAChildOf (designersFolder));
}

bool PresetFileManager::renamePreset (const juce::File& file, const juce::String& newName)
{
    if (isInReadOnlyBank (file) || ! file.existsAsFile())
        return false;

    // The name becomes one legal file name in the same folder, never a path elsewhere.
    const auto safeName = PlatformFolders::toSafeFileName (newName);

    if (safeName.isEmpty())
        return false;

    const auto target = file.getSiblingFile (safeName + extension);

    if (target.exists() || ! file.moveFileTo (target))
        return false;

    const auto oldPath = file.getFullPathName();
    renamed[oldPath] = target.getFullPathName();

    rescanUser();

    notify ([&] (auto& l) { l.presetNameChanged (this, file, target); });
    updateRecent (oldPath, false);

    // The current preset moves with its file: what is loaded, the modified mark and the undo
    // history stay as they are (reading the file again would throw unsaved edits away).
    if (oldPath == currentPath)
    {
        setCurrentPath (target.getFullPathName());
        updateRecent (currentPath, true);
        const bool isModifiedNow = modified.load();
        notify ([&] (auto& l) { l.presetLoaded (this, target, target.getFileNameWithoutExtension()); });
        notify ([&] (auto& l) { l.presetDirtyChanged (this, target, isModifiedNow); });
    }

    return true;
}

juce::File PresetFileManager::resolveRenamed (const juce::File& file) const
{
    // Undo steps and saved states name a preset by the path it had then.
    auto path = file.getFullPathName();

    for (int step = 0; step < 64; ++step)
    {
        const auto next = renamed.find (path);

        if (next == renamed.end())
            break;

        path = next->second;
    }

    return path == file.getFullPathName() ? file : juce::File (path);
}

bool PresetFileManager::deletePreset (const juce::File& file)
{
    if (isInReadOnlyBank (file) || ! file.existsAsFile())
        return false;

    if (! PlatformFolders::moveToTrash (file))
        return false;

    const auto path = file.getFullPathName();
    rescanUser();

    if (path == currentPath)
        setCurrentPath ({});

    notify ([&] (auto& l) { l.presetDeleted (this, file, file.getFileNameWithoutExtension()); });
    updateRecent (path, false);
    return true;
}

bool PresetFileManager::createBank (const juce::File& folder)
{
    // createDirectory() succeeds for a folder that already exists; a plain file of that name
    // makes it fail.
    if (folder == juce::File() || ! folder.createDirectory().wasOk() || ! folder.isDirectory())
        return false;

    notify ([&] (auto& l) { l.bankCreated (this, folder); });
    return true;
}

juce::File PresetFileManager::presetFileFor (const juce::File& folder, const juce::String& name) const
{
    const auto safe = PlatformFolders::toSafeFileName (name);
    return safe.isEmpty() ? juce::File() : folder.getChildFile (safe + extension);
}

juce::File PresetFileManager::bankFolderFor (const juce::File& folder, const juce::String& name)
{
    const auto safe = PlatformFolders::toSafeFileName (name);
    // An unusable name gives an empty File, which createBank() refuses.
    return safe.isEmpty() ? juce::File() : folder.getChildFile (safe);
}

void PresetFileManager::setDefaultPreset (const juce::String& path)
{
    if (settings != nullptr)
        settings->setDefaultPreset (firstTag(), path);
}

juce::String PresetFileManager::getDefaultPreset() const
{
    return settings != nullptr ? settings->getDefaultPreset (firstTag()) : juce::String();
}

//==============================================================================
juce::String PresetFileManager::createStateText()
{
    juce::XmlElement root (owner.productName);

    if (author.isNotEmpty())
        root.setAttribute ("author", author);

    if (description.isNotEmpty())
        root.setAttribute ("description", description);

    for (auto* m : stateManagers)
        m->saveInto (root);

    return root.toString();
}

void PresetFileManager::copyStateToClipboard()
{
    const auto text = createStateText();

    if (text.isNotEmpty())
        juce::SystemClipboard::copyTextToClipboard (text);
}

bool PresetFileManager::loadStateFromText (const juce::String& text)
{
    // Clipboard text can be anything; only a reasonable XML document is considered.
    if (text.isEmpty())
        return false;

    auto xml = XmlInput::parseText (text);

    // A pasted state never names a current preset: drop any "LastLoadedPreset" it carries.
    if (xml != nullptr)
        xml->deleteAllChildElementsWithTagName (lastLoadedTag());

    return xml != nullptr && loadStateFromXml (*xml, {});
}

bool PresetFileManager::pasteStateFromClipboard()
{
    return loadStateFromText (juce::SystemClipboard::getTextFromClipboard());
}

//==============================================================================
void PresetFileManager::setAuthor (const juce::String& text)
{
    author = text;
    setModified (true);
}

void PresetFileManager::setDescription (const juce::String& text)
{
    description = text;
    setModified (true);
}

juce::String PresetFileManager::getInfo (const juce::XmlElement& element, const char* attribute) const
{
    auto text = element.getStringAttribute (attribute);

    // Older files keep it on the state element instead of the root.
    if (text.isEmpty())
        if (auto* child = stateManagers.getFirst()->findChild (element))
            text = child->getStringAttribute (attribute);

    return text;
}

juce::String PresetFileManager::getInfo (const juce::File& file, const char* attribute) const
{
    if (! isValidPresetFile (file))
        return {};

    auto xml = XmlInput::parseFile (file);
    return xml != nullptr ? getInfo (*xml, attribute) : juce::String();
}

// clang-format off
juce::String PresetFileManager::getDescription (const juce::XmlElement& element) const { return getInfo (element, "description"); }
juce::String PresetFileManager::getAuthor (const juce::XmlElement& element) const      { return getInfo (element, "author"); }
juce::String PresetFileManager::getDescription (const juce::File& file) const          { return getInfo (file, "description"); }
juce::String PresetFileManager::getAuthor (const juce::File& file) const               { return getInfo (file, "author"); }
// clang-format on

//==============================================================================
void PresetFileManager::presetStateChanged (PresetStateManager*)
{
    // Only the first change after a load or save marks the preset; host automation and MIDI
    // arrive on the audio thread, which must not build files or call listeners.
    if (modified.exchange (true))
        return;

    // On the message thread listeners hear at once. Elsewhere only a flag is set, which
    // timerCallback() picks up at its next 100 ms tick; with no listeners the timer is stopped and
    // the flag waits until one is added.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sendDirtyChanged();
    else
        dirtyNoticePending.store (true);
}

void PresetFileManager::removeListener (PresetFileManagerListener* listener)
{
    listeners.remove (listener);

    if (listeners.isEmpty())
        stopTimer();
}

void PresetFileManager::timerCallback()
{
    // Testing and clearing in one step means a flag set just afterwards is kept for the next tick
    // instead of being lost.
    if (dirtyNoticePending.exchange (false))
        sendDirtyChanged();
}

void PresetFileManager::sendDirtyChanged()
{
    const juce::File current (currentPath);
    // The mark is read when the notice goes out, not when the change happened: if a load cleared
    // it in between, listeners are told false.
    const bool isModifiedNow = modified.load();
    notify ([&] (auto& l) { l.presetDirtyChanged (this, current, isModifiedNow); });
}

void PresetFileManager::setModified (bool shouldBeModified)
{
    // Unlike presetStateChanged(), this calls the listeners every time, changed or not, and on the
    // calling thread, so it must not be used from the audio thread.
    modified = shouldBeModified;
    sendDirtyChanged();
}

void PresetFileManager::setRecentPresets (const juce::String& lines)
{
    auto list = juce::StringArray::fromLines (lines);
    list.removeEmptyStrings();

    // The newest path comes first, so the list is cut from its end.
    while (list.size() > maxRecentPresets)
        list.remove (list.size() - 1);

    recentPresets = list;
    writeRecent();
}

void PresetFileManager::updateRecent (const juce::String& path, bool add)
{
    // The list is the user's, shared by every instance: start from what the settings hold now,
    // so loads made meanwhile in other instances stay in it.
    if (settings != nullptr)
    {
        recentPresets = juce::StringArray::fromLines (settings->getRecentFiles (firstTag()));
        recentPresets.removeEmptyStrings();
    }

    recentPresets.removeString (path);

    if (add)
    {
        recentPresets.insert (0, path);

        while (recentPresets.size() > std::max (1, maxRecentPresets))
            recentPresets.remove (recentPresets.size() - 1);
    }

    writeRecent();
}

void PresetFileManager::writeRecent()
{
    // One path per line is the form setRecentPresets() splits again when the next instance reads
    // the settings.
    if (settings != nullptr)
        settings->setRecentFiles (firstTag(), recentPresets.joinIntoString ("\n"));

    notify ([&] (auto& l) { l.recentPresetsChanged (this, recentPresets); });
}

} // namespace mirvak
