// Counts heap allocations made while the audio thread processes: after prepareToPlay there must
// be none, whatever the parameters do. This executable interposes malloc, so it stands apart from
// the other suites.

#include "plugin/GroltProcessor.h"
#include "support/TempFolder.h"
#include "support/TestPlayHead.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <new>
#include <thread>

extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace
{
    thread_local bool counting = false; // only the test's own thread, only inside a CountScope
    std::atomic<int> allocations { 0 };

    struct CountScope
    {
        CountScope()
        {
            allocations = 0;
            counting = true;
        }
        ~CountScope() { counting = false; }
    };

    void count() noexcept
    {
        if (counting)
            allocations.fetch_add (1);
    }
}

// Interposed for this executable only: JUCE's buffers use malloc, the standard library's new
// calls it too, so counting here sees every heap allocation.
extern "C" void* malloc (std::size_t size)
{
    count();
    return __libc_malloc (size);
}
extern "C" void* calloc (std::size_t n, std::size_t size)
{
    count();
    return __libc_calloc (n, size);
}
extern "C" void* realloc (void* p, std::size_t size)
{
    count();
    return __libc_realloc (p, size);
}

TEST (Realtime, ProcessingAllocatesNothingAfterPrepare)
{
    TempFolder programFolder;
    for (int i = 0; i < 2; ++i)
        programFolder.file ("Program " + juce::String (i) + ".pmpreset")
            .replaceWithText ("<Grolt><PARAMS drive=\"" + juce::String (30 * i) + "\"/></Grolt>");

    GroltProcessor p;
    p.initialise();
    TestPlayHead head;
    p.setPlayHead (&head);

    // A host may prepare again with a larger block and the same rate: every unit must follow.
    p.prepareToPlay (48000.0, 512);
    p.prepareToPlay (48000.0, 4096);

    mirvak::MidiProgramList programs;
    programs.fillOnce (programFolder.folder,
                       [&] (const juce::File& f) { return p.getPresetManager()->isValidPresetFile (f); });
    ASSERT_EQ (programs.size(), 2);
    p.useMidiPrograms (&programs);
    p.setMidiEnabled (true);
    p.setProgramChangeEnabled (true);
    p.getMidiMapper().mapController (20, "drive");
    p.startMidiLearn ("crush"); // the next controller moved is learnt, on the audio thread

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi, noMidi;
    midi.ensureSize (256);
    noMidi.ensureSize (256);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 90), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 40), 3);
    midi.addEvent (juce::MidiMessage::programChange (1, 1), 5);

    // Every path: block and modulated stages, both filter types, fades, LFO shapes, sync, every
    // switch turned on and off again, host automation on the audio thread, a transport jump,
    // blocks at the announced size and shorter. The parameters are looked up before counting.
    struct Write
    {
        juce::AudioProcessorParameter* host;
        float normalised;
    };
    std::vector<std::vector<Write>> writes;

    {
        const std::vector<std::vector<std::pair<const char*, double>>> steps = {
            {},
            { { "drive", 70 }, { "crush", 40 }, { "downsamp", 30 } },
            { { "driveModDepth", 50 }, { "crushModDepth", 50 }, { "downsampModDepth", 50 }, { "lfoFreeRate", 4 } },
            { { "filterFreqModDepth", 80 }, { "filterResModDepth", 80 }, { "lfoWaveform", 3 } },
            { { "filterType", 1 }, { "hipassFreq", 900 }, { "hipassRes", 0.7 } },
            { { "bypassFilter", 1 } },
            { { "bypassFilter", 0 }, { "lfoSyncOrFree", 1 }, { "lfoSyncedPeriod", 22 }, { "filterType", 0 } },
            { { "dryWetLink", 1 }, { "dry", 6 }, { "bypassWetSignal", 1 }, { "bypassDrySignal", 1 } },
            { { "dryWetLink", 0 }, { "bypassWetSignal", 0 }, { "bypassDrySignal", 0 }, { "lfoSyncOrFree", 0 }, { "bypassFilter", 1 } },
        };

        for (const auto& step : steps)
        {
            writes.emplace_back();

            for (const auto& [id, v] : step)
            {
                auto* param = p.getParamById (id);
                writes.back().push_back (
                    { p.getHostParameter (p.getParamSet().indexOf (param)), (float) param->convertToNormalised (v) });
            }
        }
    }

    // Every quality mode, each switched to while audio runs (the switch itself fades on the
    // audio thread); the preference is set on this, the message, thread.
    bool first = true;

    for (int quality : { GroltProcessor::standard, GroltProcessor::x2, GroltProcessor::x4, GroltProcessor::x8,
                         GroltProcessor::standard })
    {
        p.setQuality (quality);
        int counted = 0;

        // Runs on its own thread, as a host's audio thread does (host writes made on the message
        // thread may post a message; that is the message thread's business).
        std::thread audioThread (
            [&]
            {
                CountScope scope;

                for (const auto& step : writes)
                {
                    for (const auto& w : step)
                        w.host->setValue (w.normalised);

                    for (int block : { 4096, 100, 1, 4096 })
                    {
                        testsignals::fillSine (buffer, 220.0, 48000.0, 0.8f);
                        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, block);
                        p.processBlock (view, first ? midi : noMidi);
                        first = false;
                        head.advance (block, 48000.0);
                    }

                    head.samples += 100000; // a jump
                }

                counted = allocations.load();
            });

        audioThread.join();
        EXPECT_EQ (counted, 0) << "quality " << quality;
        EXPECT_EQ (p.getLatencySamples(), p.getLatencyFor (quality));
    }

    // The MIDI did reach the processor: the controller, the learnt one and the program change.
    EXPECT_EQ (p.getMidiMapper().getControllerFor ("crush"), 21);
    EXPECT_TRUE (p.applyPendingProgramChange());
    p.stopMidiLearn();
    p.useMidiPrograms (nullptr);
    p.setPlayHead (nullptr);
}

TEST (Realtime, OnlyABlockLongerThanAnnouncedGrowsTheBuffers)
{
    GroltProcessor p;
    p.initialise();
    p.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> big (2, 4096);
    big.clear();
    juce::MidiBuffer midi;

    int first = 0, second = 0;

    {
        CountScope scope;
        p.processBlock (big, midi);
        first = allocations.load();
    }

    {
        CountScope scope;
        p.processBlock (big, midi);
        second = allocations.load();
    }

    EXPECT_GT (first, 0);
    EXPECT_EQ (second, 0);
}

TEST (Realtime, APluginLoadedWithDlopenAllocatesNothingOnAFreshAudioThread)
{
    // Hosts load the plugin with dlopen and run it on audio threads that have never touched it.
    // There, storage the code keeps per thread must already exist: glibc would allocate it on
    // the thread's first touch, inside the first block.
    void* library = dlopen (GROLT_REALTIME_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();

    using Create = void* (*) (double, int);
    using Process = void (*) (void*, float* const*, int, float);
    using Destroy = void (*) (void*);
    auto create = reinterpret_cast<Create> (dlsym (library, "groltProbeCreate"));
    auto process = reinterpret_cast<Process> (dlsym (library, "groltProbeProcess"));
    auto destroy = reinterpret_cast<Destroy> (dlsym (library, "groltProbeDestroy"));
    ASSERT_TRUE (create != nullptr && process != nullptr && destroy != nullptr);

    constexpr int blockSize = 256;
    auto* instance = create (48000.0, blockSize);
    std::vector<float> left (blockSize, 0.25f), right (blockSize, -0.25f);
    float* channels[] = { left.data(), right.data() };
    process (instance, channels, blockSize, 0.3f); // the loading thread has touched it

    for (float drive : { 0.5f, 0.7f })
    {
        int counted = -1;
        std::thread freshAudioThread (
            [&]
            {
                CountScope scope;
                process (instance, channels, blockSize, drive);
                counted = allocations.load();
            });
        freshAudioThread.join();
        EXPECT_EQ (counted, 0) << "drive " << drive;
    }

    destroy (instance);
    dlclose (library);
}

namespace
{
    struct ThreadLocalLayout
    {
        bool readable = false, staticTls = false;
        std::uint64_t size = 0;
    };

    /** The thread-local segment of a 64-bit ELF library and whether it asks for static storage. */
    ThreadLocalLayout threadLocalLayoutOf (const juce::File& library)
    {
        ThreadLocalLayout layout;
        juce::MemoryBlock data;

        if (! library.loadFileAsData (data) || data.getSize() < sizeof (Elf64_Ehdr))
            return layout;

        const auto* bytes = static_cast<const char*> (data.getData());
        Elf64_Ehdr header;
        std::memcpy (&header, bytes, sizeof (header));

        if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
            header.e_phoff + (std::uint64_t) header.e_phnum * sizeof (Elf64_Phdr) > data.getSize())
            return layout;

        layout.readable = true;

        for (int i = 0; i < header.e_phnum; ++i)
        {
            Elf64_Phdr segment;
            std::memcpy (&segment, bytes + header.e_phoff + (std::uint64_t) i * sizeof (Elf64_Phdr), sizeof (segment));

            if (segment.p_type == PT_TLS)
                layout.size = segment.p_memsz;

            if (segment.p_type == PT_DYNAMIC && segment.p_offset + segment.p_filesz <= data.getSize())
            {
                for (std::uint64_t at = 0; at + sizeof (Elf64_Dyn) <= segment.p_filesz; at += sizeof (Elf64_Dyn))
                {
                    Elf64_Dyn entry;
                    std::memcpy (&entry, bytes + segment.p_offset + at, sizeof (entry));

                    if (entry.d_tag == DT_FLAGS && (entry.d_un.d_val & DF_STATIC_TLS) != 0)
                        layout.staticTls = true;
                }
            }
        }

        return layout;
    }
}

TEST (Realtime, ThePluginsKeepTheirThreadLocalDataStaticAndSmall)
{
    // Loaded with dlopen, a library's thread-local data is made for each thread at its first
    // touch, with malloc, unless the library asks for static storage; that storage is set aside
    // when the library loads, from a few hundred bytes that glibc keeps for every such library of
    // the process, so it must stay small or loading fails.
    for (const auto* path : { GROLT_VST3_BINARY_PATH, GROLT_LV2_BINARY_PATH, GROLT_VST2_BINARY_PATH })
    {
        const auto layout = threadLocalLayoutOf (juce::File (path));
        ASSERT_TRUE (layout.readable) << path;
        EXPECT_TRUE (layout.staticTls) << path;
        EXPECT_LE (layout.size, 64u) << path;
    }
}
