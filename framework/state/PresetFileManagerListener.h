#pragma once

#include <juce_core/juce_core.h>

namespace mirvak
{

class PresetFileManager;

/** Told about everything a PresetFileManager does: saves, loads, folder and name changes,
    deletions, the recent list, new banks and the modified mark. Every callback has a default. */
class PresetFileManagerListener
{
public:
    virtual ~PresetFileManagerListener() = default;
    virtual void presetSaved (PresetFileManager*, const juce::File& /*file*/, const juce::String& /*name*/) {}
    virtual void presetLoaded (PresetFileManager*, const juce::File& /*file*/, const juce::String& /*name*/) {}
    virtual void factoryFolderChanged (PresetFileManager*, const juce::File& /*folder*/) {}
    virtual void designersFolderChanged (PresetFileManager*, const juce::File& /*folder*/) {}
    virtual void userFoldersChanged (PresetFileManager*, const juce::Array<juce::File>& /*folders*/) {}
    virtual void presetNameChanged (PresetFileManager*, const juce::File& /*oldFile*/, const juce::File& /*newFile*/) {}
    virtual void presetDeleted (PresetFileManager*, const juce::File& /*file*/, const juce::String& /*name*/) {}
    virtual void recentPresetsChanged (PresetFileManager*, const juce::StringArray& /*recent*/) {}
    virtual void bankCreated (PresetFileManager*, const juce::File& /*folder*/) {}
    virtual void presetDirtyChanged (PresetFileManager*, const juce::File& /*file*/, bool /*modified*/) {}
};

} // namespace mirvak
