// Loads the built VST3 and LV2 binaries through JUCE's hosting classes, as a host would, and
// checks what the host sees: the parameters, automation writes, changes the plugin reports
// itself, bypass, and the factory bank in the hosts' preset menus.
//
// With GROLT_TEST_INSTALLED_PREFIX set (to /usr, say), the plugins and VST3 presets under test
// are those a package installed below it, the LV2 one found in the system's LV2 folders.

#include "plugin/GroltProcessor.h"
#include "support/MessagePump.h"
#include "support/RunProcess.h"
#include "support/TempFolder.h"
#include "support/TestSignals.h"
#include "tools/common/SettleHostedEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace
{
    /** Every value the host side hears for a parameter; reports may come on any thread. */
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float v) override
        {
            const std::lock_guard<std::mutex> lock (mutex);
            values.push_back (v);
        }

        void parameterGestureChanged (int, bool) override {}

        std::vector<float> heard()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return values;
        }

        std::mutex mutex;
        std::vector<float> values;
    };

    /** The installed plugins' prefix (GROLT_TEST_INSTALLED_PREFIX), empty for the build's. */
    juce::String installedPrefix()
    {
        return juce::SystemStats::getEnvironmentVariable ("GROLT_TEST_INSTALLED_PREFIX", {});
    }

    juce::String vst3PluginPath()
    {
        const auto prefix = installedPrefix();
        return prefix.isEmpty() ? juce::String (GROLT_VST3_PATH) : prefix + "/lib/vst3/Grolt.vst3";
    }

    juce::File vst3PresetFolder()
    {
        const auto prefix = installedPrefix();
        return prefix.isEmpty() ? juce::File (GROLT_VST3_PRESETS_DIR) : juce::File (prefix + "/share/vst3/presets/Pelmor/Grolt");
    }

    /** Copies the LV2 bundle where JUCE's LV2 hosting looks: $HOME/.lv2 (a temporary HOME). An
        installed plugin is found in the system's folders instead. */
    void installLv2Bundle()
    {
        if (installedPrefix().isNotEmpty())
            return;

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

            format->findAllTypesForFile (found, kind == "LV2" ? juce::String (GROLT_LV2_URI) : vst3PluginPath());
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

    /** Plays blocks as a host does, with the message thread's work done between them. */
    void runBlocks (juce::AudioPluginInstance& p, int count)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int i = 0; i < count; ++i)
        {
            testsignals::fillSine (buffer, 440.0, 48000.0, 0.25f);
            p.processBlock (buffer, midi);
            messagepump::drain();
        }
    }

    /** The plugin's own parameters as the host lists them, without the extras a wrapper adds
        (VST3's bypass, program and MIDI-controller proxies). */
    std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
    {
        std::vector<juce::AudioProcessorParameter*> result;

        for (auto* p : plugin.getParameters())
            if (p != plugin.getBypassParameter() && ! p->getName (100).startsWith ("MIDI CC ") && p->getName (100) != "Program")
                result.push_back (p);

        return result;
    }

    /** The plugin's own "PARAMS" element, read back from the state the host saves: what the
        plugin holds, not the host's cache of it. VST3 wraps the plugin's chunk in base64 inside
        XML; LV2 stores it as a base64 string property in Turtle text. */
    std::unique_ptr<juce::XmlElement> pluginParams (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock chunk;
        plugin.getStateInformation (chunk);
        juce::String base64;

        if (auto outer = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize()))
        {
            if (auto* component = outer->getChildByName ("IComponent"))
                base64 = component->getAllSubText();
        }
        else
        {
            // The one long quoted literal of the Turtle document.
            const auto text = chunk.toString();

            for (int start = text.indexOfChar ('"'); start >= 0; start = text.indexOfChar (start + 1, '"'))
            {
                const int end = text.indexOfChar (start + 1, '"');

                if (end < 0)
                    break;

                if (end - start > base64.length())
                    base64 = text.substring (start + 1, end);

                start = end;
            }
        }

        juce::MemoryBlock inner;

        if (base64.isEmpty() || ! inner.fromBase64Encoding (base64.trim()))
            return nullptr;

        auto root = juce::AudioProcessor::getXmlFromBinary (inner.getData(), (int) inner.getSize());

        if (root == nullptr || root->getChildByName ("PARAMS") == nullptr)
            return nullptr;

        return std::make_unique<juce::XmlElement> (*root->getChildByName ("PARAMS"));
    }

    const char* const expectedNames[] = {
        "Dry",
        "Wet",
        "Bypass Dry Signal",
        "Bypass Wet Signal",
        "Dry Wet Link",
        "Drive",
        "Drive Mod Depth",
        "Crush",
        "Crush Mod Depth",
        "Downsamp",
        "Downsamp Mod Depth",
        "Bypass Filter",
        "Filter Type",
        "Lowpass Freq",
        "Lowpass Res",
        "Hipass Freq",
        "Hipass Res",
        "Filter Freq Mod Depth",
        "Filter Res Mod Depth",
        "LFO Sync Or Free",
        "LFO Free Rate",
        "LFO Synced Period",
        "LFO Waveform",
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

    // Host automation of drive reaches the plugin itself, not only the host's cache.
    drive->setValue (0.5f);
    runBlocks (*plugin, 4);
    auto state = pluginParams (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_NEAR (state->getDoubleAttribute ("drive"), 50.0, 1e-4);

    if (isVst3())
    {
        EXPECT_EQ (drive->getCurrentValueAsText(), "50.00");
    }

    plugin->releaseResources();
}

TEST_P (HostedPlugin, ReportsItsOwnChangesToTheHost)
{
    // An LV2 host owns its control ports: it hears the plugin's own changes from the editor,
    // which writes them to the ports as a host's generic controls would.
    if (! isVst3() && juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display for the LV2 editor";

    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    const auto openEditor = [this] (juce::AudioPluginInstance& instance)
    {
        std::unique_ptr<juce::AudioProcessorEditor> opened;

        if (! isVst3())
        {
            opened.reset (instance.createEditorIfNeeded());

            if (opened != nullptr)
            {
                opened->addToDesktop (0);
                opened->setVisible (true);
            }
        }

        return opened;
    };
    const auto closeEditor = [] (juce::AudioPluginInstance& instance, std::unique_ptr<juce::AudioProcessorEditor>& opened)
    {
        if (opened == nullptr)
            return;

        settleHostedEditor (*opened);
        instance.editorBeingDeleted (opened.get());
        opened.reset();
    };

    auto editor = openEditor (*plugin);
    ASSERT_EQ (editor == nullptr, isVst3());
    auto* dry = findParam (*plugin, "Dry");
    auto* wet = findParam (*plugin, "Wet");
    auto* link = findParam (*plugin, "Dry Wet Link");
    ASSERT_TRUE (dry != nullptr && wet != nullptr && link != nullptr);

    link->setValue (1.0f);
    runBlocks (*plugin, 2);

    const auto normalised = [] (double dB) { return (float) ((dB + 48.0) / 66.0); };

    // An LV2 host hears the plugin only from the output of a block; a VST3 host also between.
    const auto settles = [&] (bool withBlocks, const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return messagepump::until (
            [&]
            {
                if (withBlocks)
                    runBlocks (*plugin, 1);

                return condition();
            },
            timeoutMs);
    };

    // The host moves dry, then wet; with the gains linked each drags the other, and the host must
    // see the plugin's values: once without audio between or after the writes (VST3 only), once
    // with a block between them, once with a block after both.
    struct Case
    {
        const char* name;
        bool blockBetween, blockAfter;
    };
    const Case cases[] = { { "without audio", false, false }, { "a block between", true, true }, { "a block after", false, true } };
    double dB = -12.0;

    for (const auto& c : cases)
    {
        if (! isVst3() && ! c.blockAfter)
            continue;

        SCOPED_TRACE (c.name);
        const auto target = normalised (dB);
        dry->setValue (normalised (dB - 7.0));

        if (c.blockBetween)
            runBlocks (*plugin, 1);

        wet->setValue (target);

        if (c.blockAfter)
            runBlocks (*plugin, 1);

        EXPECT_TRUE (settles (c.blockAfter, [&] { return std::abs (dry->getValue() - target) < 1e-5f; })) << dry->getValue();
        EXPECT_NEAR (wet->getValue(), target, 1e-5f);

        auto state = pluginParams (*plugin);
        ASSERT_NE (state, nullptr);
        EXPECT_NEAR (state->getDoubleAttribute ("dry"), dB, 1e-3);
        EXPECT_NEAR (state->getDoubleAttribute ("wet"), dB, 1e-3);

        // Nothing more comes: the host's own write of wet is never reported back, nor does a
        // report come back as a write.
        Counter laterReports;
        dry->addListener (&laterReports);
        wet->addListener (&laterReports);
        settles (c.blockAfter, [] { return false; }, 300); // a while, blocks running where they may
        dry->removeListener (&laterReports);
        wet->removeListener (&laterReports);
        EXPECT_TRUE (laterReports.heard().empty()) << laterReports.heard().size();
        EXPECT_NEAR (dry->getValue(), target, 1e-5f);

        dB += 3.0;
    }

    // A VST3 host plays the plugin's reports back to it as writes. One still on its way when the
    // host writes the linked partner must not undo that write: here the report of wet (dragged
    // by dry) comes back after the host's next write of dry, in the same block.
    if (isVst3())
    {
        const auto first = normalised (-20.0), second = normalised (-4.0);
        dry->setValue (first);
        ASSERT_TRUE (settles (false, [&] { return std::abs (wet->getValue() - first) < 1e-5f; }));
        dry->setValue (second);
        runBlocks (*plugin, 1);
        ASSERT_TRUE (settles (true, [&] { return std::abs (wet->getValue() - second) < 1e-5f; }));
        auto state = pluginParams (*plugin);
        ASSERT_NE (state, nullptr);
        EXPECT_NEAR (state->getDoubleAttribute ("dry"), -4.0, 1e-3);
        EXPECT_NEAR (state->getDoubleAttribute ("wet"), -4.0, 1e-3);
        EXPECT_NEAR (dry->getValue(), second, 1e-5f);
    }

    // Restored into a fresh instance, the host reads the gains the plugin saved.
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto savedDry = dry->getValue();
    closeEditor (*plugin, editor);
    plugin->releaseResources();

    auto fresh = load (GetParam());
    ASSERT_NE (fresh, nullptr);
    fresh->prepareToPlay (48000.0, 256);
    auto freshEditor = openEditor (*fresh);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());

    // An LV2 host learns restored values from its editor, in a later block.
    const auto restored = [&] { return std::abs (findParam (*fresh, "Dry")->getValue() - savedDry) < 1e-5f; };
    EXPECT_TRUE (isVst3() ? restored() : messagepump::until ([&] { runBlocks (*fresh, 1); return restored(); }, 5000));
    EXPECT_NEAR (findParam (*fresh, "Wet")->getValue(), savedDry, 1e-5f);
    closeEditor (*fresh, freshEditor);
    fresh->releaseResources();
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

    auto params = pluginParams (*fresh);
    ASSERT_NE (params, nullptr);
    EXPECT_NEAR (params->getDoubleAttribute ("drive"), 50.0, 1e-4);
    EXPECT_EQ (params->getIntAttribute ("filterType"), 1);

    fresh->releaseResources();
}

TEST_P (HostedPlugin, EditorOpensAndClosesWhileTheHostAutomates)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no display";

    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (48000.0, 256);
    const auto params = ownParameters (*plugin);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::Random random (11);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            for (int k = 0; k < 4; ++k)
                params[(size_t) random.nextInt ((int) params.size())]->setValue (random.nextFloat());

            testsignals::fillSine (buffer, 440.0, 48000.0, 0.25f);
            plugin->processBlock (buffer, midi);
            juce::Thread::sleep (1);
        }
    });

    for (int i = 0; i < 30; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        messagepump::until ([] { return false; }, 20); // open a while under automation: pacing, nothing waits on it
        editor->setSize (600 + 10 * i, 300);

        settleHostedEditor (*editor);
        plugin->editorBeingDeleted (editor.get());
        editor.reset();
    }

    stop = true;
    audio.join();
    messagepump::drain();
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, ::testing::Values ("VST3", "LV2"));

namespace
{
    /** What Grolt's browser gives for each factory preset, by the label host menus show ("Bank -
        Name"): the "PARAMS" element of a processor that loaded the file through its preset
        manager. */
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> browserValuesOfTheBank()
    {
        const juce::File bank (GROLT_ASSETS_DIR "/presets/factory");
        std::map<juce::String, std::unique_ptr<juce::XmlElement>> values;

        for (const auto& entry : juce::RangedDirectoryIterator (bank, true, "*.pmpreset"))
        {
            GroltProcessor processor (GroltProcessor::SettingsAccess::none);
            processor.initialise();
            EXPECT_TRUE (processor.getPresetManager()->loadPresetFile (entry.getFile(), &processor.getUndoManager()));

            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            auto root = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
            const auto folder = entry.getFile().getParentDirectory();
            const auto name = entry.getFile().getFileNameWithoutExtension();
            const auto label = folder == bank ? name : folder.getRelativePathFrom (bank).replace ("/", " - ") + " - " + name;
            values[label] = std::make_unique<juce::XmlElement> (*root->getChildByName ("PARAMS"));
        }

        return values;
    }

    class FactoryPresets : public ::testing::TestWithParam<const char*>
    {
    };
}

// Each preset of the host's menu (LV2 presets as the LV2 host's programs, VST3 preset files read
// through the VST3 host) is applied in turn to one instance, as a user goes through the menu, and
// must leave every parameter as Grolt's browser sets it: no preset missing, stale or partial. An
// LV2 host lists the plugin's one program, "Default", among them: chosen last, after the bank, it
// must give every parameter its default, as a new instance has them.
TEST_P (FactoryPresets, GiveTheValuesOfTheBrowser)
{
    auto expected = browserValuesOfTheBank();
    ASSERT_GE (expected.size(), 24u); // the bank as the README lists it
    const auto bankSize = expected.size();

    auto plugin = load (GetParam());
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    const bool isVst3 = juce::String (GetParam()) == "VST3";

    // The menu: every preset of the bank once, and for LV2 the plugin's one program besides.
    std::vector<std::pair<juce::String, std::function<bool()>>> menu;

    if (isVst3)
    {
        for (const auto& file : vst3PresetFolder().findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
            menu.emplace_back (file.getFileNameWithoutExtension(), [&plugin, file]
            {
                // What a VST3 host does with a preset file: the SDK's reader hands its
                // component state to the plugin.
                struct Reader : juce::ExtensionsVisitor
                {
                    void visitVST3Client (const VST3Client& client) override { applied = client.setPreset (data); }
                    juce::MemoryBlock data;
                    bool applied = false;
                } reader;

                if (! file.loadFileAsData (reader.data))
                    return false;

                plugin->getExtensions (reader);
                return reader.applied;
            });
    }
    else
    {
        int defaultProgram = -1;

        for (int i = 0; i < plugin->getNumPrograms(); ++i)
        {
            if (plugin->getProgramName (i) == "Default")
                defaultProgram = i;
            else
                menu.emplace_back (plugin->getProgramName (i), [&plugin, i]
                {
                    plugin->setCurrentProgram (i);
                    return true;
                });
        }

        EXPECT_EQ ((size_t) plugin->getNumPrograms(), bankSize + 1);
        ASSERT_GE (defaultProgram, 0) << "no Default among the LV2 presets";
        menu.emplace_back ("Default", [&plugin, defaultProgram]
        {
            plugin->setCurrentProgram (defaultProgram);
            return true;
        });

        GroltProcessor fresh (GroltProcessor::SettingsAccess::none);
        fresh.initialise();
        juce::MemoryBlock chunk;
        fresh.getStateInformation (chunk);
        auto root = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        expected["Default"] = std::make_unique<juce::XmlElement> (*root->getChildByName ("PARAMS"));
    }

    std::set<juce::String> seen;

    for (const auto& [label, apply] : menu)
    {
        SCOPED_TRACE (label);
        ASSERT_EQ (expected.count (label), 1u) << "not a preset of the bank";
        EXPECT_TRUE (seen.insert (label).second) << "listed twice";
        ASSERT_TRUE (apply());
        runBlocks (*plugin, 1);

        const auto params = pluginParams (*plugin);
        ASSERT_NE (params, nullptr);
        const auto& want = *expected.at (label);

        for (int i = 0; i < want.getNumAttributes(); ++i)
        {
            const auto& id = want.getAttributeName (i);
            EXPECT_TRUE (params->hasAttribute (id)) << id;
            EXPECT_NEAR (params->getDoubleAttribute (id), want.getAttributeValue (i).getDoubleValue(), 1e-9) << id;
        }
    }

    EXPECT_EQ (seen.size(), expected.size());
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, FactoryPresets, ::testing::Values ("VST3", "LV2"));

TEST (Validator, LeavesNothingBehind)
{
    // The LV2 run needs a private HOME for the bundle; it must go on every way out.
    TempFolder tmp;
    const auto previous = juce::SystemStats::getEnvironmentVariable ("TMPDIR", {});
    setenv ("TMPDIR", tmp.folder.getFullPathName().toRawUTF8(), 1);

    const auto validator = runprocess::run (juce::StringArray { GROLT_VALIDATE_PATH, "--level", "1", "--lv2-bundle",
                                                                GROLT_LV2_BUNDLE_PATH, GROLT_LV2_URI });
    if (previous.isEmpty())
        unsetenv ("TMPDIR");
    else
        setenv ("TMPDIR", previous.toRawUTF8(), 1);

    ASSERT_TRUE (validator.started);
    EXPECT_EQ (validator.exitCode, 0) << validator.output;
    EXPECT_EQ (tmp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories + juce::File::ignoreHiddenFiles), 0)
        << tmp.folder.findChildFiles (juce::File::findFilesAndDirectories, false).getFirst().getFullPathName();
    EXPECT_TRUE (GROLT_LV2_BUNDLE_PATH[0] != 0 && juce::File (GROLT_LV2_BUNDLE_PATH).isDirectory()); // the bundle itself stays
}
