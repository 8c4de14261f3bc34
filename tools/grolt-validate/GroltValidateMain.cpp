// grolt-validate: loads a built plugin (VST3 bundle or LV2 URI) through JUCE's hosting classes and
// runs the checks a host-side validator makes, with a fixed seed and a strictness level.
//
//   grolt-validate [--level 1..10] [--seed N] [--lv2-bundle DIR] (PATH.vst3 | LV2-URI)
//
// Exit status 0 when every check passes, 1 when any fails (each failure is printed), 2 for usage.

#include "tools/common/HostXErrorHandler.h"
#include "tools/common/DispatchNextMessage.h"
#include "tools/common/SettleHostedEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
    // Gathers the outcome of the run: a failed check is printed and counted, and the run goes on.
    // The count at the end decides the exit status of main.
    struct Report
    {
        // Prints nothing when the check passes. The text in what is built by the caller either
        // way, so long messages cost time inside tight loops.
        void check (bool ok, const juce::String& what)
        {
            if (! ok)
            {
                ++failures;
                std::printf ("  FAIL  %s\n", what.toRawUTF8());
            }
        }

        // The flush puts the heading out at once, so if the plugin takes the process down, the
        // last heading printed tells which section was running.
        void section (const juce::String& name)
        {
            std::printf ("%s\n", name.toRawUTF8());
            std::fflush (stdout);
        }
        int failures = 0;
    };

    // Holds what the checks share. main must set level, seed random, add the formats and fill
    // description before the first check runs. The checks open their own instances through open(),
    // so no plugin state passes from one section to the next.
    struct Validator
    {
        juce::AudioPluginFormatManager formats;
        juce::PluginDescription description;
        int level = 5;
        // One generator serves several sections in turn, so with the same seed the numbers a
        // section gets depend on what was drawn before it. An extra draw, or a new order of
        // sections, changes the input of the later ones.
        juce::Random random;
        Report report;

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

            // A run without a display skips this section without counting a failure, so it can
            // still end as passed.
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
            juce::AudioBuffer<float> buffer (channelsOf (*p), 256);
            juce::MidiBuffer midi;

            for (int round = 0; round < 2 + level; ++round)
            {
                // The caller owns the editor, while the processor keeps a plain pointer to it as
                // its active editor.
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
                    // Keeps the position and asks for the new size only.
                    auto bounds = editor->getBounds().withSize (size.x, size.y);

                    // The constrainer may change the bounds it is given. The last four flags stand
                    // for top, left, bottom and right, so this acts like dragging the bottom right
                    // corner.
                    if (auto* constrainer = editor->getConstrainer())
                        constrainer->checkBounds (bounds, editor->getBounds(), { 0, 0, 10000, 10000 }, false, false, true, true);

                    editor->setBounds (bounds);
                    // Gives the window system and the editor time to handle the resize before the
                    // size is read again below.
                    pumpMessages (30);
                    fillNoise (buffer, 256);
                    p->processBlock (buffer, midi);
                    report.check (editor->getWidth() > 0 && editor->getHeight() > 0,
                                  "the editor keeps a size after a resize to " + juce::String (size.x) + " x " + juce::String (size.y));
                }

                settleHostedEditor (*editor);
                // Clears the processor's pointer while the editor still exists. Without it,
                // createEditorIfNeeded() in the next round would hand back the deleted editor.
                p->editorBeingDeleted (editor.get());
                editor.reset();
                pumpMessages (10);
            }

            p->releaseResources();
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

    // Returns the exit status for wrong usage, so that main can print and leave with one
    // statement.
    int usage()
    {
        std::fprintf (stderr,
                      "usage: grolt-validate [--level 1..10] [--seed N] [--lv2-bundle DIR] (PATH.vst3 | LV2-URI)\n");
        return 2;
    }
}

int main (int argc, char* argv[])
{
    // The editors it opens must not ask the maker's server for updates.
    setenv ("MIRVAK_NO_NETWORK", "1", 1);

    int level = 5;
    juce::int64 seed = 1;
    juce::String target, lv2Bundle;

    // An option given last without its value, an unknown option and a second target all end in the
    // usage text.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        // clang-format off
        if (arg == "--level" && i + 1 < argc)        level = juce::String (argv[++i]).getIntValue();
        else if (arg == "--seed" && i + 1 < argc)    seed = juce::String (argv[++i]).getLargeIntValue();
        else if (arg == "--lv2-bundle" && i + 1 < argc) lv2Bundle = argv[++i];
        else if (! arg.startsWith ("-") && target.isEmpty()) target = arg;
        else return usage();
        // clang-format on
    }

    // Text that is not a number is read as 0, so "--level abc" is turned away here too.
    if (target.isEmpty() || level < 1 || level > 10)
        return usage();

    // JUCE's LV2 hosting reads ~/.lv2 when it starts: a bundle to test goes into a private HOME,
    // removed on every way out of main.
    PrivateHome privateHome;

    if (lv2Bundle.isNotEmpty())
    {
        // A relative path is taken from the current directory; an absolute one is used as it is.
        const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (lv2Bundle));

        if (! bundle.isDirectory() || ! privateHome.install (bundle))
        {
            std::fprintf (stderr, "grolt-validate: cannot use the LV2 bundle '%s'\n", lv2Bundle.toRawUTF8());
            return 1;
        }
    }

    installHostXErrorHandler(); // as a host does: editors' X errors are not fatal
    // Order matters here: JUCE must start after HOME has been set and before the validator is
    // made. Locals are destroyed in reverse, so the validator goes first, then JUCE, and the
    // private HOME last.
    juce::ScopedJuceInitialiser_GUI juce;
    Validator v;
    v.level = level;
    v.random.setSeed (seed);
    v.formats.addDefaultFormats();

    // The ending alone decides the format; a target without .vst3 is taken as an LV2 URI.
    const bool isVst3 = target.endsWithIgnoreCase (".vst3");
    juce::OwnedArray<juce::PluginDescription> found;

    // A VST3 target is turned into a full path, while a URI must reach the LV2 format unchanged.
    for (auto* format : v.formats.getFormats())
        if (format->getName() == (isVst3 ? "VST3" : "LV2"))
            format->findAllTypesForFile (
                found, isVst3 ? juce::File::getCurrentWorkingDirectory().getChildFile (target).getFullPathName() : target);

    if (found.isEmpty())
    {
        std::fprintf (stderr, "grolt-validate: no plugin found at '%s'\n", target.toRawUTF8());
        return 1;
    }

    // A bundle can hold several plugins; only the first one found is validated.
    v.description = *found[0];
    std::printf ("validating %s (%s) at level %d, seed %lld\n", v.description.name.toRawUTF8(),
                 v.description.pluginFormatName.toRawUTF8(), level, (long long) seed);

    // A section that cannot open the plugin returns early after reporting it, and the next ones
    // still run.
    v.openAndClose();
    v.parameters();
    v.processing();
    v.automation();
    v.state();
    v.bypassSilenceAndTail();
    v.editor();

    std::printf ("%s: %d failure%s\n", v.report.failures == 0 ? "PASSED" : "FAILED", v.report.failures,
                 v.report.failures == 1 ? "" : "s");
    return v.report.failures == 0 ? 0 : 1;
}
