#include "plugin/GroltProcessor.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    struct FixedPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setTimeSignature (TimeSignature { 3, 4 });
            info.setIsPlaying (true);
            return info;
        }
        double bpm = 150.0;
    };

    bool allFinite (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    }
}

TEST (GroltProcessor, IdentityAndHostFacingFlags)
{
    GroltProcessor p;
    p.initialise();
    EXPECT_EQ (p.getName(), "Grolt");
    EXPECT_EQ (p.getVersionString(), "1.1.0");
    EXPECT_EQ (p.getReleaseYear(), 2016);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.getParamSet().getTagName(), "PARAMS");
}

TEST (GroltProcessor, LongerBlockThanAnnouncedIsProcessed)
{
    GroltProcessor p;
    p.initialise();
    p.setRateAndBufferSizeDetails (48000.0, 512);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getPreparedBlockSize(), 1024);

    juce::AudioBuffer<float> buffer (2, 4096);
    testsignals::fillSine (buffer, 220.0, 48000.0);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    EXPECT_GE (p.getPreparedBlockSize(), 4096);
    EXPECT_TRUE (allFinite (buffer));
}

TEST (GroltProcessor, BypassedBlocksAreBitIdentical)
{
    GroltProcessor p;
    p.initialise();
    p.getParamById ("drive")->setValue (80.0, mirvak::ChangeSource::Host, nullptr);
    p.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256), original;
    testsignals::fillSine (buffer, 1000.0, 44100.0, 0.9f);
    original.makeCopyOf (buffer);
    juce::MidiBuffer midi;
    p.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (testsignals::buffersEqual (buffer, original));
}

TEST (GroltProcessor, PrepareReadsTheHostTempoOnce)
{
    GroltProcessor p;
    p.initialise();
    FixedPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 128);
    EXPECT_EQ (p.getLfoClock().getTempo(), 150.0);
    EXPECT_EQ (p.getLfoClock().getSignatureNumerator(), 3);
    EXPECT_EQ (p.getSampleRate(), 48000.0);

    // While synced, each block follows the host's tempo.
    p.getParamById ("lfoSyncOrFree")->setValue (1.0, mirvak::ChangeSource::Host, nullptr);
    head.bpm = 75.0;
    juce::AudioBuffer<float> buffer (2, 128);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.getLfoClock().getTempo(), 75.0);
    p.setPlayHead (nullptr);
}

TEST (GroltProcessor, MidiIsIgnoredWhileDisabled)
{
    GroltProcessor p;
    p.initialise();
    p.prepareToPlay (48000.0, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    midi.addEvent (juce::MidiMessage::programChange (1, 3), 1);
    const auto before = midi.getNumEvents();

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MemoryBlock stateBefore, stateAfter;
    p.getStateInformation (stateBefore);
    p.processBlock (buffer, midi);
    p.getStateInformation (stateAfter);

    EXPECT_EQ (stateBefore, stateAfter);
    EXPECT_EQ (midi.getNumEvents(), before); // the MIDI buffer is never changed
}
