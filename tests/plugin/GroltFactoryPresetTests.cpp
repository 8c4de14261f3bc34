// Every preset shipped in assets/presets loads through the preset manager and sounds sane.

#include "plugin/GroltProcessor.h"
#include "support/IsolatedFolders.h"
#include "support/TestPlayHead.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

TEST (GroltFactoryPresets, EveryPresetLoadsAndRendersWithinBounds)
{
    IsolatedFolders folders;
    const juce::File factory (GROLT_ASSETS_DIR "/presets/factory");
    ASSERT_TRUE (factory.copyDirectoryTo (folders.factoryPresets()));

    GroltProcessor p;
    p.initialise();
    auto& presets = *p.getPresetManager();
    const auto list = presets.getFactoryPresets();
    ASSERT_GE (list.size(), 24);

    juce::StringArray banks;
    for (const auto& path : list)
        banks.addIfNotAlreadyThere (juce::File (path).getParentDirectory().getFileName());
    EXPECT_GE (banks.size(), 3);

    TestPlayHead head; // tempo-synced presets follow a playing transport
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    for (const auto& path : list)
    {
        SCOPED_TRACE (path);
        ASSERT_TRUE (presets.loadPresetFile (juce::File (path), nullptr));
        EXPECT_EQ (presets.getCurrentPresetPath(), path);
        EXPECT_TRUE (presets.getCurrentDescription().isNotEmpty());
        EXPECT_FALSE (presets.isModified());

        double sum = 0.0;
        float peak = 0.0f;
        juce::AudioBuffer<float> buffer (2, 512);

        // Four bars at 120 bpm, the longest LFO cycle of the factory presets: a sweep is heard
        // whole, whatever bar it starts on and whichever preset played before it. A low tone and
        // noise across the band, as music has, so that a high-pass preset has something to pass.
        constexpr int blocks = 750;

        for (int block = 0; block < blocks; ++block)
        {
            juce::Random noise (block);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (
                        ch, i, 0.4f * (float) std::sin (0.02 * (block * 512 + i)) + 0.3f * (noise.nextFloat() - 0.5f));

            p.processBlock (buffer, midi);
            head.advance (512, 48000.0);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                {
                    const float v = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (v));
                    peak = std::max (peak, std::abs (v));
                    sum += v * v;
                }
        }

        const double rms = std::sqrt (sum / (blocks * 512.0 * 2.0));
        EXPECT_GT (rms, 0.01);  // audible
        EXPECT_LT (peak, 4.5f); // the limiter keeps it near 1; nothing explodes
    }

    // Each factory MIDI preset loads into the mapper as exactly the assignment its file holds:
    // every parameter it names on its controller, every other parameter unassigned.
    const juce::File midiFolder (GROLT_ASSETS_DIR "/presets/midi");
    int midiPresets = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (midiFolder, false, "*.pmpreset"))
    {
        const auto name = entry.getFile().getFileName();
        ASSERT_TRUE (p.getMidiPresetManager()->loadPresetFile (entry.getFile(), nullptr)) << name;
        auto xml = juce::parseXML (entry.getFile());
        ASSERT_NE (xml, nullptr) << name;
        auto* mapping = xml->getChildByName ("MIDIMAPPING");
        ASSERT_NE (mapping, nullptr) << name;
        ASSERT_GT (mapping->getNumAttributes(), 0) << name;

        for (int i = 0; i < p.getParamSet().size(); ++i)
        {
            const auto& id = p.getParamSet().getParam (i)->getId();
            EXPECT_EQ (p.getMidiMapper().getControllerFor (id), mapping->getIntAttribute (id, -1)) << name << ": " << id;
        }

        ++midiPresets;
    }
    EXPECT_EQ (midiPresets, 3);
    p.setPlayHead (nullptr);
}
