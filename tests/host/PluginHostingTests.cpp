// Loads the built VST3 and LV2 binaries through JUCE's hosting classes, as a host would, and
// checks what the host sees: the parameters, automation writes, changes the plugin reports
// itself, and bypass.

#include "support/TempFolder.h"
#include "support/TestSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace juce
{
    // JUCE's own message pump on Linux; modal loops are off in this build.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float v) override { values.push_back (v); }
        void parameterGestureChanged (int, bool) override {}
        std::vector<float> values;
    };

    /** Copies the LV2 bundle where JUCE's LV2 hosting looks: $HOME/.lv2 (a temporary HOME). */
    void installLv2Bundle()
    {
        const juce::File bundle (GROLT_LV2_BUNDLE_PATH);
        const auto target = juce::File ("~/.lv2").getChildFile (bundle.getFileName());

        if (! target.exists())
        {
            target.getParentDirectory().createDirectory();
            ASSERT_TRUE (bundle.copyDirectoryTo (target));
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& kind)
    {
        // JUCE's LV2 hosting reads its folders when the format is created.
        if (kind == "LV2")
            installLv2Bundle();

        juce::AudioPluginFormatManager formats;
        formats.addDefaultFormats();
        juce::OwnedArray<juce::PluginDescription> found;

        for (auto* format : formats.getFormats())
        {
            if (format->getName() != kind)
                continue;

            format->findAllTypesForFile (found, kind == "LV2" ? GROLT_LV2_URI : GROLT_VST3_PATH);
        }

        if (found.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = formats.createPluginInstance (*found[0], 48000.0, 256, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::AudioProcessorParameter* findParam (juce::AudioPluginInstance& p, const juce::String& name)
    {
        for (auto* param : p.getParameters())
            if (param->getName (100) == name)
                return param;
        return nullptr;
    }

    void runBlocks (juce::AudioPluginInstance& p, int count)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int i = 0; i < count; ++i)
        {
            testsignals::fillSine (buffer, 440.0, 48000.0, 0.25f);
            p.processBlock (buffer, midi);
            pumpMessages (20);
        }
    }

    /** The plugin's own parameters as the host lists them, without the extras a wrapper adds
        (VST3's bypass, program and MIDI-controller proxies). */
    std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
    {
        std::vector<juce::AudioProcessorParameter*> result;

        for (auto* p : plugin.getParameters())
            if (p != plugin.getBypassParameter() && ! p->getName (100).startsWith ("MIDI CC ")
                && p->getName (100) != "Program")
                result.push_back (p);

        return result;
    }

    /** The plugin's "PARAMS" element, read back from the state a VST3 host saves. */
    std::unique_ptr<juce::XmlElement> vst3PluginParams (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock chunk;
        plugin.getStateInformation (chunk);
        auto outer = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

        if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
            return nullptr;

        juce::MemoryBlock inner;
        inner.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText());
        auto root = juce::AudioProcessor::getXmlFromBinary (inner.getData(), (int) inner.getSize());

        if (root == nullptr || root->getChildByName ("PARAMS") == nullptr)
            return nullptr;

        return std::make_unique<juce::XmlElement> (*root->getChildByName ("PARAMS"));
    }

    const char* const expectedNames[] = {
        "Dry", "Wet", "Bypass Dry Signal", "Bypass Wet Signal", "Dry Wet Link", "Drive", "Drive Mod Depth",
        "Crush", "Crush Mod Depth", "Downsamp", "Downsamp Mod Depth", "Bypass Filter", "Filter Type",
        "Lowpass Freq", "Lowpass Res", "Hipass Freq", "Hipass Res", "Filter Freq Mod Depth",
        "Filter Res Mod Depth", "LFO Sync Or Free", "LFO Free Rate", "LFO Synced Period", "LFO Waveform",
    };

    class HostedPlugin : public ::testing::TestWithParam<const char*>
    {
    protected:
        bool isVst3() const { return juce::String (GetParam()) == "VST3"; }
    };
}

TEST_P (HostedPlugin, ShowsTheParametersAndTakesAutomation)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr) << "could not load the built " << GetParam() << " plugin";

    EXPECT_EQ (plugin->getName(), "Grolt");
    plugin->prepareToPlay (48000.0, 256);

    const auto params = ownParameters (*plugin);
    ASSERT_EQ (params.size(), 23u);

    juce::StringArray names;
    for (auto* p : params)
        names.add (p->getName (100));

    for (auto* name : expectedNames)
        EXPECT_TRUE (names.contains (name)) << name;

    auto* drive = findParam (*plugin, "Drive");

    if (isVst3())
    {
        // VST3 keeps the host order and asks the plugin for its texts.
        for (int i = 0; i < 23; ++i)
            EXPECT_EQ (names[i], expectedNames[i]);

        EXPECT_EQ (params[13]->getLabel(), "Hz");
        EXPECT_EQ (params[12]->getText (1.0f, 100), "hipass");
        EXPECT_EQ (params[21]->getText (params[21]->getDefaultValue(), 100), "1/4");
        EXPECT_EQ (params[21]->getNumSteps(), 33); // discrete choices keep their step count
        EXPECT_EQ (params[11]->getNumSteps(), 2);
    }

    // Host automation of drive reaches the plugin.
    drive->setValue (0.5f);
    runBlocks (*plugin, 4);
    EXPECT_NEAR (drive->getValue(), 0.5f, 1e-6f);

    if (isVst3())
    {
        EXPECT_EQ (drive->getCurrentValueAsText(), "50.00");
        auto state = vst3PluginParams (*plugin);
        ASSERT_NE (state, nullptr);
        EXPECT_NEAR (state->getDoubleAttribute ("drive"), 50.0, 1e-4);
    }

    plugin->releaseResources();
}

TEST_P (HostedPlugin, ReportsItsOwnChangesToTheHost)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    auto* dry = findParam (*plugin, "Dry");
    auto* wet = findParam (*plugin, "Wet");
    auto* link = findParam (*plugin, "Dry Wet Link");
    ASSERT_TRUE (dry != nullptr && wet != nullptr && link != nullptr);

    link->setValue (1.0f);
    runBlocks (*plugin, 2);

    // With the gains linked the host moves dry and the plugin itself moves wet: that change is
    // the plugin's own and must be reported, once, without moving dry again.
    Counter wetReports;
    wet->addListener (&wetReports);
    const float target = (float) ((3.0 + 48.0) / 66.0); // +3 dB
    dry->setValue (target);
    runBlocks (*plugin, 6);
    wet->removeListener (&wetReports);

    EXPECT_NEAR (dry->getValue(), target, 1e-4f);

    if (isVst3())
    {
        // JUCE's VST3 hosting passes a plugin's output parameter changes to its edit controller
        // only, so the host-side cache cannot show them; the plugin's state shows the result.
        auto state = vst3PluginParams (*plugin);
        ASSERT_NE (state, nullptr);
        EXPECT_NEAR (state->getDoubleAttribute ("dry"), 3.0, 1e-4);
        EXPECT_NEAR (state->getDoubleAttribute ("wet"), 3.0, 1e-4);
    }
    else
    {
        EXPECT_NEAR (wet->getValue(), target, 1e-4f);
        ASSERT_EQ (wetReports.values.size(), 1u);
        EXPECT_NEAR (wetReports.values[0], target, 1e-4f);
    }

    plugin->releaseResources();
}

TEST_P (HostedPlugin, BypassLeavesAudioUntouched)
{
    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    findParam (*plugin, "Drive")->setValue (1.0f);
    runBlocks (*plugin, 2);

    juce::AudioBuffer<float> buffer (2, 256), original (2, 256);
    testsignals::fillSine (original, 440.0, 48000.0, 0.8f);
    juce::MidiBuffer midi;

    // A host bypasses through the wrapper's own switch (VST3's bypass parameter, LV2's "enabled"
    // port), which reaches the plugin with the next block; from then on audio is untouched.
    // JUCE's LV2 hosting only follows that switch when it is set.
    if (auto* bypass = plugin->getBypassParameter())
        bypass->setValue (1.0f);

    for (int i = 0; i < 3; ++i)
    {
        buffer.makeCopyOf (original);
        plugin->processBlockBypassed (buffer, midi);
    }

    EXPECT_TRUE (testsignals::buffersEqual (buffer, original));

    // And the plugin is really working when not bypassed.
    if (auto* bypass = plugin->getBypassParameter())
        bypass->setValue (0.0f);

    for (int i = 0; i < 3; ++i)
    {
        buffer.makeCopyOf (original);
        plugin->processBlock (buffer, midi);
    }

    EXPECT_FALSE (testsignals::buffersEqual (buffer, original));
    plugin->releaseResources();
}

TEST_P (HostedPlugin, SavesAndRestoresItsState)
{
    juce::MemoryBlock saved;

    {
        auto plugin = load (GetParam());
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 256);
        findParam (*plugin, "Drive")->setValue (0.5f);
        findParam (*plugin, "Filter Type")->setValue (1.0f);
        runBlocks (*plugin, 2);
        plugin->getStateInformation (saved);
        plugin->releaseResources();
    }

    ASSERT_GT (saved.getSize(), 0u);

    auto fresh = load (GetParam());
    ASSERT_NE (fresh, nullptr);
    fresh->prepareToPlay (48000.0, 256);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    runBlocks (*fresh, 2);

    EXPECT_NEAR (findParam (*fresh, "Drive")->getValue(), 0.5f, 1e-6f);
    EXPECT_NEAR (findParam (*fresh, "Filter Type")->getValue(), 1.0f, 1e-6f);

    if (isVst3())
    {
        auto params = vst3PluginParams (*fresh);
        ASSERT_NE (params, nullptr);
        EXPECT_NEAR (params->getDoubleAttribute ("drive"), 50.0, 1e-4);
        EXPECT_EQ (params->getIntAttribute ("filterType"), 1);
    }

    fresh->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values ("VST3", "LV2"));
