// Microbenchmarks of each stage and of the whole processBlock. Each reports ns per stereo frame
// and the multiple of realtime it runs at on one core.
//
// Every timed block is fresh audio: the input walks through a long noise recording made before the
// timing starts. A block repeated over and over would let the branch predictor learn the signal
// and report less than a host pays.

#include "framework/dsp/BlockMath.h"
#include "plugin/BitCrusher.h"
#include "plugin/DriveStage.h"
#include "plugin/GroltLowPassFilter.h"
#include "plugin/GroltProcessor.h"
#include "plugin/RateReducer.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
    using Setting = std::vector<std::pair<const char*, double>>;

    const Setting& setting (int index)
    {
        // clang-format off
        static const Setting settings[] = {
            {}, // all defaults
            { { "drive", 70 }, { "crush", 45 }, { "downsamp", 30 }, { "lowpassFreq", 1800 }, { "lowpassRes", 0.7 } }, // heavy, static
            { { "drive", 70 }, { "crush", 45 }, { "downsamp", 30 }, { "lowpassFreq", 1800 }, { "lowpassRes", 0.7 },
              { "driveModDepth", 100 }, { "crushModDepth", 100 }, { "downsampModDepth", 100 }, { "filterFreqModDepth", 100 },
              { "filterResModDepth", 100 }, { "lfoFreeRate", 3 }, { "lfoWaveform", 3 } }, // worst case, rand
            { { "drive", 70 }, { "crush", 45 }, { "downsamp", 30 }, { "lowpassFreq", 1800 }, { "lowpassRes", 0.7 },
              { "driveModDepth", 100 }, { "crushModDepth", 100 }, { "downsampModDepth", 100 }, { "filterFreqModDepth", 100 },
              { "filterResModDepth", 100 }, { "lfoFreeRate", 3 }, { "lfoWaveform", 0 } }, // worst case, sine
        };
        // clang-format on
        return settings[index];
    }

    const char* settingName (int index)
    {
        static const char* names[] = { "defaults", "heavy", "worst-rand", "worst-sine" };
        return names[index];
    }

    /** Stereo white noise at ±0.8, long enough (2^19 frames, 11 s at 48 kHz) that no
        predictor learns it. */
    const juce::AudioBuffer<float>& longNoise()
    {
        static const juce::AudioBuffer<float> noise = []
        {
            juce::AudioBuffer<float> b (2, 1 << 19);
            juce::Random random (1);
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    b.setSample (ch, i, random.nextFloat() * 1.6f - 0.8f);
            return b;
        }();
        return noise;
    }

    /** Hands out consecutive blocks of the long noise, wrapping at its end. */
    struct FreshInput
    {
        explicit FreshInput (int blockSize) : block (blockSize) {}

        void next (juce::AudioBuffer<float>& buffer)
        {
            const auto& noise = longNoise();
            if (position + block > noise.getNumSamples())
                position = 0;
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.copyFrom (ch, 0, noise, ch % 2, position, block);
            position += block;
        }

        int block, position = 0;
    };

    void report (benchmark::State& state, double sampleRate, int frames)
    {
        const double totalFrames = (double) state.iterations() * frames;
        state.counters["ns/frame"] =
            benchmark::Counter (totalFrames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["x realtime"] = benchmark::Counter (totalFrames / sampleRate, benchmark::Counter::kIsRate);
    }
}

// Whole chain: args = setting, sample rate, block size.
static void BM_ProcessBlock (benchmark::State& state)
{
    const int settingIndex = (int) state.range (0);
    const double rate = (double) state.range (1);
    const int block = (int) state.range (2);

    GroltProcessor p;
    p.initialise();
    for (const auto& [id, v] : setting (settingIndex))
        p.getParamById (id)->setValue (v, mirvak::ChangeSource::Restore, nullptr);
    p.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (2, block);
    FreshInput input (block);
    juce::MidiBuffer midi;

    for (int i = 0; i < 64; ++i) // settle the ramps
    {
        input.next (buffer);
        p.processBlock (buffer, midi);
    }

    for (auto _ : state)
    {
        input.next (buffer);
        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetLabel (settingName (settingIndex));
    report (state, rate, block);
}

BENCHMARK (BM_ProcessBlock)
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 44100, 48000, 96000 }, { 64, 512, 4096 } })
    ->ArgNames ({ "setting", "rate", "block" });

// What a block costs before a sample is touched: the same chain at 48 kHz from small host blocks
// to large ones. Per frame, 32-sample blocks should cost at most 1.25 times what 512 do.
BENCHMARK (BM_ProcessBlock)
    ->Name ("BM_ChainBlockSize")
    ->ArgsProduct ({ { 0, 1, 3 }, { 48000 }, { 32, 64, 512, 4096 } })
    ->ArgNames ({ "setting", "rate", "block" });

// The quality modes beside Standard in one run, 48 kHz, 512-sample blocks: args = setting, mode
// (0 Standard, 1 2x, 2 4x, 3 8x). The latency of each mode is reported as a counter too.
static void BM_QualityMode (benchmark::State& state)
{
    const int settingIndex = (int) state.range (0);
    const int quality = (int) state.range (1);
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    GroltProcessor p;
    p.initialise();
    for (const auto& [id, v] : setting (settingIndex))
        p.getParamById (id)->setValue (v, mirvak::ChangeSource::Restore, nullptr);
    p.setQuality (quality);
    p.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (2, block);
    FreshInput input (block);
    juce::MidiBuffer midi;

    for (int i = 0; i < 64; ++i) // settle the ramps
    {
        input.next (buffer);
        p.processBlock (buffer, midi);
    }

    for (auto _ : state)
    {
        input.next (buffer);
        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetLabel ((juce::String (settingName (settingIndex)) + " " + GroltProcessor::qualityName (quality)).toStdString());
    state.counters["latency"] = p.getLatencySamples();
    report (state, rate, block);
}

BENCHMARK (BM_QualityMode)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1, 2, 3 } })->ArgNames ({ "setting", "mode" });

// Stages on their own at 48 kHz, 512-sample blocks; arg 1 = modulated path.
static void BM_Drive (benchmark::State& state)
{
    DriveStage drive;
    drive.prepare (48000.0, 512, 2);
    juce::AudioBuffer<float> buffer (2, 512);
    FreshInput input (512);
    std::vector<float> lfo (512, 0.3f);

    for (auto _ : state)
    {
        input.next (buffer);
        const mirvak::Modulation modulation { state.range (0) == 0 ? 0.0f : 1.0f, lfo.data() };
        drive.process (buffer.getArrayOfWritePointers(), 2, 512, 0.7f, modulation);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    report (state, 48000.0, 512);
}
BENCHMARK (BM_Drive)->Arg (0)->Arg (1);

/** Runs one stage over the next block of the long noise per iteration. */
template <typename Process>
void runStage (benchmark::State& state, Process&& process)
{
    juce::AudioBuffer<float> buffer (2, 512);
    FreshInput input (512);
    std::vector<float> lfo (512, 0.3f);

    for (auto _ : state)
    {
        input.next (buffer);
        process (buffer, lfo.data());
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    report (state, 48000.0, 512);
}

static void BM_Crush (benchmark::State& state)
{
    BitCrusher crusher;
    crusher.prepare (48000.0, 512, 2);
    const float depth = state.range (0) == 1 ? 1.0f : 0.0f;
    runStage (state, [&] (juce::AudioBuffer<float>& b, const float* lfo)
              { crusher.process (b.getArrayOfWritePointers(), 2, 512, 0.45f, { depth, lfo }); });
}
BENCHMARK (BM_Crush)->Arg (0)->Arg (1);

static void BM_Downsample (benchmark::State& state)
{
    RateReducer reducer;
    reducer.prepare (48000.0, 512, 2);
    const float depth = state.range (0) == 1 ? 1.0f : 0.0f;
    runStage (state, [&] (juce::AudioBuffer<float>& b, const float* lfo)
              { reducer.process (b.getArrayOfWritePointers(), 2, 512, 0.3f, { depth, lfo }); });
}
BENCHMARK (BM_Downsample)->Arg (0)->Arg (1);

static void BM_LowPassLadder (benchmark::State& state)
{
    GroltLowPassFilter ladder;
    ladder.prepare (48000.0f, 512, 2);
    juce::AudioBuffer<float> buffer (2, 512);
    FreshInput input (512);
    std::vector<float> cutoff (512, 1800.0f), resonance (512, 0.7f);

    // arg 1: the cutoff moves every sample, as under LFO modulation
    if (state.range (0) == 1)
        for (int i = 0; i < 512; ++i)
            cutoff[(size_t) i] = 1800.0f + (float) (i & 63);

    for (auto _ : state)
    {
        input.next (buffer);
        ladder.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), cutoff.data(), resonance.data(),
                              512);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    report (state, 48000.0, 512);
}
BENCHMARK (BM_LowPassLadder)->Arg (0)->Arg (1);

// tan and exp2 of 512 arguments as the chain makes them: arg 0 a loop of library calls, arg 1
// BlockMath (the same results); reported per argument. Second arg for tan: 0 the ladder's
// arguments for cutoffs of 20 to 1800 Hz at 48 kHz (the benchmark's sweep, all below π/4), 1 a
// sweep of 20 Hz to 20 kHz (past π/4 from 12 kHz: the reduced form). exp2: the crusher's bit counts.
template <bool isTan>
static void blockMath (benchmark::State& state)
{
    const float top = state.range (1) == 1 ? 20000.0f : 1800.0f;
    std::vector<float> x (512), y (512);
    for (int i = 0; i < 512; ++i)
    {
        const float sweep = (float) (i < 256 ? i : 511 - i) / 255.0f; // up and down, as a slow LFO moves
        x[(size_t) i] = isTan ? 3.14159265f * (20.0f + (top - 20.0f) * sweep) / 48000.0f : 1.001f + 22.999f * sweep;
    }

    for (auto _ : state)
    {
        // clang-format off
        if (state.range (0) == 1)
        {
            if (isTan) mirvak::BlockMath::tan (x.data(), y.data(), 512);
            else       mirvak::BlockMath::exp2 (x.data(), y.data(), 512);
        }
        else
        {
            for (int i = 0; i < 512; ++i)
                y[(size_t) i] = isTan ? std::tan (x[(size_t) i]) : std::exp2 (x[(size_t) i]);
        }
        // clang-format on

        benchmark::DoNotOptimize (y.data());
    }

    report (state, 48000.0, 512);
}

static void BM_Tan (benchmark::State& state) { blockMath<true> (state); }
static void BM_Exp2 (benchmark::State& state) { blockMath<false> (state); }
BENCHMARK (BM_Tan)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 0, 1 })->Args ({ 1, 1 });
BENCHMARK (BM_Exp2)->Args ({ 0, 0 })->Args ({ 1, 0 });

// Baseline: a plain stereo gain, the floor any processing is measured against.
static void BM_BaselineGain (benchmark::State& state)
{
    juce::AudioBuffer<float> buffer (2, 512);
    FreshInput input (512);

    for (auto _ : state)
    {
        input.next (buffer);
        buffer.applyGain (0.5f);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    report (state, 48000.0, 512);
}
BENCHMARK (BM_BaselineGain);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
