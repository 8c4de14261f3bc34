#include "FactoryBankStates.h"

#include <cstdlib>

namespace
{
    /** A folder of our own in the temporary folder, removed with everything in it. */
    struct PrivateFolder
    {
        PrivateFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("grolt-host-presets-" + juce::Uuid().toString()))
        {
        }

        ~PrivateFolder() { folder.deleteRecursively(); }

        juce::File folder;
    };

    /** Every attribute naming a file of the private bank is made to name it in the installed one. */
    void renamePaths (juce::XmlElement& element, const juce::String& from, const juce::String& to)
    {
        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (element.getAttributeValue (i) == from)
                element.setAttribute (element.getAttributeName (i), to);

        for (auto* child : element.getChildIterator())
            renamePaths (*child, from, to);
    }
}

juce::String FactoryBankStates::Preset::getLabel() const
{
    return bank.isEmpty() ? name : bank.replace ("/", " - ") + " - " + name;
}

juce::Result FactoryBankStates::collect (const ProcessorFactory& createProcessor, const juce::File& sourceBank,
                                         const juce::File& installedBank, std::vector<Preset>& result, Preset& defaults,
                                         const std::function<juce::Result (const mirvak::PluginProcessor&)>& inspect)
{
    if (! sourceBank.isDirectory())
        return juce::Result::fail ("no bank folder at '" + sourceBank.getFullPathName() + "'");

    // The tool collects once and ends: the folders stay pointed at the private tree until then.
    PrivateFolder root;
    for (const auto& [name, child] : { std::pair { "MIRVAK_COMMON_DATA_DIR", "common" }, std::pair { "XDG_CONFIG_HOME", "config" },
                                       std::pair { "XDG_DATA_HOME", "data" } })
        setenv (name, root.folder.getChildFile (child).getFullPathName().toRawUTF8(), 1);

    // The bank becomes the processors' factory bank, so they list it as the browser does.
    auto lister = createProcessor();
    const auto factory = lister->getFactoryPresetFolder();

    if (! factory.getParentDirectory().createDirectory() || ! sourceBank.copyDirectoryTo (factory))
        return juce::Result::fail ("cannot copy the bank into '" + factory.getFullPathName() + "'");

    lister->initialise();

    defaults = Preset();
    defaults.name = "Default";
    lister->getPresetChunk (defaults.state);

    for (auto* parameter : lister->getParameters())
        defaults.values.push_back (parameter->getValue());

    if (inspect)
        if (const auto inspected = inspect (*lister); inspected.failed())
            return inspected;

    auto paths = lister->getPresetManager()->getFactoryPresets();
    paths.sort (true); // the order of the folder walk is the file system's: the output's is fixed

    if (paths.isEmpty())
        return juce::Result::fail ("no preset in '" + sourceBank.getFullPathName() + "'");

    result.clear();

    for (const auto& path : paths)
    {
        const juce::File file (path);
        Preset preset;
        preset.relativePath = file.getRelativePathFrom (factory).replaceCharacter ('\\', '/');
        preset.bank = preset.relativePath.upToLastOccurrenceOf ("/", false, false);
        preset.name = file.getFileNameWithoutExtension();

        // A fresh instance for each, so that no state depends on the presets loaded before it.
        auto processor = createProcessor();
        processor->initialise();

        if (! processor->getPresetManager()->loadPresetFile (file, &processor->getUndoManager()))
            return juce::Result::fail ("cannot load the preset '" + preset.relativePath + "'");

        juce::MemoryBlock chunk;
        processor->getPresetChunk (chunk);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

        if (xml == nullptr)
            return juce::Result::fail ("the state after loading '" + preset.relativePath + "' is not readable");

        renamePaths (*xml, file.getFullPathName(), installedBank.getChildFile (preset.relativePath).getFullPathName());

        // Nothing of the private folder may reach a host's preset.
        if (xml->toString().contains (root.folder.getFullPathName()))
            return juce::Result::fail ("the state of '" + preset.relativePath + "' names a temporary file");

        juce::AudioProcessor::copyXmlToBinary (*xml, preset.state);

        for (auto* parameter : processor->getParameters())
            preset.values.push_back (parameter->getValue());

        result.push_back (std::move (preset));
    }

    return juce::Result::ok();
}

