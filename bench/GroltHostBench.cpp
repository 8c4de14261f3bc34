// grolt-host-bench: loads plugin binaries through JUCE's hosting classes, as a host would, and
// times the same audio through each in one run: Grolt's VST3 and LV2 builds and LV2 peers from
// Debian, with a trivial gain plugin as the floor. The audio is a long noise recording walked
// block by block, never one block repeated, so no plugin's branches learn the signal. Prints a table of ns per frame,
// multiples of realtime and ratios to the floor and to each peer.
//
// Usage: grolt-host-bench [--seconds S] [--rate R] [--block N]

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
    // One row of the table to be measured. The meaning of identifier depends on format: main gives
    // a file path for VST3 and a plugin URI for LV2. The two flags default to false, which marks a
    // peer.
    struct Entry
    {
        juce::String label, format, identifier;
        std::vector<std::pair<juce::String, float>> settings; // host parameter name, normalised value
        bool isFloor = false, isOurs = false;
    };

    // Outcome for one entry. While loaded is false, error says why and the numbers keep their
    // zeros, so readers check loaded before they use nsPerFrame.
    struct Result
    {
        Entry entry;
        bool loaded = false;
        juce::String error;
        int channels = 0;
        double nsPerFrame = 0.0;
    };

    // Finds, loads, configures and times one plugin. A failure to find or load it comes back as a
    // Result with error set, so one absent peer doesn't stop the others from being measured. The
    // instance is destroyed on return, before main measures the next entry.
    Result measure (juce::AudioPluginFormatManager& formats, const Entry& entry, const juce::AudioBuffer<float>& noise,
                    double rate, int block, double seconds)
    {
        Result result;
        result.entry = entry;
        juce::OwnedArray<juce::PluginDescription> found;

        // Only the format named by the entry is searched, so the VST3 and LV2 builds stay separate
        // rows.
        for (auto* format : formats.getFormats())
            if (format->getName() == entry.format)
                format->findAllTypesForFile (found, entry.identifier);

        if (found.isEmpty())
        {
            result.error = "not found";
            return result;
        }

        juce::String error;
        auto plugin = formats.createPluginInstance (*found[0], rate, block, error);

        if (plugin == nullptr)
        {
            result.error = error.isNotEmpty() ? error : "cannot load";
            return result;
        }

        // Settings are matched by the displayed parameter name, and a name that matches nothing is
        // passed over without an error. Renaming a plugin parameter therefore means changing the
        // lists in main too.
        for (const auto& [name, value] : entry.settings)
            for (auto* p : plugin->getParameters())
                if (p->getName (100) == name)
                    p->setValue (value);

        plugin->setRateAndBufferSizeDetails (rate, block);
        plugin->prepareToPlay (rate, block);
        // processBlock works in place, so the buffer must hold the larger of the input and output
        // counts.
        result.channels = std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());

        // Whole blocks only: 2 s at 48000 Hz in blocks of 512 is 187.5, cut to 187. The minimum of
        // one keeps the division for nsPerFrame valid.
        const int blocksPerRun = std::max (1, (int) (seconds * rate / block));
        const auto& source = noise;
        juce::AudioBuffer<float> buffer (std::max (result.channels, 1), block);

        juce::MidiBuffer midi;
        // Lives outside runOnce so that each run carries on in the noise where the last one
        // stopped.
        int position = 0;
        auto runOnce = [&]
        {
            // The copy of the input is inside the timed span, for the floor plugin as for the
            // others.
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < blocksPerRun; ++b)
            {
                // Wraps before a block would read past the end; a remainder shorter than a block
                // is skipped.
                if (position + block > source.getNumSamples())
                    position = 0;
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.copyFrom (ch, 0, source, ch % source.getNumChannels(), position, block);
                position += block;
                plugin->processBlock (buffer, midi);
                // Drops events the plugin may have written, which would otherwise be its input for
                // the next block.
                midi.clear();
            }
            return std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
        };

        runOnce(); // warm-up: ramps, caches, parameter changes delivered
        std::vector<double> runs;
        for (int r = 0; r < 5; ++r)
            runs.push_back (runOnce());

        // The median, the third of five sorted times, ignores a single run disturbed by other work
        // on the machine.
        std::sort (runs.begin(), runs.end());
        result.nsPerFrame = runs[runs.size() / 2] / ((double) blocksPerRun * block);
        result.loaded = true;
        plugin->releaseResources();
        return result;
    }

    /** JUCE's LV2 hosting only looks in ~/.lv2 and the system folders: give it a private HOME
        that holds the bundle just built. */
    void stageLv2Bundle()
    {
        // The folder name is fixed, so whatever an earlier run left is deleted before the bundle
        // is copied in.
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("grolt-host-bench-home");
        home.deleteRecursively();
        const juce::File bundle (GROLT_LV2_BUNDLE_PATH);
        bundle.copyDirectoryTo (home.getChildFile (".lv2").getChildFile (bundle.getFileName()));
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }
}

int main (int argc, char* argv[])
{
    double seconds = 2.0, rate = 48000.0;
    int block = 512;

    // Options come in pairs of name and value. Text that isn't a number reads as 0 and is raised
    // to the option's minimum.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String opt (argv[i]), val (argv[i + 1]);
        if (opt == "--seconds")
            seconds = std::max (0.1, val.getDoubleValue());
        else if (opt == "--rate")
            rate = std::max (8000.0, val.getDoubleValue());
        else if (opt == "--block")
            block = std::max (1, val.getIntValue());
        else
        {
            std::fprintf (stderr, "usage: grolt-host-bench [--seconds S] [--rate R] [--block N]\n");
            return 2;
        }
    }

    // HOME must be replaced before the formats are set up, because the LV2 search depends on it.
    stageLv2Bundle();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();

    // Heavy: drive 70 %, crush 45 %, downsamp 30 %, low-pass at 1800 Hz (0.5736 on the skewed
    // range) with resonance 0.7. Worst: heavy with every depth at 100 % and the LFO at 3 Hz.
    const std::vector<std::pair<juce::String, float>> heavy = {
        { "Drive", 0.7f },           { "Crush", 0.45f },      { "Downsamp", 0.3f },
        { "Lowpass Freq", 0.5736f }, { "Lowpass Res", 0.7f },
    };
    auto worst = heavy;
    for (const char* depth :
         { "Drive Mod Depth", "Crush Mod Depth", "Downsamp Mod Depth", "Filter Freq Mod Depth", "Filter Res Mod Depth" })
        worst.push_back ({ depth, 1.0f });
    worst.push_back ({ "LFO Free Rate", 0.6f });
    // Copied only once the shared settings are complete, so the two lists differ in the waveform
    // alone: the two ends of its normalised range.
    auto worstSine = worst, worstRand = worst;
    worstSine.push_back ({ "LFO Waveform", 0.0f });
    worstRand.push_back ({ "LFO Waveform", 1.0f });

    std::vector<Entry> entries;
    for (const char* format : { "VST3", "LV2" })
    {
        const juce::String id = juce::String (format) == "VST3" ? GROLT_VST3_PATH : GROLT_LV2_URI;
        entries.push_back ({ "Grolt (defaults)", format, id, {}, false, true });
        entries.push_back ({ "Grolt (heavy)", format, id, heavy, false, true });
        entries.push_back ({ "Grolt (worst, sine)", format, id, worstSine, false, true });
        entries.push_back ({ "Grolt (worst, rand)", format, id, worstRand, false, true });
    }
    entries.push_back ({ "mda Degrade", "LV2", "http://drobilla.net/plugins/mda/Degrade", {} });
    entries.push_back ({ "mda RezFilter", "LV2", "http://drobilla.net/plugins/mda/RezFilter", {} });
    entries.push_back ({ "Calf Crusher", "LV2", "http://calf.sourceforge.net/plugins/Crusher", {} });
    entries.push_back ({ "eg-amp (floor)", "LV2", "http://lv2plug.in/plugins/eg-amp", {}, true });

    // 2^19 frames of stereo noise at ±0.8 (11 s at 48 kHz), made before any timing.
    juce::AudioBuffer<float> noise (2, 1 << 19);
    // The fixed seed gives every launch the same noise, which keeps results comparable between
    // launches.
    juce::Random random (7);
    for (int ch = 0; ch < noise.getNumChannels(); ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, random.nextFloat() * 1.6f - 0.8f);

    std::vector<Result> results;
    for (const auto& e : entries)
        results.push_back (measure (formats, e, noise, rate, block, seconds));

    // Costs are scaled to two channels so that mono and stereo plugins compare: 3 ns per frame on
    // one channel counts as 6. It stays 0 if the floor plugin didn't load, and the last column
    // then prints 0.0.
    double floorPerStereoFrame = 0.0;
    for (const auto& r : results)
        if (r.entry.isFloor && r.loaded)
            floorPerStereoFrame = r.nsPerFrame * 2.0 / std::max (r.channels, 1);

    std::printf ("%.0f Hz, blocks of %d, %.1f s of audio per run, median of 5 runs, one thread\n\n", rate, block, seconds);
    std::printf ("| plugin | format | channels | ns/frame | ns/stereo frame | x realtime (stereo) | x floor |\n");
    std::printf ("|---|---|---|---|---|---|---|\n");

    for (const auto& r : results)
    {
        if (! r.loaded)
        {
            std::printf ("| %s | %s | - | %s | | | |\n", r.entry.label.toRawUTF8(), r.entry.format.toRawUTF8(),
                         r.error.toRawUTF8());
            continue;
        }

        // At 48000 Hz a frame lasts about 20833 ns, so 100 ns per stereo frame prints as 208 times
        // realtime.
        const double perStereo = r.nsPerFrame * 2.0 / std::max (r.channels, 1);
        std::printf ("| %s | %s | %d | %.2f | %.2f | %.0f | %.1f |\n", r.entry.label.toRawUTF8(),
                     r.entry.format.toRawUTF8(), r.channels, r.nsPerFrame, perStereo, 1.0e9 / rate / perStereo,
                     floorPerStereoFrame > 0.0 ? perStereo / floorPerStereoFrame : 0.0);
    }

    std::printf ("\nGrolt per stereo frame relative to each peer (below 1: Grolt is faster)\n\n| Grolt | ");
    // These pointers refer into results, which must not grow from here on.
    std::vector<const Result*> peers;
    for (const auto& r : results)
        if (! r.entry.isOurs && ! r.entry.isFloor && r.loaded)
            peers.push_back (&r);
    for (auto* p : peers)
        std::printf ("%s | ", p->entry.label.toRawUTF8());
    std::printf ("\n|---|");
    for (size_t i = 0; i < peers.size(); ++i)
        std::printf ("---|");
    std::printf ("\n");

    // One row for each Grolt entry that loaded, with columns in the order of peers as in the
    // header. 40 ns against a peer's 80 prints 0.50.
    for (const auto& r : results)
    {
        if (! r.entry.isOurs || ! r.loaded)
            continue;

        std::printf ("| %s %s | ", r.entry.label.toRawUTF8(), r.entry.format.toRawUTF8());
        const double ours = r.nsPerFrame * 2.0 / std::max (r.channels, 1);
        for (auto* p : peers)
            std::printf ("%.2f | ", ours / (p->nsPerFrame * 2.0 / std::max (p->channels, 1)));
        std::printf ("\n");
    }

    return 0;
}
