// The audio thread processes with host automation, MIDI controllers and MIDI learn while the
// message thread loads presets, undoes and redoes, saves and restores state, freezes parameters
// and adds and removes parameter listeners, as an editor opening and closing would, and a host
// worker thread saves and restores the state as autosaves and session loads do. Bounded in time;
// afterwards nothing may be lost or inconsistent, in every build; under ThreadSanitizer it also
// shows any data race on these paths.
//
// GROLT_STRESS_SECONDS sets the duration (default 2).

#include "plugin/GroltProcessor.h"
#include "support/IsolatedFolders.h"
#include "support/MessagePump.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    double stressSeconds()
    {
        const auto text = juce::SystemStats::getEnvironmentVariable ("GROLT_STRESS_SECONDS", "2");
        return juce::jlimit (0.1, 3600.0, text.getDoubleValue());
    }

    /** Stands in for an editor widget: listens to one parameter and counts what it hears. */
    struct Widget : mirvak::Param::Listener
    {
        void paramValueChanged (mirvak::Param*, double, double, int) override
        {
            heard.fetch_add (1, std::memory_order_relaxed);
        }
        std::atomic<int> heard { 0 };
    };
}

TEST (ThreadStress, AudioAndMessageThreadsWorkAtOnce)
{
    IsolatedFolders folders;
    GroltProcessor p;
    p.initialise();

    // A few presets to load, and a state to restore.
    for (int i = 0; i < 4; ++i)
    {
        p.getParamById ("drive")->setValue (20.0 * i, mirvak::ChangeSource::Restore, nullptr);
        p.getParamById ("lfoSyncOrFree")->setValue (i % 2, mirvak::ChangeSource::Restore, nullptr);
        p.getParamById ("filterType")->setValue (i % 2, mirvak::ChangeSource::Restore, nullptr);
        p.getParamById ("dryWetLink")->setValue ((i / 2) % 2, mirvak::ChangeSource::Restore, nullptr);
        p.getPresetManager()->savePresetToFile (folders.userPresets().getChildFile ("P" + juce::String (i) + ".pmpreset"));
    }

    juce::MemoryBlock savedState;
    p.getStateInformation (savedState);

    TestPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 256);
    p.setMidiEnabled (true);

    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    const int numParams = p.getParamSet().size();

    std::thread audio (
        [&]
        {
            juce::Random random (1);
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;

            while (! stop.load())
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);

                // Host automation from the audio thread.
                for (int k = 0; k < 3; ++k)
                    if (auto* host = p.getHostParameter (random.nextInt (numParams)))
                        host->setValue (random.nextFloat());

                midi.clear();
                midi.addEvent (juce::MidiMessage::controllerEvent (1 + random.nextInt (16), random.nextInt (128),
                                                                   random.nextInt (128)),
                               0);
                p.processBlock (buffer, midi);
                head.advance (256, 48000.0);
                blocks.fetch_add (1);
            }
        });

    // A host's worker thread: autosaves all the time, and now and then restores a session.
    std::atomic<long> workerSaves { 0 };
    std::thread worker (
        [&]
        {
            juce::Random random (3);

            while (! stop.load())
            {
                juce::MemoryBlock state;
                p.getStateInformation (state);
                workerSaves.fetch_add (state.getSize() > 0 ? 1 : 0);

                if (random.nextInt (8) == 0)
                    p.setStateInformation (savedState.getData(), (int) savedState.getSize());

                std::this_thread::yield();
            }
        });

    juce::Random random (2);
    const auto presetFiles = p.getPresetManager()->getUserPresets();
    const auto end = juce::Time::getMillisecondCounterHiRes() + stressSeconds() * 1000.0;
    long rounds = 0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        ++rounds;

        messagepump::drain(); // what the worker thread's restores hand over

        switch (random.nextInt (9))
        {
            case 0:
                p.getPresetManager()->loadPresetFile (juce::File (presetFiles[random.nextInt (presetFiles.size())]),
                                                      &p.getUndoManager());
                break;
            case 1: p.getUndoManager().undo(); break;
            case 2: p.getUndoManager().redo(); break;
            case 3:
            {
                juce::MemoryBlock state;
                p.getStateInformation (state);
                break;
            }
            case 4: p.setStateInformation (savedState.getData(), (int) savedState.getSize()); break;
            case 5: p.getParamSet().getParam (random.nextInt (numParams))->setFrozen (random.nextBool()); break;
            case 6:
            {
                // An editor opens and closes: listeners come and go while the audio thread notifies.
                std::vector<std::unique_ptr<Widget>> widgets;
                for (int i = 0; i < numParams; ++i)
                {
                    widgets.push_back (std::make_unique<Widget>());
                    p.getParamSet().getParam (i)->addListener (widgets.back().get());
                }
                for (int i = 0; i < numParams; ++i)
                {
                    p.getParamSet().getParam (i)->removeListener (widgets[(size_t) i].get());
                    EXPECT_GE (widgets[(size_t) i]->heard.load(), 1); // at least the value it was given on arrival
                }
                break;
            }
            case 7:
                p.startMidiLearn (p.getParamSet().getParam (random.nextInt (numParams))->getId());
                std::this_thread::yield();
                p.stopMidiLearn();
                break;
            default:
            {
                auto* param = p.getParamSet().getParam (random.nextInt (numParams));
                p.getUndoManager().beginNewTransaction();
                param->setValue (param->convertFromNormalised (random.nextDouble()), mirvak::ChangeSource::Gesture,
                                 &p.getUndoManager());
                break;
            }
        }
    }

    stop = true;
    audio.join();
    worker.join();
    messagepump::drain();
    p.setPlayHead (nullptr);

    EXPECT_GT (blocks.load(), 10);
    EXPECT_GT (rounds, 10);
    EXPECT_GT (workerSaves.load(), 10);
    EXPECT_FALSE (p.isMidiLearning());

    // Every value is one its parameter can hold.
    for (int i = 0; i < numParams; ++i)
    {
        auto* param = p.getParamSet().getParam (i);
        EXPECT_GE (param->getValue(), std::min (param->getMin(), param->getMax())) << param->getId();
        EXPECT_LE (param->getValue(), std::max (param->getMin(), param->getMax())) << param->getId();
    }

    // Nothing was lost in the churn of listeners: the processor still hears every parameter
    // (its audio caches follow) and the host hears every change the plugin makes.
    struct HostSide : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            reports.emplace_back (index, value);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<std::pair<int, float>> reports;
    } host;

    p.addListener (&host);

    for (int i = 0; i < numParams; ++i)
        p.getParamSet().getParam (i)->setFrozen (false);

    for (int i = 0; i < numParams; ++i)
    {
        auto* param = p.getParamSet().getParam (i);
        const double target = param->getNormalisedValue() < 0.5 ? param->getMax() : param->getMin();
        host.reports.clear();
        param->setValue (target, mirvak::ChangeSource::Gesture, nullptr);
        const auto normalised = (float) param->getNormalisedValue();
        EXPECT_TRUE (std::any_of (host.reports.begin(), host.reports.end(),
                                  [&] (auto& r) { return r.first == i && r.second == normalised; }))
            << param->getId();
    }

    p.removeListener (&host);
    const auto& cache = p.getCache();
    EXPECT_EQ (cache.drive.load(), (float) p.getParamById ("drive")->getNormalisedValue());
    EXPECT_EQ (cache.crushModDepth.load(), (float) p.getParamById ("crushModDepth")->getNormalisedValue());
    EXPECT_EQ (cache.lowpassFreq.load(), (float) p.getParamById ("lowpassFreq")->getValue());
    EXPECT_EQ (cache.filterActive.load(), p.getParamById ("bypassFilter")->getValue() < 0.5);
    EXPECT_EQ (cache.lfoMode.load(), GroltProcessor::lfoModeForWaveform (p.getParamById ("lfoWaveform")->getValue()));

    // The instance still saves a state that another one restores with the same values. A
    // restore reads each value as a float, so a value set in double (dry, dragged by a linked
    // wet in the loop above) comes back rounded once; from then on the state saves back unchanged.
    juce::MemoryBlock finalState;
    p.getStateInformation (finalState);
    GroltProcessor other;
    other.initialise();
    ASSERT_TRUE (other.restoreState (finalState.getData(), (int) finalState.getSize()));

    for (int i = 0; i < numParams; ++i)
    {
        if (auto* param = p.getParamSet().getParam (i); param->isStoredInState())
        {
            EXPECT_FLOAT_EQ ((float) other.getParamSet().getParam (i)->getValue(), (float) param->getValue())
                << param->getId();
        }
    }

    juce::MemoryBlock again;
    other.getStateInformation (again);
    GroltProcessor third;
    third.initialise();
    ASSERT_TRUE (third.restoreState (again.getData(), (int) again.getSize()));
    juce::MemoryBlock stable;
    third.getStateInformation (stable);
    EXPECT_EQ (stable, again);
}
