// grolt-make-demo: writes a short test phrase (a bass line, a chord and a pulse) as a WAV file, so
// the quick start can render something without any sample file from elsewhere.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double tempo = 120.0;
    constexpr int bars = 2;

    // Equal temperament around A4: note 69 gives 440 Hz and 12 notes lower, 57, gives 220 Hz.
    double midiToHz (int note)
    {
        return 440.0 * std::pow (2.0, (note - 69) / 12.0);
    }

    /** A decaying, slightly detuned saw-ish tone: rich enough for drive and filters to show. */
    float voice (double hz, double t, double decay)
    {
        // Eight harmonics at 1/h strength, each stretched a little more than the last: for a 100
        // Hz tone the eighth lies at 800 * 1.0056 = 804.48 Hz, not 800.
        double s = 0.0;

        for (int h = 1; h <= 8; ++h)
            s += std::sin (juce::MathConstants<double>::twoPi * hz * h * t * (1.0 + 0.0007 * h)) / h;

        return (float) (s * std::exp (-t * decay));
    }

    // Writes channels 0 and 1, so the buffer must have at least two. Each sample is computed from
    // its time alone, with no state carried over. At i = 60000, t is 1.25 s: step 5 (note 48) has
    // just begun, and beat 2 is 0.25 s old.
    void render (juce::AudioBuffer<float>& out)
    {
        const double beat = 60.0 / tempo;
        const int bassLine[] = { 36, 36, 43, 41, 36, 48, 43, 39 };
        const int chord[] = { 60, 63, 67 };

        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const double t = i / sampleRate;
            const int step = (int) (t / (beat / 2.0));
            const double inStep = t - step * (beat / 2.0);
            const int beatIndex = (int) (t / beat);
            const double inBeat = t - beatIndex * beat;

            // The bass restarts on every eighth note because it runs on inStep; the eight-note
            // line wraps round, so it plays twice in two bars.
            const float bass = 0.35f * voice (midiToHz (bassLine[step % 8]), inStep, 6.0);
            float pad = 0.0f;

            // The chord runs on t, so it is struck once and fades over the whole phrase.
            for (int note : chord)
                pad += 0.08f * voice (midiToHz (note), t, 0.6);

            const float click =
                (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 60.0 * inBeat) * std::exp (-inBeat * 30.0));
            // One sweep takes 2 s, a bar at this tempo, and shifts only the chord, by up to 15
            // percent per side.
            const float pan = 0.15f * (float) std::sin (juce::MathConstants<double>::twoPi * 0.5 * t);

            out.setSample (0, i, bass + pad * (1.0f - pan) + click);
            out.setSample (1, i, bass + pad * (1.0f + pan) + click);
        }
    }
}

int main (int argc, char* argv[])
{
    // A leading dash is refused so that --help prints the usage instead of creating a file of that
    // name.
    if (argc != 2 || juce::String (argv[1]).startsWith ("-"))
    {
        std::fprintf (stderr, "usage: grolt-make-demo OUTPUT.wav\n");
        return 2;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    // 2 bars * 4 beats * 0.5 s * 48000 = 192000 samples.
    const int numSamples = (int) (bars * 4 * 60.0 / tempo * sampleRate);
    juce::AudioBuffer<float> buffer (2, numSamples);
    render (buffer);

    juce::TemporaryFile temp (file);
    {
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile());
        std::unique_ptr<juce::AudioFormatWriter> writer;

        // If the stream did not open, writer stays null, so the one test below covers both
        // failures.
        if (stream->openedOk())
            writer.reset (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));

        if (writer != nullptr)
            stream.release(); // owned by the writer now

        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (buffer, 0, numSamples))
        {
            std::fprintf (stderr, "grolt-make-demo: cannot write '%s'\n", argv[1]);
            return 1;
        }
    }

    // The block above has ended, so the writer is destroyed and the file closed before it is moved
    // into place.
    if (! temp.overwriteTargetFileWithTemporary())
    {
        std::fprintf (stderr, "grolt-make-demo: cannot write '%s'\n", argv[1]);
        return 1;
    }

    return 0;
}
