// grolt-validate: loads a built plugin (VST3 bundle or LV2 URI) through JUCE's hosting classes and
// runs the checks a host-side validator makes, with a seed and a strictness level.
//
//   grolt-validate [--level 1..10] [--seed N] [--random-order] [--groups A,B,...] [--two-copies]
//                  [--group-timeout SECONDS] [--lv2-bundle DIR] (PATH.vst3 | LV2-URI)
//
// The groups run in a fixed order unless --random-order shuffles them from the seed, as hosts
// call in no set order. Without --groups the first seven of the list run; the host-like ones
// (calls from three threads, editor automation then a restore, reloads, two copies) when named or
// with --groups all. --two-copies adds the group that makes two copies of the plugin visible to
// the host at once. Every run prints the command that repeats it, and so does every failure; a
// group still running after --group-timeout seconds (300) ends the run as a hang.
// Exit status 0 when every check passes, 1 when any fails (each failure is printed), 2 for usage.

#include "tools/common/HostXErrorHandler.h"
#include "tools/common/DispatchNextMessage.h"
#include "tools/common/SettleHostedEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    /** The checks' outcome; the threaded groups check from several threads at once. */
    struct Report
    {
        void check (bool ok, const juce::String& what)
        {
            if (! ok)
            {
                const std::lock_guard<std::mutex> lock (mutex);
                ++failures;
                std::printf ("  FAIL  %s\n        (seed %lld; re-run: %s)\n", what.toRawUTF8(), (long long) seed,
                             rerun.toRawUTF8());
                std::fflush (stdout);
            }
        }

        void section (const juce::String& name)
        {
            std::printf ("%s\n", name.toRawUTF8());
            std::fflush (stdout);
        }

        std::atomic<int> failures { 0 };
        juce::int64 seed = 1;
        juce::String rerun;
        std::mutex mutex;
    };

    using Values = std::vector<float>;

    /** Runs one message, timer or X event if one waits; false when there was none. */
    static bool dispatchOne() { return juce::dispatchNextMessageOnSystemQueue (true); }

    /** Runs what the message queue holds now (bounded: a queue that refills itself ends too). */
    static void dispatchPending()
    {
        for (int i = 0; i < 10000 && dispatchOne(); ++i)
        {
        }
    }

    /** Waits until done() holds, at most maxMs: on the message thread running its messages, on any
        other thread sleeping between looks. The bound is for a fault only, never for success. */
    static bool waitUntil (const std::function<bool()>& done, int maxMs, bool onMessageThread)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;

        while (! done())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return done();

            if (! onMessageThread || ! dispatchOne())
                juce::Thread::sleep (1);
        }

        return true;
    }

    /** A host's audio thread: processBlock on blocks of noise, on a thread of its own, until it
        stops; the output must stay finite and free of denormals. */
    struct AudioThread
    {
        AudioThread (juce::AudioPluginInstance& p, int channels, int blockSize, juce::int64 seed)
            : thread ([this, &p, channels, blockSize, seed]
                      {
                          juce::Random r (seed);
                          juce::AudioBuffer<float> buffer (channels, blockSize);
                          juce::MidiBuffer midi;

                          while (! stop)
                          {
                              for (int ch = 0; ch < channels; ++ch)
                                  for (int i = 0; i < blockSize; ++i)
                                      buffer.setSample (ch, i, 0.5f * (r.nextFloat() - 0.5f));

                              p.processBlock (buffer, midi);

                              for (int ch = 0; ch < channels; ++ch)
                                  for (int i = 0; i < blockSize; ++i)
                                      if (const float v = buffer.getSample (ch, i); ! std::isfinite (v) || (v != 0.0f && std::abs (v) < FLT_MIN))
                                          bad = true;

                              ++blocks;
                          }
                      })
        {
        }

        ~AudioThread() { join(); }

        void join()
        {
            stop = true;

            if (thread.joinable())
                thread.join();
        }

        /** Waits until the plugin has processed `count` more blocks (a host write made before
            reaches the plugin with the next block). */
        bool waitForBlocks (int count, bool onMessageThread)
        {
            const int target = blocks + count;
            return waitUntil ([&] { return blocks >= target; }, 20000, onMessageThread);
        }

        std::atomic<bool> stop { false }, bad { false };
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };

    struct Validator
    {
        juce::AudioPluginFormatManager formats;
        juce::PluginDescription description;
        int level = 5;
        juce::Random random;
        Report report;
        juce::File binary;             // the plugin's library, to tell whether it was unloaded
        juce::File lv2Folder, lv2Bundle; // the private ~/.lv2 and the bundle under test, for LV2

        // A failed opening is already reported here, which is why callers just return when they
        // get null. The caller owns the instance.
        std::unique_ptr<juce::AudioPluginInstance> open (double rate = 48000.0, int block = 512)
        {
            juce::String error;
            auto instance = formats.createPluginInstance (description, rate, block, error);
            report.check (instance != nullptr, "the plugin opens (" + error + ")");
            return instance;
        }

        /** Checks every output sample: finite, no denormals, within a sane bound. */
        bool checkBuffer (const juce::AudioBuffer<float>& b, int n, const juce::String& where)
        {
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float v = b.getSample (ch, i);

                    // FLT_MIN is the smallest normal float, about 1.18e-38, so 1e-40 counts as
                    // denormal while an exact zero passes. The upper bound of 1000 is 60 dB above
                    // full scale.
                    if (! std::isfinite (v) || (v != 0.0f && std::abs (v) < FLT_MIN) || std::abs (v) > 1000.0f)
                    {
                        // Stops at the first bad sample, so one broken buffer adds one failure
                        // instead of thousands.
                        report.check (false, where + ": bad sample " + juce::String (v) + " at " + juce::String (i));
                        return false;
                    }
                }

            return true;
        }

        void fillNoise (juce::AudioBuffer<float>& b, int n, float amplitude = 0.5f)
        {
            // nextFloat() lies in 0 up to but not including 1, so an amplitude of 0.5 gives
            // samples from -0.5 to just under 0.5. Only the first n samples of each channel are
            // written.
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    b.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
        }

        static int channelsOf (juce::AudioPluginInstance& p)
        {
            // processBlock takes input and output in one buffer, so it needs the larger of the two
            // counts: 1 in and 2 out gives 2. The floor of 1 keeps a buffer usable for a plugin
            // without audio channels.
            return std::max (1, std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()));
        }

        static juce::String idOf (juce::AudioProcessorParameter* p)
        {
            // A hosted parameter carries an id from its plugin format; for other kinds the index,
            // as text, stands in for it.
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                return hosted->getParameterID();

            return juce::String (p->getParameterIndex());
        }

        // Picks the parameters that the checks may read and write freely. Bypass is left out
        // because setting it at random would switch the processing off; the MIDI CC and Program
        // entries are recognised by name alone. The pointers belong to the instance and are valid
        // only while it lives.
        static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
        {
            juce::Array<juce::AudioProcessorParameter*> result;

            for (auto* param : p.getParameters())
                if (param != p.getBypassParameter() && ! param->getName (100).startsWith ("MIDI CC ") &&
                    param->getName (100) != "Program")
                    result.add (param);

            return result;
        }

        static Values valuesOf (const juce::Array<juce::AudioProcessorParameter*>& params)
        {
            Values v;

            for (auto* param : params)
                v.push_back (param->getValue());

            return v;
        }

        /** The parameters that read another value than `want`, with both values; empty when none.
            Two values agree when they are equal or the plugin shows them alike: the host's view
            keeps what a host wrote (0.3 for a switch the plugin holds as off, a gain between two of
            its steps) as long as the plugin's own value does not change. */
        static juce::String mismatches (const juce::Array<juce::AudioProcessorParameter*>& params, const Values& want)
        {
            juce::StringArray wrong;

            for (int i = 0; i < params.size() && (size_t) i < want.size(); ++i)
            {
                const float got = params[i]->getValue(), expected = want[(size_t) i];

                if (std::abs (got - expected) <= 1.0e-5f)
                    continue;

                if (const auto text = params[i]->getText (got, 100); text != params[i]->getText (expected, 100))
                    wrong.add ("'" + params[i]->getName (100) + "' reads " + juce::String (got, 6) + " (" + text
                               + "), restored " + juce::String (expected, 6) + " (" + params[i]->getText (expected, 100) + ")");
            }

            return wrong.joinIntoString ("; ");
        }

        static juce::AudioProcessorParameter* byName (juce::AudioPluginInstance& p, const juce::String& name)
        {
            for (auto* param : ownParameters (p))
                if (param->getName (100) == name)
                    return param;

            return nullptr;
        }

        static bool hasDisplay() { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }

        /** A saved state and the values the parameters read once it is restored. */
        struct SavedState
        {
            juce::MemoryBlock data;
            Values values;
        };

        /** The values a quiet instance's parameters read after a restore, once the format has handed
            them over (with the next blocks and messages) and they hold still. Message thread. */
        Values restoredValues (juce::AudioPluginInstance& ref, const juce::MemoryBlock& state)
        {
            ref.setStateInformation (state.getData(), (int) state.getSize());
            const auto params = ownParameters (ref);
            juce::AudioBuffer<float> silence (channelsOf (ref), 256);
            juce::MidiBuffer midi;
            auto last = valuesOf (params);

            for (int i = 0; i < 100; ++i)
            {
                silence.clear();
                ref.processBlock (silence, midi);
                dispatchPending();
                const auto now = valuesOf (params);

                if (i >= 2 && now == last)
                    break;

                last = now;
            }

            return last;
        }

        /** States with random values made on `maker` (prepared, not processing elsewhere), the Dry
            Wet Link on in some of them, each with the values it gives a fresh instance: the host's
            view of an instance keeps what the host wrote (0.3 for a switch the plugin holds as off)
            until the plugin reports otherwise, so only a fresh one reads what a state holds.
            Message thread. */
        std::vector<SavedState> makeStates (juce::AudioPluginInstance& maker, int count)
        {
            std::vector<SavedState> states;
            const auto params = ownParameters (maker);
            juce::AudioBuffer<float> warm (channelsOf (maker), 256);
            juce::MidiBuffer midi;

            for (int k = 0; k < count; ++k)
            {
                for (auto* param : params)
                    param->setValue (random.nextFloat());

                fillNoise (warm, 256);
                maker.processBlock (warm, midi);
                dispatchPending();
                SavedState s;
                maker.getStateInformation (s.data);

                if (auto fresh = open())
                {
                    fresh->prepareToPlay (48000.0, 256);
                    s.values = restoredValues (*fresh, s.data);
                    fresh->releaseResources();
                }

                states.push_back (std::move (s));
            }

            return states;
        }

        /** What the plugin itself holds, as opposed to the host's view of it: p's state saved now
            and restored into a fresh instance, compared with `want`. Message thread. */
        juce::String heldByPlugin (juce::AudioPluginInstance& p, const Values& want)
        {
            juce::MemoryBlock now;
            p.getStateInformation (now);
            auto fresh = open();

            if (fresh == nullptr)
                return "unknown";

            fresh->prepareToPlay (48000.0, 256);
            restoredValues (*fresh, now);
            const auto wrong = mismatches (ownParameters (*fresh), want);
            fresh->releaseResources();
            return wrong.isEmpty() ? "the restored values (the host's view alone is off)" : wrong;
        }

        /** Opens the editor and puts it on screen as a host does; null (and a failure) if it cannot. */
        std::unique_ptr<juce::AudioProcessorEditor> showEditor (juce::AudioPluginInstance& p, const juce::String& where)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
            report.check (editor != nullptr, "the editor opens (" + where + ")");

            if (editor != nullptr)
            {
                editor->addToDesktop (0);
                editor->setVisible (true);
            }

            return editor;
        }

        static void closeEditor (juce::AudioPluginInstance& p, std::unique_ptr<juce::AudioProcessorEditor>& editor)
        {
            if (editor == nullptr)
                return;

            settleHostedEditor (*editor, 50, 60, 3000);
            p.editorBeingDeleted (editor.get());
            editor.reset();
            dispatchPending();
        }

        //==============================================================================
        void openAndClose()
        {
            report.section ("open and close");

            // At level 5 this opens the plugin ten times.
            for (int i = 0; i < 2 * level; ++i)
            {
                auto p = open();

                if (p == nullptr)
                    return;

                // Even rounds prepare and release the plugin before closing it, odd rounds close
                // it without it having been prepared, so both ways of shutting down are run.
                if (i % 2 == 0)
                {
                    p->prepareToPlay (44100.0, 256);
                    p->releaseResources();
                }
            }
        }

        void parameters()
        {
            report.section ("parameters");
            // Two instances are open at the same time, so ids or names that differ from one
            // instance to the next show up in the comparison below.
            auto a = open(), b = open();

            if (a == nullptr || b == nullptr)
                return;

            const auto pa = ownParameters (*a), pb = ownParameters (*b);
            report.check (! pa.isEmpty(), "the plugin has parameters");
            report.check (pa.size() == pb.size(), "two instances show the same number of parameters");
            juce::StringArray ids;

            // Goes up to the shorter list, so a mismatch in size, already reported above, cannot
            // index past the end of either.
            for (int i = 0; i < std::min (pa.size(), pb.size()); ++i)
            {
                auto* p = pa[i];
                const auto id = idOf (p), name = p->getName (100);
                report.check (name.isNotEmpty(), "parameter " + juce::String (i) + " has a name");
                report.check (! ids.contains (id), "parameter id '" + id + "' is unique");
                ids.add (id);
                report.check (idOf (pb[i]) == id && pb[i]->getName (100) == name,
                              "'" + name + "' has the same id and name in every instance");
                report.check (p->getDefaultValue() >= 0.0f && p->getDefaultValue() <= 1.0f,
                              "'" + name + "' default is within 0..1");
                report.check (p->getValue() >= 0.0f && p->getValue() <= 1.0f, "'" + name + "' value is within 0..1");

                const int steps = p->getNumSteps();
                // A discrete parameter with 2 to 4096 steps is read at each of its steps; any
                // other is sampled at 11 points per level, 55 at level 5.
                const int points = (p->isDiscrete() && steps > 1 && steps <= 4096) ? steps : 11 * level;

                for (int s = 0; s < points; ++s)
                {
                    // Spreads the points evenly with both ends included: 3 steps give 0, 0.5 and
                    // 1.
                    const float v = points > 1 ? (float) s / (float) (points - 1) : 0.0f;
                    const auto text = p->getText (v, 1024);
                    report.check (text.isNotEmpty(), "'" + name + "' has a text at " + juce::String (v));

                    // One empty text is enough; going on would repeat the failure for the
                    // remaining points of this parameter.
                    if (text.isEmpty())
                        break;
                }
            }
        }

        void processing()
        {
            report.section ("sample rates and block sizes");
            const double allRates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 };
            const int allBlocks[] = { 1, 2, 7, 32, 64, 100, 256, 512, 1024, 2048, 4096, 8192 };
            // A single instance goes through all the combinations, so it is also prepared again
            // and again with new rates and sizes after each release.
            auto p = open();

            if (p == nullptr)
                return;

            juce::MidiBuffer midi;

            for (size_t r = 0; r < std::size (allRates); ++r)
            {
                // Below level 3 only the even positions are used: 8000, 44100, 88200 and 192000
                // Hz. Inserting a rate into the table shifts this choice.
                if (level < 3 && r % 2 == 1)
                    continue;

                for (int block : allBlocks)
                {
                    // Below level 5 the sizes 1, 64, 512, 4096 and 8192 remain, which keeps both
                    // extremes.
                    if (level < 5 && block > 1 && block < 4096 && block != 64 && block != 512)
                        continue;

                    const double rate = allRates[r];
                    p->setRateAndBufferSizeDetails (rate, block);
                    p->prepareToPlay (rate, block);
                    juce::AudioBuffer<float> buffer (channelsOf (*p), 2 * block);
                    // Aims at about 2048 samples per level, but runs at least 4 blocks: at level
                    // 5, a block of 64 gives 160 rounds, while 8192 gives 1 and is raised to 4.
                    const int blocks = std::max (4, level * 2048 / block);
                    const auto where = juce::String (rate) + " Hz, block " + juce::String (block);

                    // Blocks 6, 13, 20 and so on have the full size; the others draw a length from
                    // 1 to block.
                    for (int k = 0; k < blocks; ++k)
                    {
                        // Sizes change between blocks, up to the announced maximum: VST3 and LV2
                        // forbid hosts to exceed it, and JUCE's wrappers rely on that. (Oversized
                        // blocks reach the processor itself in the unit tests.)
                        const int n = k % 7 == 6 ? block : 1 + random.nextInt (block);
                        fillNoise (buffer, n);
                        // The view points into the memory of buffer without copying it, and shows
                        // the plugin exactly n samples.
                        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
                        p->processBlock (view, midi);

                        // Leaves only this combination of rate and size; the next one is still
                        // tested.
                        if (! checkBuffer (view, n, where))
                            break;
                    }

                    p->releaseResources();
                }
            }
        }

        // Runs processBlock on a second thread that also writes parameters, while this thread
        // reads values and texts of the same parameters, as an open editor would.
        void automation()
        {
            report.section ("automation from the audio thread");
            auto p = open();

            if (p == nullptr)
                return;

            p->prepareToPlay (48000.0, 256);
            const auto params = ownParameters (*p);
            // Both flags are written by the audio thread only. bad makes it quit early; stop tells
            // the reading loop below that the audio thread has finished, whether it went through
            // all its blocks or not.
            std::atomic<bool> stop { false }, bad { false };
            const int blocks = 200 * level;

            std::thread audio (
                [&]
                {
                    // The thread draws from a generator of its own, seeded once from the shared
                    // one. This thread leaves random alone until the join, so the two do not use
                    // it at the same time.
                    juce::Random r (random.nextInt64());
                    juce::AudioBuffer<float> buffer (channelsOf (*p), 256);
                    juce::MidiBuffer midi;

                    for (int k = 0; k < blocks && ! bad; ++k)
                    {
                        // Four random parameters change before each block; the same one may be
                        // drawn twice.
                        for (int j = 0; j < 4; ++j)
                            params[r.nextInt (params.size())]->setValue (r.nextFloat());

                        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                            for (int i = 0; i < 256; ++i)
                                buffer.setSample (ch, i, r.nextFloat() - 0.5f);

                        p->processBlock (buffer, midi);

                        // checkBuffer() is not used here because it writes to report, which has no
                        // locking. The thread only raises a flag, and the result is reported after
                        // the join. The bound of 1000 is not applied in this section.
                        for (int ch = 0; ch < buffer.getNumChannels() && ! bad; ++ch)
                            for (int i = 0; i < 256; ++i)
                                if (const float v = buffer.getSample (ch, i);
                                    ! std::isfinite (v) || (v != 0.0f && std::abs (v) < FLT_MIN))
                                    bad = true;
                    }

                    stop = true;
                });

            // Meanwhile the "editor" reads values and texts on this thread.
            while (! stop)
            {
                for (auto* param : params)
                    param->getText (param->getValue(), 64);

                juce::Thread::sleep (1);
            }

            // The join has to come before the report and the release: until then the thread still
            // uses the plugin and the local variables it captured by reference.
            audio.join();
            report.check (! bad, "output stays finite and free of denormals under automation");
            p->releaseResources();
        }

        // Each round sets random values in one instance, saves it, restores the bytes into two new
        // instances and compares those two in values and in sound. Then it saves one of them and
        // passes that state through a further instance, which must give back the same bytes.
        void state()
        {
            report.section ("state save and restore");
            auto a = open();

            if (a == nullptr)
                return;

            a->prepareToPlay (48000.0, 512);
            const auto params = ownParameters (*a);

            for (int round = 0; round < level; ++round)
            {
                for (auto* param : params)
                {
                    // Random LFO steps differ from instance to instance: keep the shapes that repeat.
                    const bool randomShape = param->getName (100) == "LFO Waveform";
                    param->setValue (randomShape ? random.nextFloat() * 0.6f : random.nextFloat());
                }

                // A block runs between writing the values and saving them, since in some formats
                // the plugin itself receives a host's parameter changes along with the audio.
                juce::AudioBuffer<float> warm (channelsOf (*a), 512);
                juce::MidiBuffer midi;
                fillNoise (warm, 512);
                a->processBlock (warm, midi);

                juce::MemoryBlock saved;
                a->getStateInformation (saved);
                report.check (saved.getSize() > 0, "the state is not empty");

                auto b = open();

                if (b == nullptr)
                    return;

                b->prepareToPlay (48000.0, 512);
                b->setStateInformation (saved.getData(), (int) saved.getSize());

                auto fresh = open();

                if (fresh == nullptr)
                    return;

                fresh->prepareToPlay (48000.0, 512);
                fresh->setStateInformation (saved.getData(), (int) saved.getSize());

                // Hosts keep processing; some formats hand restored values to the host's view of
                // the parameters with the next block.
                for (auto* instance : { b.get(), fresh.get() })
                {
                    // Both instances get the same silent block. They must be treated alike up to
                    // the comparison of their output, because a different history could make them
                    // sound different with equal settings.
                    juce::AudioBuffer<float> settle (channelsOf (*instance), 512);
                    settle.clear();
                    instance->processBlock (settle, midi);
                }

                // The host's writes are not always what the plugin holds (a switch rounds 0.3 to
                // off, a linked gain moves its partner, a restore rounds values to single
                // precision), so the checks compare restored instances with each other and a
                // restored state with itself saved again.
                const auto pb = ownParameters (*b), pf = ownParameters (*fresh);

                // Compares exactly, without a tolerance: both instances were restored from the
                // same bytes.
                for (int i = 0; i < std::min (pb.size(), pf.size()); ++i)
                    report.check (pb[i]->getValue() == pf[i]->getValue(),
                                  "'" + pb[i]->getName (100) + "' reads the same in two restored instances");

                // Two instances restored from the same state give the same output.
                juce::AudioBuffer<float> input (channelsOf (*b), 512);
                fillNoise (input, 512);
                bool same = true;

                for (int k = 0; k < 8; ++k)
                {
                    // processBlock overwrites its buffer, so each instance gets its own copy of
                    // the input. The eight blocks follow on from each other, which lets a
                    // difference in internal state build up until it shows.
                    juce::AudioBuffer<float> x, y;
                    x.makeCopyOf (input);
                    y.makeCopyOf (input);
                    b->processBlock (x, midi);
                    fresh->processBlock (y, midi);

                    // The tolerance of 1.0e-6 is 120 dB below full scale. A NaN in either output
                    // also fails, because comparing it gives false.
                    for (int ch = 0; ch < x.getNumChannels(); ++ch)
                        for (int i = 0; i < 512; ++i)
                            same = same && std::abs (x.getSample (ch, i) - y.getSample (ch, i)) < 1.0e-6f;
                }

                report.check (same, "two instances restored from one state sound the same");

                juce::MemoryBlock again;
                // Taken from b after it has been restored and has processed audio, so the bytes
                // hold values the plugin has already rounded. The first save is not used for the
                // byte comparison for that reason.
                b->getStateInformation (again);
                auto c = open();

                if (c == nullptr)
                    return;

                // This instance is restored and saved without being prepared or run, so the plugin
                // must handle its state outside playback too.
                c->setStateInformation (again.getData(), (int) again.getSize());
                juce::MemoryBlock third;
                c->getStateInformation (third);
                report.check (again == third, "a restored state saves back unchanged");
            }
        }

        /** Opens the plugin's editor as a host does, puts it on screen, resizes it and closes it,
            several times, while the audio keeps running; only with a display. */
        void editor()
        {
            report.section ("editor");

            if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            {
                std::printf ("  (skipped: no display)\n");
                return;
            }

            auto p = open();

            if (p == nullptr)
                return;

            report.check (p->hasEditor(), "the plugin has an editor");
            p->prepareToPlay (48000.0, 256);
            AudioThread audio (*p, channelsOf (*p), 256, random.nextInt64());

            for (int round = 0; round < 2 + 2 * level; ++round)
            {
                std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
                report.check (editor != nullptr, "the editor opens (round " + juce::String (round) + ")");

                if (editor == nullptr)
                    return;

                report.check (editor->getWidth() > 0 && editor->getHeight() > 0, "the editor has a size");
                editor->addToDesktop (0);
                editor->setVisible (true);

                // Hosts resize through the editor's constrainer; the result must stay usable.
                for (const auto& size : { juce::Point<int> (900, 450), juce::Point<int> (320, 160), juce::Point<int> (4000, 3000) })
                {
                    auto bounds = editor->getBounds().withSize (size.x, size.y);

                    if (auto* constrainer = editor->getConstrainer())
                        constrainer->checkBounds (bounds, editor->getBounds(), { 0, 0, 10000, 10000 }, false, false, true, true);

                    editor->setBounds (bounds);
                    pumpMessages (30);
                    audio.waitForBlocks (1, true);
                    report.check (editor->getWidth() > 0 && editor->getHeight() > 0,
                                  "the editor keeps a size after a resize to " + juce::String (size.x) + " x " + juce::String (size.y));
                }

                settleHostedEditor (*editor);
                p->editorBeingDeleted (editor.get());
                editor.reset();
                pumpMessages (10);
            }

            audio.join();
            report.check (! audio.bad, "output stays finite and free of denormals while editors open and close");
            p->releaseResources();
        }

        /** Host calls from three threads at once, as hosts make them: processBlock on an audio
            thread; parameter writes and state saves and restores on a background thread; the
            editor opened, closed and opened again on the message thread, which keeps running.
            After each restore every parameter must come to read the restored value. */
        void threads()
        {
            report.section ("state and parameters from another thread while editors open and close");
            auto p = open(), ref = open();

            if (p == nullptr || ref == nullptr)
                return;

            ref->prepareToPlay (48000.0, 256);
            const auto states = makeStates (*ref, 4);
            ref.reset();

            p->prepareToPlay (48000.0, 256);
            const auto params = ownParameters (*p);
            AudioThread audio (*p, channelsOf (*p), 256, random.nextInt64());
            std::atomic<bool> done { false };
            juce::String failedRestore;
            const SavedState* failedState = nullptr; // both written by the worker before `done`
            const int rounds = 4 + 4 * level;
            const auto workerSeed = random.nextInt64();

            std::thread worker (
                [&]
                {
                    juce::Random r (workerSeed);

                    for (int round = 0; round < rounds; ++round)
                    {
                        for (int j = 0; j < 8; ++j)
                            params[r.nextInt (params.size())]->setValue (r.nextFloat());

                        // A host's write reaches the plugin with a block; one made just before a
                        // restore may legitimately land after it in some formats.
                        audio.waitForBlocks (2, false);
                        juce::MemoryBlock saved;
                        p->getStateInformation (saved);
                        report.check (saved.getSize() > 0, "a state saved from another thread is not empty");

                        const auto& s = states[(size_t) r.nextInt ((int) states.size())];
                        p->setStateInformation (s.data.getData(), (int) s.data.getSize());

                        if (! waitUntil ([&] { return mismatches (params, s.values).isEmpty(); }, 10000, false))
                        {
                            failedRestore = "after a restore from another thread (round " + juce::String (round)
                                            + "): " + mismatches (params, s.values);
                            failedState = &s;
                            break;
                        }
                    }

                    done = true;
                });

            // The message thread opens and closes editors until the worker is done, and runs its
            // messages all the while: the worker's state calls may wait for it.
            for (int round = 0; ! done || round < 2; ++round)
            {
                std::unique_ptr<juce::AudioProcessorEditor> editor;

                if (hasDisplay())
                    editor = showEditor (*p, "round " + juce::String (round));

                waitUntil ([&] { return done.load(); }, 40, true);
                closeEditor (*p, editor);
            }

            worker.join();
            audio.join();

            if (failedState != nullptr)
                report.check (false, failedRestore + "; the plugin's own state holds " + heldByPlugin (*p, failedState->values));

            report.check (! audio.bad, "output stays finite and free of denormals during calls from other threads");
            p->releaseResources();
        }

        /** Drags through the editor's parameters as a host forwards them (gestures and writes that
            notify the host), the Dry Wet Link switched on so that moving Wet moves Dry, each drag
            followed at once by a state restore, while audio runs and the editor is open: the
            restored values must stick, with no echo of the drag played back after them. */
        void editorAutomation()
        {
            report.section ("editor automation, then a restore");
            auto p = open(), ref = open();

            if (p == nullptr || ref == nullptr)
                return;

            ref->prepareToPlay (48000.0, 256);
            const auto states = makeStates (*ref, 4);
            ref.reset();

            auto* link = byName (*p, "Dry Wet Link");
            auto* dry = byName (*p, "Dry");
            auto* wet = byName (*p, "Wet");
            report.check (link != nullptr && dry != nullptr && wet != nullptr, "the plugin has Dry, Wet and Dry Wet Link");

            if (link == nullptr || dry == nullptr || wet == nullptr)
                return;

            p->prepareToPlay (48000.0, 256);
            const auto params = ownParameters (*p);
            AudioThread audio (*p, channelsOf (*p), 256, random.nextInt64());
            std::unique_ptr<juce::AudioProcessorEditor> editor;

            if (hasDisplay())
                editor = showEditor (*p, "for automation");

            const auto drag = [&] (juce::AudioProcessorParameter& param, int steps)
            {
                param.beginChangeGesture();
                float v = param.getValue();

                for (int s = 0; s < steps; ++s)
                {
                    v = juce::jlimit (0.0f, 1.0f, v + 0.1f * (random.nextFloat() - 0.5f));
                    param.setValueNotifyingHost (v);

                    // Between two mouse moves the message thread runs its queue; sometimes a block
                    // goes by too.
                    dispatchPending();

                    if (random.nextInt (3) == 0)
                        audio.waitForBlocks (1, true);
                }

                param.endChangeGesture();
            };

            for (int round = 0; round < 4 + 4 * level; ++round)
            {
                link->beginChangeGesture();
                link->setValueNotifyingHost (1.0f);
                link->endChangeGesture();
                dispatchPending();

                if (random.nextBool())
                    audio.waitForBlocks (1, true);

                drag (*wet, 5 + random.nextInt (10));

                if (random.nextBool())
                    drag (*dry, 5 + random.nextInt (10));

                const auto& s = states[(size_t) random.nextInt ((int) states.size())];
                p->setStateInformation (s.data.getData(), (int) s.data.getSize());

                if (! waitUntil ([&] { return mismatches (params, s.values).isEmpty(); }, 10000, true))
                {
                    report.check (false, "a restore right after linked drags (round " + juce::String (round)
                                             + "): " + mismatches (params, s.values) + "; the plugin's own state holds "
                                             + heldByPlugin (*p, s.values));
                    break;
                }
            }

            closeEditor (*p, editor);
            audio.join();
            report.check (! audio.bad, "output stays finite and free of denormals under editor automation");
            p->releaseResources();
        }

        /** Finds the plugin under test through a format manager of its own. */
        std::unique_ptr<juce::AudioPluginInstance> openThrough (juce::AudioPluginFormatManager& manager,
                                                                const juce::String& fileOrIdentifier)
        {
            juce::OwnedArray<juce::PluginDescription> found;

            for (auto* format : manager.getFormats())
                if (format->getName() == description.pluginFormatName)
                    format->findAllTypesForFile (found, fileOrIdentifier);

            report.check (! found.isEmpty(), "the plugin is found at " + fileOrIdentifier);

            if (found.isEmpty())
                return {};

            juce::String error;
            auto instance = manager.createPluginInstance (*found[0], 48000.0, 256, error);
            report.check (instance != nullptr, "the plugin opens from " + fileOrIdentifier + " (" + error + ")");
            return instance;
        }

        /** One host session on an instance: processing, the editor open and closed while audio
            runs, a restore of `state` that must stick, and the state it saves now. */
        juce::MemoryBlock session (juce::AudioPluginInstance& p, const SavedState& state, const juce::String& where)
        {
            p.prepareToPlay (48000.0, 256);
            const auto params = ownParameters (p);
            juce::MemoryBlock saved;

            {
                AudioThread audio (p, channelsOf (p), 256, random.nextInt64());
                std::unique_ptr<juce::AudioProcessorEditor> editor;

                if (hasDisplay())
                    editor = showEditor (p, where);

                p.setStateInformation (state.data.getData(), (int) state.data.getSize());
                report.check (waitUntil ([&] { return mismatches (params, state.values).isEmpty(); }, 10000, true),
                              where + ": a restore sticks: " + mismatches (params, state.values));
                p.getStateInformation (saved);
                closeEditor (p, editor);
                audio.join();
                report.check (! audio.bad, where + ": output stays finite and free of denormals");
            }

            p.releaseResources();
            return saved;
        }

        /** Whether the dynamic linker holds the plugin's binary at `path` (if it cannot be told,
            an empty string). */
        static juce::String loadedState (const juce::File& binary)
        {
            if (! binary.existsAsFile())
                return {};

            if (void* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD))
            {
                dlclose (handle);
                return "still mapped";
            }

            return "unloaded";
        }

        /** The plugin's library let go of and loaded again between instances: a new format manager
            per round, so JUCE's LV2 hosting frees the library with the last instance; JUCE's VST3
            hosting keeps every module it opened until JUCE shuts down (a cache of handles deleted
            at shutdown), so the round ends with that shutdown's deletions, as a host that unloads
            the module does (its exit function runs, then its entry function again). */
        void reload()
        {
            report.section ("library unloaded and loaded again between instances");
            SavedState state;

            for (int round = 0; round < 2 + level; ++round)
            {
                {
                    juce::AudioPluginFormatManager manager;
                    manager.addDefaultFormats();
                    auto p = openThrough (manager, description.fileOrIdentifier);

                    if (p == nullptr)
                        return;

                    const auto where = "reload round " + juce::String (round);

                    if (round == 0)
                    {
                        p->prepareToPlay (48000.0, 256);
                        auto states = makeStates (*p, 1);
                        state = std::move (states.front());
                    }
                    else
                    {
                        // The state the previous library saved, restored into the new one.
                        auto saved = session (*p, state, where);
                        report.check (saved.getSize() > 0, where + ": the state is not empty");
                    }
                }

                if (description.pluginFormatName == "VST3")
                    juce::DeletedAtShutdown::deleteAll();

                dispatchPending();

                if (round == 0)
                    if (const auto how = loadedState (binary); how.isNotEmpty())
                        std::printf ("  (the plugin's binary is %s once its last instance and module handle are gone)\n",
                                     how.toRawUTF8());
            }
        }

        /** Two copies of the plugin visible to the host at once. LV2: a second bundle with the same
            URI beside the first (the host merges both bundles' data), a new format manager per round,
            the instance and its editor opened, a state round trip, all closed again. VST3: instances
            from the bundle and from a copy at another path, alive at once, each with its editor
            while both process, states passed between them. */
        void twoCopies()
        {
            report.section ("two copies of the plugin");

            if (description.pluginFormatName == "LV2")
                twoLv2Copies();
            else
                twoVst3Copies();
        }

        void twoLv2Copies()
        {
            if (lv2Folder == juce::File() || ! lv2Bundle.isDirectory())
            {
                std::printf ("  (skipped: needs --lv2-bundle)\n");
                return;
            }

            // A copy, not a link: the dynamic linker takes a linked binary for the one it has loaded.
            const auto copy = lv2Folder.getChildFile (lv2Bundle.getFileNameWithoutExtension() + "-copy.lv2");
            const juce::ScopeGuard removeCopy { [&] { copy.deleteRecursively (false); } };
            report.check (lv2Bundle.copyDirectoryTo (copy), "the bundle copies to " + copy.getFullPathName());

            SavedState state;

            for (int round = 0; round < 2 + 2 * level; ++round)
            {
                juce::AudioPluginFormatManager manager; // JUCE's LV2 hosting reads its folders here
                manager.addDefaultFormats();
                auto p = openThrough (manager, description.fileOrIdentifier);

                if (p == nullptr)
                    return;

                if (round == 0)
                {
                    p->prepareToPlay (48000.0, 256);
                    auto states = makeStates (*p, 1);
                    state = std::move (states.front());
                    p->releaseResources();
                }

                auto saved = session (*p, state, "two bundles, round " + juce::String (round));
                report.check (saved.getSize() > 0, "two bundles: the state is not empty");
            }
        }

        void twoVst3Copies()
        {
            const juce::File bundle (description.fileOrIdentifier);
            const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                    .getChildFile ("grolt-validate-copy-" + juce::Uuid().toString());
            const juce::ScopeGuard removeCopy { [&] { folder.deleteRecursively (false); } };
            const auto copy = folder.getChildFile (bundle.getFileName());

            if (! folder.createDirectory() || ! bundle.copyDirectoryTo (copy))
            {
                report.check (false, "the bundle copies to " + copy.getFullPathName());
                return;
            }

            for (int round = 0; round < 1 + level; ++round)
            {
                auto a = openThrough (formats, bundle.getFullPathName());
                auto b = openThrough (formats, copy.getFullPathName());

                if (a == nullptr || b == nullptr)
                    return;

                const auto pa = ownParameters (*a), pb = ownParameters (*b);
                a->prepareToPlay (48000.0, 256);
                const auto states = makeStates (*a, 2);
                b->prepareToPlay (48000.0, 256);

                AudioThread audioA (*a, channelsOf (*a), 256, random.nextInt64());
                AudioThread audioB (*b, channelsOf (*b), 256, random.nextInt64());
                std::unique_ptr<juce::AudioProcessorEditor> ea, eb;

                if (hasDisplay())
                {
                    ea = showEditor (*a, "first copy, round " + juce::String (round));
                    eb = showEditor (*b, "second copy, round " + juce::String (round));
                }

                // A state from one copy restored into the other, both ways, while both run.
                const auto& s = states[(size_t) random.nextInt ((int) states.size())];
                b->setStateInformation (s.data.getData(), (int) s.data.getSize());
                report.check (waitUntil ([&] { return mismatches (pb, s.values).isEmpty(); }, 10000, true),
                              "a state from the first copy restored into the second: " + mismatches (pb, s.values));

                juce::MemoryBlock fromB;
                b->getStateInformation (fromB);
                const auto& other = states[(size_t) (&s == &states[0] ? 1 : 0)];
                a->setStateInformation (other.data.getData(), (int) other.data.getSize());
                a->setStateInformation (fromB.getData(), (int) fromB.getSize());
                report.check (waitUntil ([&] { return mismatches (pa, s.values).isEmpty(); }, 10000, true),
                              "a state from the second copy restored into the first: " + mismatches (pa, s.values));

                closeEditor (*b, eb);
                closeEditor (*a, ea);
                audioA.join();
                audioB.join();
                report.check (! audioA.bad && ! audioB.bad, "two copies: output stays finite and free of denormals");
                a->releaseResources();
                b->releaseResources();
            }
        }

        // Runs the message loop for about the given time and sleeps 1 ms when no message was
        // dispatched. The deadline is looked at between messages, so a slow one can overrun it.
        static void pumpMessages (int milliseconds)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

            while (juce::Time::getMillisecondCounter() < end)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (1);
        }

        void bypassSilenceAndTail()
        {
            report.section ("bypass, silence and tail");
            auto p = open();

            if (p == nullptr)
                return;

            p->prepareToPlay (48000.0, 512);
            // Compared with exactly zero: a plugin that reports even a short tail fails here.
            report.check (p->getTailLengthSeconds() == 0.0, "no tail is reported");
            juce::MidiBuffer midi;
            const int channels = channelsOf (*p);

            // Silence in: finite out, and silent after the start-up ramps.
            juce::AudioBuffer<float> buffer (channels, 512);
            float loudest = 0.0f;

            // The first 20 blocks, about 213 ms at 48 kHz, are checked for bad samples but not for
            // loudness; the peak is taken over the last 20.
            for (int k = 0; k < 40; ++k)
            {
                buffer.clear();
                p->processBlock (buffer, midi);
                checkBuffer (buffer, 512, "silence");

                if (k >= 20)
                    loudest = std::max (loudest, buffer.getMagnitude (0, 512));
            }

            report.check (loudest < 1.0e-6f, "silence in gives silence out");

            // An impulse dies away: nothing rings on once the chain's own state has settled.
            buffer.clear();
            // A full-scale sample at the start of each channel. It follows the silent blocks on
            // the same instance, so what is measured later comes from the impulse and not from
            // starting up.
            for (int ch = 0; ch < channels; ++ch)
                buffer.setSample (ch, 0, 1.0f);
            p->processBlock (buffer, midi);

            float late = 0.0f;
            for (int k = 0; k < 200; ++k) // about two seconds
            {
                buffer.clear();
                p->processBlock (buffer, midi);
                checkBuffer (buffer, 512, "impulse");

                // Block 150 begins about 1.6 seconds after the impulse block; from there on the
                // peak must stay under 1.0e-4, or -80 dB.
                if (k >= 150)
                    late = std::max (late, buffer.getMagnitude (0, 512));
            }

            report.check (late < 1.0e-4f, "an impulse decays to silence (" + juce::String (late) + " left)");

            // Bypass: the wrapper's switch reaches the plugin with the next block.
            if (auto* bypass = p->getBypassParameter())
                bypass->setValue (1.0f);

            juce::AudioBuffer<float> original (channels, 512);
            fillNoise (original, 512);

            // The same noise goes in three times, and only the last result is compared, which
            // leaves two blocks for the switch to take effect.
            for (int k = 0; k < 3; ++k)
            {
                buffer.makeCopyOf (original);
                p->processBlockBypassed (buffer, midi);
            }

            bool identical = true;
            // Compares bytes, so even a gain that is off by a rounding error, or a zero with its
            // sign changed, counts as altered audio.
            for (int ch = 0; ch < channels; ++ch)
                identical = identical && std::memcmp (buffer.getReadPointer (ch), original.getReadPointer (ch),
                                                      sizeof (float) * 512) == 0;

            report.check (identical, "bypassed audio passes untouched");
        }
    };

    /** A temporary HOME holding a link to the LV2 bundle under test, deleted with everything in
        it when it goes out of scope. A link, not a copy: a bundle can be large. */
    struct PrivateHome
    {
        // If install() was not called, folder is still the empty File and nothing is deleted.
        ~PrivateHome()
        {
            if (folder != juce::File())
                folder.deleteRecursively (false); // removes the link, never the bundle it points to
        }

        // Sets folder before anything can fail, so the destructor also cleans up after an attempt
        // that returned false.
        bool install (const juce::File& bundle)
        {
            // The random part of the name keeps runs at the same time out of each other's folders.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("grolt-validate-home-" + juce::Uuid().toString());
            const auto lv2 = folder.getChildFile (".lv2");

            if (! lv2.createDirectory())
                return false;

            const auto link = lv2.getChildFile (bundle.getFileName());

            // Falls back to a copy where a link cannot be made. Either way the entry keeps the
            // bundle's own folder name.
            if (! bundle.createSymbolicLink (link, false) && ! bundle.copyDirectoryTo (link))
                return false;

            // Changes HOME for the whole process until it ends, so the plugin under test sees the
            // private folder as well.
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
            return true;
        }

        juce::File folder;
    };

    /** The groups of checks, by the name --groups takes. Without --groups the first seven run
        (the checks this tool always made); the host-like ones run when named, or with "all". */
    struct Group
    {
        const char* name;
        void (Validator::*run)();
        bool byDefault;
    };

    const Group allGroups[] = {
        { "open", &Validator::openAndClose, true },
        { "parameters", &Validator::parameters, true },
        { "processing", &Validator::processing, true },
        { "automation", &Validator::automation, true },
        { "state", &Validator::state, true },
        { "bypass", &Validator::bypassSilenceAndTail, true },
        { "editor", &Validator::editor, true },
        { "threads", &Validator::threads, false },
        { "editor-automation", &Validator::editorAutomation, false },
        { "reload", &Validator::reload, false },
        { "two-copies", &Validator::twoCopies, false },
    };

    juce::String groupNames()
    {
        juce::StringArray names;

        for (const auto& g : allGroups)
            names.add (g.name);

        return names.joinIntoString (",");
    }

    int usage()
    {
        std::fprintf (stderr,
                      "usage: grolt-validate [--level 1..10] [--seed N] [--random-order] [--groups A,B,...] [--two-copies]\n"
                      "                      [--group-timeout SECONDS] [--lv2-bundle DIR] (PATH.vst3 | LV2-URI)\n"
                      "groups: %s, or all (without --groups the first seven)\n",
                      groupNames().toRawUTF8());
        return 2;
    }

    /** A word of a command line, quoted for a POSIX shell when it needs to be. */
    juce::String shellWord (const juce::String& word)
    {
        if (word.isNotEmpty() && word.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=,+@"))
            return word;

        return "'" + word.replace ("'", "'\\''") + "'";
    }
}

int main (int argc, char* argv[])
{
    // The editors it opens must not ask the maker's server for updates.
    setenv ("MIRVAK_NO_NETWORK", "1", 1);

    int level = 5;
    juce::int64 seed = 1;
    bool randomOrder = false, twoCopies = false;
    int groupTimeout = 300;
    juce::String target, lv2Bundle, groupList;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        // clang-format off
        if (arg == "--level" && i + 1 < argc)        level = juce::String (argv[++i]).getIntValue();
        else if (arg == "--seed" && i + 1 < argc)    seed = juce::String (argv[++i]).getLargeIntValue();
        else if (arg == "--lv2-bundle" && i + 1 < argc) lv2Bundle = argv[++i];
        else if (arg == "--groups" && i + 1 < argc)  groupList = argv[++i];
        else if (arg == "--random-order")            randomOrder = true;
        else if (arg == "--two-copies")              twoCopies = true;
        else if (arg == "--group-timeout" && i + 1 < argc) groupTimeout = juce::String (argv[++i]).getIntValue();
        else if (! arg.startsWith ("-") && target.isEmpty()) target = arg;
        else return usage();
        // clang-format on
    }

    if (target.isEmpty() || level < 1 || level > 10 || groupTimeout < 1)
        return usage();

    std::vector<const Group*> groups;

    for (const auto& name : juce::StringArray::fromTokens (groupList == "all" ? groupNames() : groupList, ",", {}))
    {
        const auto* g = std::find_if (std::begin (allGroups), std::end (allGroups),
                                      [&] (const Group& x) { return name.trim() == x.name; });

        if (g == std::end (allGroups))
        {
            std::fprintf (stderr, "grolt-validate: no group '%s'\n", name.toRawUTF8());
            return usage();
        }

        if (std::find (groups.begin(), groups.end(), g) == groups.end())
            groups.push_back (g);
    }

    if (groupList.isEmpty())
        for (const auto& g : allGroups)
            if (g.byDefault)
                groups.push_back (&g);

    if (twoCopies && std::none_of (groups.begin(), groups.end(), [] (const Group* g) { return juce::String (g->name) == "two-copies"; }))
        groups.push_back (&allGroups[std::size (allGroups) - 1]);

    // The order comes from the seed, drawn apart from the checks' own random numbers.
    if (randomOrder)
    {
        juce::Random shuffle (seed ^ 0x5eed0fde7a11LL);

        for (size_t i = groups.size(); i > 1; --i)
            std::swap (groups[i - 1], groups[(size_t) shuffle.nextInt ((int) i)]);
    }

    juce::StringArray rerun { "grolt-validate", "--level", juce::String (level), "--seed", juce::String (seed) };

    if (randomOrder)
        rerun.add ("--random-order");

    if (groupList.isNotEmpty())
        rerun.addArray (juce::StringArray { "--groups", groupList });

    if (twoCopies)
        rerun.add ("--two-copies");

    if (lv2Bundle.isNotEmpty())
        rerun.addArray (juce::StringArray { "--lv2-bundle", lv2Bundle });

    rerun.add (target);

    for (auto& word : rerun)
        word = shellWord (word);

    // JUCE's LV2 hosting reads ~/.lv2 when it starts: a bundle to test goes into a private HOME,
    // removed on every way out of main.
    PrivateHome privateHome;

    if (lv2Bundle.isNotEmpty())
    {
        const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (lv2Bundle));

        if (! bundle.isDirectory() || ! privateHome.install (bundle))
        {
            std::fprintf (stderr, "grolt-validate: cannot use the LV2 bundle '%s'\n", lv2Bundle.toRawUTF8());
            return 1;
        }
    }

    installHostXErrorHandler(); // as a host does: editors' X errors are not fatal
    juce::ScopedJuceInitialiser_GUI juce;
    Validator v;
    v.level = level;
    v.random.setSeed (seed);
    v.formats.addDefaultFormats();

    const bool isVst3 = target.endsWithIgnoreCase (".vst3");
    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* format : v.formats.getFormats())
        if (format->getName() == (isVst3 ? "VST3" : "LV2"))
            format->findAllTypesForFile (
                found, isVst3 ? juce::File::getCurrentWorkingDirectory().getChildFile (target).getFullPathName() : target);

    if (found.isEmpty())
    {
        std::fprintf (stderr, "grolt-validate: no plugin found at '%s'\n", target.toRawUTF8());
        return 1;
    }

    v.description = *found[0];
    v.report.seed = seed;
    v.report.rerun = rerun.joinIntoString (" ");

    if (isVst3)
        v.binary = juce::File (v.description.fileOrIdentifier).getChildFile ("Contents").getChildFile ("x86_64-linux")
                       .getChildFile (juce::File (v.description.fileOrIdentifier).getFileNameWithoutExtension() + ".so");
    else if (lv2Bundle.isNotEmpty())
    {
        v.lv2Folder = privateHome.folder.getChildFile (".lv2");
        v.lv2Bundle = juce::File::getCurrentWorkingDirectory().getChildFile (lv2Bundle);
        v.binary = v.lv2Bundle.getChildFile ("lib" + v.description.name + ".so");
    }

    juce::StringArray order;

    for (const auto* g : groups)
        order.add (g->name);

    std::printf ("validating %s (%s) at level %d, seed %lld, groups %s\nre-run: %s\n", v.description.name.toRawUTF8(),
                 v.description.pluginFormatName.toRawUTF8(), level, (long long) seed,
                 order.joinIntoString (",").toRawUTF8(), v.report.rerun.toRawUTF8());
    std::fflush (stdout);

    // A hang is a failure too: a group that has not finished in time ends the run with its name,
    // the seed and the command that repeats it (the bound is far above any group's time).
    std::mutex watchMutex;
    std::condition_variable watchWake;
    std::atomic<const Group*> running { nullptr };
    bool finished = false;

    std::thread watchdog (
        [&]
        {
            std::unique_lock<std::mutex> lock (watchMutex);
            const Group* watched = nullptr;

            while (! finished)
            {
                watched = running;

                if (watchWake.wait_for (lock, std::chrono::seconds (groupTimeout),
                                        [&] { return finished || running != watched; }))
                    continue;

                if (watched == nullptr)
                    continue;

                v.report.check (false, juce::String ("the group '") + watched->name + "' has not finished after "
                                           + juce::String (groupTimeout) + " s: a hang");
                privateHome.folder.deleteRecursively (false);
                std::_Exit (1);
            }
        });

    for (const auto* g : groups)
    {
        {
            const std::lock_guard<std::mutex> lock (watchMutex);
            running = g;
        }

        watchWake.notify_all();
        (v.*(g->run))();
    }

    {
        const std::lock_guard<std::mutex> lock (watchMutex);
        finished = true;
    }

    watchWake.notify_all();
    watchdog.join();

    const int failures = v.report.failures;
    std::printf ("%s: %d failure%s\n", failures == 0 ? "PASSED" : "FAILED", failures, failures == 1 ? "" : "s");

    if (failures != 0)
        std::printf ("seed %lld; re-run: %s\n", (long long) seed, v.report.rerun.toRawUTF8());

    return failures == 0 ? 0 : 1;
}
