#pragma once

#include "GlobalSettings.h"
#include "PresetBankScan.h"
#include "PresetFileManagerListener.h"

#include "../base/ListenerArray.h"
#include "../params/PresetStateManager.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <memory>

namespace mirvak
{

/** Preset files for one kind of state (the parameters, or the MIDI mapping): saving and loading
    ".pmpreset" files, the factory, designers and user banks, stepping to the next or previous
    preset, the recent list and the default preset kept in the settings file, renaming, deleting
    (to the trash), new banks, copying and pasting the state as clipboard text, and the modified
    mark. The banks' lists come from the scan the instances of the process share, taken when a
    list is first needed (a new instance reads no bank). Runs on the message thread.
*/
class PresetFileManager : public PresetStateManager::Listener,
                          private juce::Timer
{
public:
    /** Loads a preset file as one undoable step; undo brings back the whole previous state,
        current preset and modified mark included. */
    class LoadPresetFileAction : public juce::UndoableAction
    {
    public:
        LoadPresetFileAction (PresetFileManager& manager, const juce::File& file);
        bool perform() override;
        bool undo() override;

    private:
        PresetFileManager& manager;
        juce::File file;
        juce::XmlElement state { "state" };
    };

    /** What the manager takes from the plugin it works for, handed in by the processor that owns
        it (which lies above this layer). */
    struct Owner
    {
        /** The product's name: the root tag of the state text copied to the clipboard. */
        juce::String productName;

        /** A saved preset's root element: the product's name and identity, without the state. */
        std::function<std::unique_ptr<juce::XmlElement>()> createInfoXml;

        /** Where stepping to the next or previous preset is recorded, to be undone. */
        juce::UndoManager& undoManager;
    };

    PresetFileManager (Owner owner, PresetStateManager& firstStateManager,
                       const juce::File& factoryFolder, const juce::File& designersFolder, const juce::File& userFolder,
                       const juce::String& extension, GlobalSettings* settings);
    ~PresetFileManager() override;

    bool isValidPresetFile (const juce::File& file) const;
    bool loadPresetFile (const juce::File& file, juce::UndoManager* undoManager);
    bool loadStateFromXml (const juce::XmlElement& element, const juce::File& file);

    /** Takes the current preset and its modified mark from a host state whose values were
        already loaded (the state was restored off the message thread): the values stay as they
        are; the preset becomes current, enters the recent list and the listeners hear of it. */
    void restoreCurrentPreset (const juce::XmlElement& state);

    /** Writes the state managers' elements and the current preset; safe on any thread. */
    void writeState (juce::XmlElement& parent);
    bool savePresetToFile (const juce::File& file);

    void loadNextPreset() { stepPreset (1); }
    void loadPreviousPreset() { stepPreset (-1); }

    /** Renames a user preset (a legal file name is made of newName); factory and designers
        presets are refused. The current preset keeps its values and modified mark under the new
        name. */
    bool renamePreset (const juce::File& file, const juce::String& newName);

    /** Where a preset is now when it was renamed since (by this manager); the file itself
        otherwise. Undo steps and states that name the old path find it so. */
    juce::File resolveRenamed (const juce::File& file) const;

    /** Moves a user preset to the trash; factory and designers presets are refused. */
    bool deletePreset (const juce::File& file);

    bool createBank (const juce::File& folder);

    /** The preset file or bank folder for a name a user typed, always directly inside folder:
        the name is made one legal file name (empty File when nothing usable remains). */
    juce::File presetFileFor (const juce::File& folder, const juce::String& name) const;
    static juce::File bankFolderFor (const juce::File& folder, const juce::String& name);
    void setDefaultPreset (const juce::String& path);
    juce::String getDefaultPreset() const;

    void copyStateToClipboard();
    bool pasteStateFromClipboard();

    /** The clipboard text copyStateToClipboard() writes, and what pasting text does. */
    juce::String createStateText();
    bool loadStateFromText (const juce::String& text);

    void setAuthor (const juce::String& text);
    void setDescription (const juce::String& text);

    juce::String getDescription (const juce::XmlElement& element) const;
    juce::String getAuthor (const juce::XmlElement& element) const;
    juce::String getDescription (const juce::File& file) const;
    juce::String getAuthor (const juce::File& file) const;

    /** The current preset's file; safe to call on any thread (a host saving its state). */
    juce::String getCurrentPresetPath() const;
    juce::String getCurrentPresetName() const
    {
        return juce::File (getCurrentPresetPath()).getFileNameWithoutExtension();
    }
    const juce::String& getCurrentDescription() const noexcept { return description; }
    const juce::String& getCurrentAuthor() const noexcept { return author; }
    bool isModified() const noexcept { return modified.load(); }
    const juce::String& getExtension() const noexcept { return extension; }
    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getDesignersFolder() const noexcept { return designersFolder; }
    const juce::Array<juce::File>& getUserFolders() const noexcept { return userFolders; }
    /** The banks' presets, from the shared scan (scanned again first when a folder changed). */
    const juce::StringArray& getFactoryPresets() const;
    const juce::StringArray& getDesignersPresets() const;
    const juce::StringArray& getUserPresets() const;
    const juce::StringArray& getRecentPresets() const noexcept { return recentPresets; }

    bool folderHasPresets (const juce::File& folder) const;
    bool isFactoryBankEmpty() const { return ! folderHasPresets (factoryFolder); }
    bool isDesignersBankEmpty() const { return ! folderHasPresets (designersFolder); }

    /** True for a file inside the factory or the designers bank, which are never written. */
    bool isInReadOnlyBank (const juce::File& file) const;
    bool isUserBankEmpty() const;

    void setRecentPresets (const juce::String& lines);

    /** Scans every bank again (for every instance of the process) and tells the listeners. */
    void rescan();

    void addListener (PresetFileManagerListener* listener);
    void removeListener (PresetFileManagerListener* listener);

    /** Marks the preset modified; called on whatever thread changed the state. Off the message
        thread the listeners hear about it from a message-thread timer shortly after: the audio
        thread never posts messages or allocates for it. */
    void presetStateChanged (PresetStateManager*) override;

    static constexpr int maxRecentPresets = 10;

private:
    void stepPreset (int step);
    juce::String getInfo (const juce::XmlElement& element, const char* attribute) const;
    juce::String getInfo (const juce::File& file, const char* attribute) const;
    void rescanUser();
    void setModified (bool shouldBeModified);
    void setCurrentPath (const juce::String& path);
    bool isStillModified (const juce::XmlElement& lastLoaded, bool namedIsCurrent) const;
    juce::String lastLoadedTag() const { return "LastLoadedPreset" + firstTag(); }
    void updateRecent (const juce::String& path, bool add);
    void writeRecent();
    const juce::String& firstTag() const { return stateManagers.getFirst()->getTagName(); }
    template <typename Fn>
    void notify (Fn&& fn)
    {
        listeners.call ([&] (PresetFileManagerListener* l) { fn (*l); });
    }

    void timerCallback() override;
    void sendDirtyChanged();

    ListenerArray<PresetFileManagerListener> listeners;
    const Owner owner;
    GlobalSettings* settings;
    juce::Array<PresetStateManager*> stateManagers;
    juce::String currentPath, description, author;  // written on the message thread only
    mutable juce::SpinLock currentPathLock;         // taken to write currentPath, and to read it off the message thread
    std::atomic<bool> modified { false };           // set from any thread by parameter changes
    std::atomic<bool> dirtyNoticePending { false }; // the audio thread's mark, announced by the timer
    bool followingLastLoaded = false;               // inside the load a state's current-preset child started
    std::map<juce::String, juce::String> renamed;   // old path → new path of every preset renamed here
    juce::String extension;
    juce::File factoryFolder, designersFolder;
    juce::Array<juce::File> userFolders;
    juce::SharedResourcePointer<PresetBankScan> bankScan;
    mutable juce::StringArray factoryPresets, designersPresets, userPresets; // the last lists taken from it
    juce::StringArray recentPresets;

    JUCE_DECLARE_NON_COPYABLE (PresetFileManager)
};

} // namespace mirvak
