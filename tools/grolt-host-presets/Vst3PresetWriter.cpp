#include "Vst3PresetWriter.h"

#include <juce_audio_processors/juce_audio_processors.h>

// With this switch on, JUCE's wrapper derives the class id from the VST 2 id instead, and wraps
// the state in a VST 2 bank.
#if JUCE_VST3_CAN_REPLACE_VST2
 #error "the VST3 class id and state below assume JUCE_VST3_CAN_REPLACE_VST2=0"
#endif

juce::String Vst3PresetWriter::componentClassId()
{
    // DECLARE_CLASS_IID (JuceVST3Component, 0xABCDEF01, 0x9182FAEB, JucePlugin_ManufacturerCode,
    // JucePlugin_PluginCode) in juce_VST3_Wrapper.cpp; the SDK writes the four words in order
    // on Linux, each as 8 upper-case hexadecimal digits.
    const juce::uint32 words[] = { 0xABCDEF01u, 0x9182FAEBu, (juce::uint32) JucePlugin_ManufacturerCode,
                                   (juce::uint32) JucePlugin_PluginCode };
    juce::String id;

    for (auto word : words)
        id << juce::String::toHexString ((juce::int64) word).paddedLeft ('0', 8).toUpperCase();

    return id;
}

juce::MemoryBlock Vst3PresetWriter::makePresetFile (const juce::MemoryBlock& componentState)
{
    constexpr juce::int64 headerSize = 4 + 4 + 32 + 8;
    juce::MemoryOutputStream out;

    out.write ("VST3", 4);
    out.writeInt (1); // the format's version
    out.write (componentClassId().toRawUTF8(), 32);
    out.writeInt64 (headerSize + (juce::int64) componentState.getSize()); // where the chunk list starts
    out.write (componentState.getData(), componentState.getSize());

    out.write ("List", 4);
    out.writeInt (1); // one chunk
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 ((juce::int64) componentState.getSize());

    return out.getMemoryBlock();
}

juce::String Vst3PresetWriter::fileNameFor (const FactoryBankStates::Preset& preset)
{
    return juce::File::createLegalFileName (preset.getLabel()) + ".vstpreset";
}

juce::Result Vst3PresetWriter::write (const juce::File& folder, const std::vector<FactoryBankStates::Preset>& presets)
{
    if (! folder.createDirectory())
        return juce::Result::fail ("cannot make '" + folder.getFullPathName() + "'");

    for (const auto& preset : presets)
    {
        const auto target = folder.getChildFile (fileNameFor (preset));
        const auto bytes = makePresetFile (preset.state);
        juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

        if (! temp.getFile().replaceWithData (bytes.getData(), bytes.getSize()) || ! temp.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("cannot write '" + target.getFullPathName() + "'");
    }

    return juce::Result::ok();
}
