/*
 * Keeps one user's settings as text and XML values in a store that several GlobalSettings objects
 * can share. Plain values go straight through to that store. A structured value is fetched as an
 * XML element the caller owns, changed there and written back whole through storeXml(), so an edit
 * counts only after that last step. The default frozen set sits under the key "frozen", while each
 * preset manager has an element stored under its own tag, with one child for the recent list and
 * one for the default preset.
 */
#include "GlobalSettings.h"

#include "../base/NumberText.h"
#include "../base/PlatformFolders.h"

namespace mirvak
{

juce::File GlobalSettings::getDefaultFile (const juce::String& company, const juce::String& product)
{
    return PlatformFolders::getUserDataFolder().getChildFile (company).getChildFile (product).getChildFile (
        product + ".settings");
}

juce::PropertiesFile::Options GlobalSettings::makeOptions (const juce::String& company, const juce::String& product)
{
    juce::PropertiesFile::Options options;
    options.applicationName = product;
    options.filenameSuffix = "settings";
    // Names the same company/product folder that getDefaultFile() builds, so the two must change
    // together.
    options.folderName = company + juce::File::getSeparatorString() + product;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 10;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File GlobalSettings::getBackupFileFor (const juce::File& file)
{
    return SharedSettingsFile::getBackupFileFor (file);
}

GlobalSettings::GlobalSettings (const juce::File& file, const juce::PropertiesFile::Options& options)
    : store (SharedSettingsFile::open (file, options))
{
}

GlobalSettings::~GlobalSettings()
{
    // Other objects may still hold the store, so dropping this reference need not destroy it;
    // pending changes are therefore saved explicitly here.
    store->saveIfNeeded();
}

juce::String GlobalSettings::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    return store->getValue (key, defaultValue);
}

void GlobalSettings::setValue (const juce::String& key, const juce::String& text)
{
    store->setValue (key, text);
}

void GlobalSettings::removeValue (const juce::String& key)
{
    store->removeValue (key);
}

bool GlobalSettings::getBool (const juce::String& key, bool defaultValue) const
{
    // Tested first so that a key stored with any text other than "1" reads as false even when the
    // default is true.
    if (! store->containsKey (key))
        return defaultValue;

    return store->getValue (key, {}) == "1";
}

std::unique_ptr<juce::XmlElement> GlobalSettings::getXmlValue (const juce::String& key) const
{
    return store->getXmlValue (key);
}

// Recurses because deleteAllTextElements() removes only the direct text children of one element.
static void removeTextRecursively (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextRecursively (*child);
}

void GlobalSettings::setXmlValue (const juce::String& key, const juce::XmlElement& element)
{
    // The empty tag means that no single child is named as the changed one, unlike in
    // setChildAttribute().
    storeXml (key, element, {});
}

void GlobalSettings::storeXml (const juce::String& key, const juce::XmlElement& element, const juce::String& changedChildTag)
{
    // Settings elements hold attributes and elements only. Text read from a damaged file is
    // dropped: JUCE 7.0.5 crashes writing single-line XML where an element follows text.
    juce::XmlElement clean (element);
    removeTextRecursively (clean);
    store->setXmlValue (key, clean, changedChildTag);
}

juce::StringPairArray GlobalSettings::readFrozenDefaults (const ParamSet& params) const
{
    // Keys compare without regard to case, so identifiers differing only in case would share one
    // entry.
    juce::StringPairArray states (true);
    auto frozen = getXmlValue ("frozen");

    if (frozen == nullptr)
        return states;

    auto* stored = frozen->getChildByName ("STATES");

    if (stored == nullptr)
        return states;

    // Walks the parameter set, not the stored attributes, so identifiers that are stored but no
    // longer in the set are left out.
    for (int i = 0; i < params.size(); ++i)
    {
        const auto& id = params.getParam (i)->getId();
        states.set (id, NumberText::isTrueFlag (stored->getStringAttribute (id)) ? "1" : "0");
    }

    return states;
}

void GlobalSettings::writeFrozenDefaults (const ParamSet& params)
{
    auto frozen = getXmlValue ("frozen");

    // An existing FROZEN element is reused, which keeps its children other than STATES.
    if (frozen == nullptr || frozen->getTagName() != "FROZEN")
        frozen = std::make_unique<juce::XmlElement> ("FROZEN");

    auto states = std::make_unique<juce::XmlElement> ("STATES");

    // Counts down: three parameters are visited as 2, 1, 0, and an empty set skips the body. The
    // order is harmless because readFrozenDefaults() looks attributes up by name.
    for (int i = params.size(); --i >= 0;)
    {
        auto* p = params.getParam (i);
        states->setAttribute (p->getId(), p->isFrozen() ? "1" : "0");
    }

    // The old set goes first, since getChildByName() returns the first match and would otherwise
    // keep finding it. The element then takes ownership of the new one.
    frozen->deleteAllChildElementsWithTagName ("STATES");
    frozen->addChildElement (states.release());
    setXmlValue ("frozen", *frozen);
}

juce::String GlobalSettings::getChildAttribute (const juce::String& tag, const juce::String& child,
                                                const juce::String& attribute) const
{
    // A missing element, child or attribute gives empty text, so callers cannot tell these cases
    // from a stored empty value.
    if (auto element = getXmlValue (tag))
        if (auto* c = element->getChildByName (child))
            return c->getStringAttribute (attribute);

    return {};
}

void GlobalSettings::setChildAttribute (const juce::String& tag, const juce::String& child,
                                        const juce::String& attribute, const juce::String& value)
{
    auto element = getXmlValue (tag);

    // Whatever else the element holds (the other preset setting) stays.
    if (element == nullptr || element->getTagName() != tag)
        element = std::make_unique<juce::XmlElement> (tag);

    auto* c = element->getChildByName (child);

    if (c == nullptr)
        c = element->createNewChildElement (child);

    // The child belongs to the element, so this edits the copy that is stored below.
    c->setAttribute (attribute, value);

    // Only this child counts as changed: another process's change to the other one stays.
    storeXml (tag, *element, child);
}

juce::String GlobalSettings::getRecentFiles (const juce::String& tag) const
{
    return getChildAttribute (tag, "RECENT", "recentFiles");
}

void GlobalSettings::setRecentFiles (const juce::String& tag, const juce::String& text)
{
    setChildAttribute (tag, "RECENT", "recentFiles", text);
}

juce::String GlobalSettings::getDefaultPreset (const juce::String& tag) const
{
    return getChildAttribute (tag, "DEFAULT", "defaultPreset");
}

void GlobalSettings::setDefaultPreset (const juce::String& tag, const juce::String& path)
{
    // After setRecentFiles ("X", "a") and setDefaultPreset ("X", "b"), the value under "X" holds a
    // RECENT child with "a" and a DEFAULT child with "b".
    setChildAttribute (tag, "DEFAULT", "defaultPreset", path);
}

} // namespace mirvak
