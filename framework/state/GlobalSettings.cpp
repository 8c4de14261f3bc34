#include "GlobalSettings.h"

#include "../services/NumberText.h"
#include "../services/PlatformFolders.h"
#include "../services/XmlInput.h"

#include <cstring>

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

static bool hasElementAfterText (const juce::XmlElement& element)
{
    bool sawText = false;

    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
        {
            sawText = sawText || child->getText().isNotEmpty();
            continue;
        }

        if (sawText || hasElementAfterText (*child))
            return true;
    }

    return false;
}

/** True when every stored value JUCE will take for XML can be parsed safely. JUCE parses each
    value that starts with '<' again (when saving, and when asked for XML), after the file's own
    escapes are decoded: "&lt;a&gt;&amp;#x41" becomes "<a>&#x41", which the file-level check
    cannot see. */
static bool valuesAreSafeToParse (const juce::XmlElement& document)
{
    for (auto* value : document.getChildWithTagNameIterator ("VALUE"))
    {
        const auto text = value->getStringAttribute ("val").trimStart();

        if (text.startsWithChar ('<'))
        {
            const auto* utf8 = text.toRawUTF8();

            if (! XmlInput::isSafeToParse (utf8, std::strlen (utf8)))
                return false;
        }
    }

    return true;
}

/** True when JUCE can read the settings file safely: bytes XmlInput accepts (UTF-8, not too
    large, no processing instruction that hangs the parser, no broken references), not UTF-16 text
    (never written by us, and decoded by JUCE without those checks), a settings document, and no
    stored value JUCE would mishandle later. A missing file is readable: it starts empty. */
static bool isSafeToLoad (const juce::File& file)
{
    if (! file.existsAsFile())
        return true;

    juce::MemoryBlock data;

    if (! XmlInput::loadFile (file, data))
        return false;

    if (data.getSize() == 0)
        return true;

    // JUCE's loader writes each stored element back as single-line XML, which crashes when an
    // element follows text: such a file is not loaded either.
    auto xml = XmlInput::parse (data.getData(), data.getSize());
    return xml != nullptr && xml->hasTagName ("PROPERTIES") && ! hasElementAfterText (*xml) && valuesAreSafeToParse (*xml);
}

juce::File GlobalSettings::getBackupFileFor (const juce::File& file)
{
    // "Grolt.settings.damaged", then "Grolt.settings (2).damaged" and so on: an earlier backup is
    // never replaced.
    return file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling();
}

/** The file the settings live in. A file JUCE cannot read safely is moved aside as a backup, so
    the plugin starts with defaults and the user's file is not lost; when it cannot be moved, the
    settings live in memory only (an empty File), so that file is neither parsed nor overwritten. */
static juce::File fileToUse (const juce::File& file)
{
    if (isSafeToLoad (file))
        return file;

    if (file.moveFileTo (GlobalSettings::getBackupFileFor (file)))
        return file;

    return {};
}

static juce::PropertiesFile::Options optionsFor (const juce::File& file, juce::PropertiesFile::Options options)
{
    options.doNotSave = options.doNotSave || file == juce::File();
    return options;
}

GlobalSettings::GlobalSettings (const juce::File& file, const juce::PropertiesFile::Options& options)
{
    const auto usable = fileToUse (file);
    properties = std::make_unique<juce::PropertiesFile> (usable, optionsFor (usable, options));
}

GlobalSettings::~GlobalSettings()
{
    properties->saveIfNeeded();
}

juce::String GlobalSettings::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    return properties->getValue (key, defaultValue);
}

void GlobalSettings::setValue (const juce::String& key, const juce::String& text)
{
    properties->setValue (key, text);
}

bool GlobalSettings::getBool (const juce::String& key, bool defaultValue) const
{
    if (! properties->containsKey (key))
        return defaultValue;

    return properties->getValue (key) == "1";
}

std::unique_ptr<juce::XmlElement> GlobalSettings::getXmlValue (const juce::String& key) const
{
    return properties->getXmlValue (key);
}

static void removeTextRecursively (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextRecursively (*child);
}

void GlobalSettings::setXmlValue (const juce::String& key, const juce::XmlElement& element)
{
    // Settings elements hold attributes and elements only. Text read from a damaged file is
    // dropped: JUCE 7.0.5 crashes writing single-line XML where an element follows text.
    juce::XmlElement clean (element);
    removeTextRecursively (clean);
    properties->setValue (key, &clean);
}

juce::StringPairArray GlobalSettings::readFrozenDefaults (const ParamSet& params) const
{
    juce::StringPairArray states (true);
    auto frozen = getXmlValue ("frozen");

    if (frozen == nullptr)
        return states;

    auto* stored = frozen->getChildByName ("STATES");

    if (stored == nullptr)
        return states;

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

    if (frozen == nullptr || frozen->getTagName() != "FROZEN")
        frozen = std::make_unique<juce::XmlElement> ("FROZEN");

    auto states = std::make_unique<juce::XmlElement> ("STATES");

    for (int i = params.size(); --i >= 0;)
    {
        auto* p = params.getParam (i);
        states->setAttribute (p->getId(), p->isFrozen() ? "1" : "0");
    }

    frozen->deleteAllChildElementsWithTagName ("STATES");
    frozen->addChildElement (states.release());
    setXmlValue ("frozen", *frozen);
}

juce::String GlobalSettings::getChildAttribute (const juce::String& tag, const juce::String& child,
                                                const juce::String& attribute) const
{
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

    c->setAttribute (attribute, value);
    setXmlValue (tag, *element);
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
    setChildAttribute (tag, "DEFAULT", "defaultPreset", path);
}

} // namespace mirvak
