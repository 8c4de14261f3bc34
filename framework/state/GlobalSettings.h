#pragma once

#include "../params/ParamSet.h"
#include "SharedSettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace mirvak
{

/** The per-user settings file shared by every instance of the plugin: interface language,
    update-check switch and times, the default frozen set, and each preset manager's recent list
    and default preset.

    A thin wrapper over the file's shared values (SharedSettingsFile): instances in one process
    see each other's changes at once, and a save, 10 ms after a change and on destruction, writes
    only what changed into the file as it is on disk then, so instances in other processes keep
    theirs. Boolean values are "1" for on and anything else for off.
*/
class GlobalSettings
{
public:
    GlobalSettings (const juce::File& file, const juce::PropertiesFile::Options& options);
    ~GlobalSettings();

    /** ~/.config (or $XDG_CONFIG_HOME) / company / product / product.settings. */
    static juce::File getDefaultFile (const juce::String& company, const juce::String& product);

    /** Where a damaged settings file is kept: beside it, under a name no earlier backup has. */
    static juce::File getBackupFileFor (const juce::File& file);

    /** The options the file is opened with: XML, saved 10 ms after a change. */
    static juce::PropertiesFile::Options makeOptions (const juce::String& company, const juce::String& product);

    juce::String getValue (const juce::String& key, const juce::String& defaultValue = {}) const;
    void setValue (const juce::String& key, const juce::String& text);
    void removeValue (const juce::String& key);

    /** True only when the stored text is exactly "1"; the default applies when the key is missing. */
    bool getBool (const juce::String& key, bool defaultValue) const;

    std::unique_ptr<juce::XmlElement> getXmlValue (const juce::String& key) const;
    void setXmlValue (const juce::String& key, const juce::XmlElement& element);

    juce::String getLanguage() const { return getValue ("language"); }
    void setLanguage (const juce::String& code) { setValue ("language", code); }

    /** The user's default frozen set: identifier → "1" / "0" for every parameter of the set, in
        index order, or an empty array when none was saved. */
    juce::StringPairArray readFrozenDefaults (const ParamSet& params) const;

    /** Saves the current frozen flags of every parameter as the default set. */
    void writeFrozenDefaults (const ParamSet& params);

    /** The recent list and default preset of the preset manager whose state tag is given. */
    juce::String getRecentFiles (const juce::String& tag) const;
    void setRecentFiles (const juce::String& tag, const juce::String& text);
    juce::String getDefaultPreset (const juce::String& tag) const;
    void setDefaultPreset (const juce::String& tag, const juce::String& path);

    /** The file, or an empty one when the settings live in memory only. */
    juce::File getFile() const { return store->getFile(); }
    bool saveIfNeeded() { return store->saveIfNeeded(); }

private:
    juce::String getChildAttribute (const juce::String& tag, const juce::String& child, const juce::String& attribute) const;
    void setChildAttribute (const juce::String& tag, const juce::String& child, const juce::String& attribute,
                            const juce::String& value);
    void storeXml (const juce::String& key, const juce::XmlElement& element, const juce::String& changedChildTag);

    std::shared_ptr<SharedSettingsFile> store;

    JUCE_DECLARE_NON_COPYABLE (GlobalSettings)
};

} // namespace mirvak
