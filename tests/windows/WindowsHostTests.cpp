// The Windows VST3 as a Windows host loads it, through JUCE's VST3 hosting: audio through it, its
// state into a fresh copy, and its editor opened on the desktop and closed while audio runs.
// Run under Wine by scripts/test-windows.sh, which names the plugin in GROLT_VST3_BINARY.

#include "support/MessagePump.h"
#include "support/TestSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
    /** The DLL inside the bundle (Grolt.vst3/Contents/x86_64-win/Grolt.vst3). JUCE 7.0.5's hosting
        maps a bundle folder to its binary on Linux only; on Windows it opens the path it is given
        as a DLL, so a bundle folder finds nothing. */
    juce::String pluginBinary()
    {
        return juce::SystemStats::getEnvironmentVariable ("GROLT_VST3_BINARY", {});
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, pluginBinary());

        if (found.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 256, error);
        EXPECT_TRUE (error.isEmpty()) << error;

        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->setPlayConfigDetails (2, 2, 48000.0, 256);
            instance->prepareToPlay (48000.0, 256);
        }

        return instance;
    }

    juce::AudioProcessorParameter* findParam (juce::AudioPluginInstance& p, const juce::String& name)
    {
        for (auto* param : p.getParameters())
            if (param->getName (100) == name)
                return param;
        return nullptr;
    }

    /** The output's peak over a few blocks of a sine, the message thread's work done between them;
        the last block is left in lastBlock when given. */
    float playSine (juce::AudioPluginInstance& p, int blocks, juce::AudioBuffer<float>* lastBlock = nullptr)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        float peak = 0.0f;

        for (int i = 0; i < blocks; ++i)
        {
            testsignals::fillSine (buffer, 440.0, 48000.0, 0.25f);
            p.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                {
                    const auto v = buffer.getSample (ch, s);
                    EXPECT_TRUE (std::isfinite (v));
                    peak = std::max (peak, std::abs (v));
                }

            messagepump::drain();
        }

        if (lastBlock != nullptr)
            lastBlock->makeCopyOf (buffer);

        return peak;
    }
}

TEST (WindowsVst3, LoadsFromItsBundleAndPlaysAudio)
{
    ASSERT_TRUE (juce::File (pluginBinary()).existsAsFile()) << "GROLT_VST3_BINARY: " << pluginBinary();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Grolt");

    auto* drive = findParam (*plugin, "Drive");
    ASSERT_NE (drive, nullptr);

    // Each run starts the sine at the same phase: the last blocks line up sample by sample.
    juce::AudioBuffer<float> clean, driven;
    EXPECT_GT (playSine (*plugin, 40, &clean), 0.05f); // a 0.25 sine comes through the defaults
    drive->setValueNotifyingHost (1.0f);
    playSine (*plugin, 40, &driven);

    // Full drive bends the waveform.
    float largest = 0.0f;

    for (int s = 0; s < clean.getNumSamples(); ++s)
        largest = std::max (largest, std::abs (driven.getSample (0, s) - clean.getSample (0, s)));

    EXPECT_GT (largest, 0.02f);
}

TEST (WindowsVst3, StateRoundTripsIntoAFreshCopy)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const struct
    {
        const char* name;
        float value;
    } settings[] = { { "Drive", 0.75f }, { "Crush", 0.4f }, { "Filter Type", 1.0f }, { "LFO Waveform", 1.0f } };

    for (const auto& s : settings)
    {
        auto* param = findParam (*plugin, s.name);
        ASSERT_NE (param, nullptr) << s.name;
        param->setValueNotifyingHost (s.value);
    }

    playSine (*plugin, 4);
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto fresh = load();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    messagepump::until ([&] { return std::abs (findParam (*fresh, "Drive")->getValue() - 0.75f) < 1.0e-3f; });

    for (const auto& s : settings)
        EXPECT_NEAR (findParam (*fresh, s.name)->getValue(), findParam (*plugin, s.name)->getValue(), 1.0e-4f) << s.name;
}

TEST (WindowsVst3, EditorOpensOnTheDesktopAndClosesWhileAudioRuns)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setOpaque (true);
        editor->addToDesktop (0); // a host's window holds it without a title bar of its own
        editor->setVisible (true);

        EXPECT_TRUE (messagepump::until ([&] { return editor->isShowing() && editor->getWidth() > 0; }));
        // 750 x 316, or the width the editor's own ratio (2.37) gives that height: a host that
        // checks the size with the plugin, as JUCE's does, gets 749.
        EXPECT_NEAR (editor->getWidth(), 750, 1);
        EXPECT_EQ (editor->getHeight(), 316);
        playSine (*plugin, 8);

        editor.reset();
        playSine (*plugin, 4);
    }
}

