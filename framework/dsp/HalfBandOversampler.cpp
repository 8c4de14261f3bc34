#include "HalfBandOversampler.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <complex>

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define MIRVAK_HALFBAND_SSE 1
#endif

namespace mirvak
{

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** The coefficients of the order 2n + 1 elliptic half-band low-pass with passband edge
        passbandEdge. Its poles lie on the imaginary axis of the z-plane; with k the selectivity
        tan²(π·edge) and q the nome of k, the Jacobi elliptic values that place them come from the
        theta series, which converge in a handful of terms since q is small. */
    std::vector<double> ellipticHalfBand (int n, double passbandEdge)
    {
        const double t = std::tan (pi * passbandEdge);
        const double k = t * t;
        const double kPrime = std::sqrt (1.0 - k * k);
        const double e = 0.5 * (1.0 - std::sqrt (kPrime)) / (1.0 + std::sqrt (kPrime));
        const double e4 = e * e * e * e;
        const double q = e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));
        const int order = 2 * n + 1;
        std::vector<double> a;

        for (int i = 1; i <= n; ++i)
        {
            double numerator = 0.0, denominator = 1.0;

            for (int m = 0; m < 16; ++m)
            {
                const double sign = (m & 1) != 0 ? -1.0 : 1.0;
                numerator += sign * std::pow (q, m * (m + 1)) * std::sin ((2 * m + 1) * pi * i / order);

                if (m > 0)
                    denominator += 2.0 * sign * std::pow (q, m * m) * std::cos (2 * m * pi * i / order);
            }

            const double w = 2.0 * std::pow (q, 0.25) * numerator / denominator;
            const double w2 = w * w;
            const double b = std::sqrt ((1.0 - w2 * k) * (1.0 - w2 / k)) / (1.0 + w2);
            a.push_back ((1.0 - b) / (1.0 + b));
        }

        std::sort (a.begin(), a.end());
        return a;
    }

    /** Four floats in one register where the CPU has them. */
   #if MIRVAK_HALFBAND_SSE
    struct Lanes
    {
        __m128 v;

        static Lanes load (const float* p) noexcept { return { _mm_load_ps (p) }; }
        static Lanes make (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
        void store (float* p) const noexcept { _mm_store_ps (p, v); }
        friend Lanes operator+ (Lanes x, Lanes y) noexcept { return { _mm_add_ps (x.v, y.v) }; }
        friend Lanes operator- (Lanes x, Lanes y) noexcept { return { _mm_sub_ps (x.v, y.v) }; }
        friend Lanes operator* (Lanes x, Lanes y) noexcept { return { _mm_mul_ps (x.v, y.v) }; }
    };
   #else
    struct Lanes
    {
        float v[4];

        static Lanes load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
        static Lanes make (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
        void store (float* p) const noexcept { for (int i = 0; i < 4; ++i) p[i] = v[i]; }
        friend Lanes operator+ (Lanes x, Lanes y) noexcept { for (int i = 0; i < 4; ++i) x.v[i] += y.v[i]; return x; }
        friend Lanes operator- (Lanes x, Lanes y) noexcept { for (int i = 0; i < 4; ++i) x.v[i] -= y.v[i]; return x; }
        friend Lanes operator* (Lanes x, Lanes y) noexcept { for (int i = 0; i < 4; ++i) x.v[i] *= y.v[i]; return x; }
    };
   #endif

    /** The chains over one block: next (n) gives sample n's four lane inputs, put (n, lanes)
        takes the four outputs. Sections is a constant so that the state stays in registers.
        Section: y[n] = a·(x[n] − y[n−1]) + x[n−1]; its last output is the next one's last input. */
    template <size_t sections, typename Next, typename Put>
    void runChains (const float* coefficients, float* state, int numSamples, Next next, Put put) noexcept
    {
        Lanes a[sections], s[sections + 1];

        for (size_t i = 0; i < sections; ++i)
            a[i] = Lanes::load (coefficients + 4 * i);

        for (size_t i = 0; i <= sections; ++i)
            s[i] = Lanes::load (state + 4 * i);

        for (int n = 0; n < numSamples; ++n)
        {
            Lanes x = next (n);

            for (size_t i = 0; i < sections; ++i)
            {
                const Lanes y = a[i] * (x - s[i + 1]) + s[i];
                s[i] = x;
                x = y;
            }

            s[sections] = x;
            put (n, x);
        }

        for (size_t i = 0; i <= sections; ++i)
            s[i].store (state + 4 * i);
    }

    template <typename Next, typename Put>
    void runChains (int sections, const float* coefficients, float* state, int numSamples, Next next, Put put) noexcept
    {
        switch (sections)
        {
            case 1: runChains<1> (coefficients, state, numSamples, next, put); break;
            case 2: runChains<2> (coefficients, state, numSamples, next, put); break;
            case 3: runChains<3> (coefficients, state, numSamples, next, put); break;
            case 4: runChains<4> (coefficients, state, numSamples, next, put); break;
            case 5: runChains<5> (coefficients, state, numSamples, next, put); break;
            case 6: runChains<6> (coefficients, state, numSamples, next, put); break;
            case 7: runChains<7> (coefficients, state, numSamples, next, put); break;
            default: runChains<8> (coefficients, state, numSamples, next, put); break;
        }
    }

    /** Low-frequency group delay of one stage at its own rate: each section (a + z⁻²)/(1 + a·z⁻²)
        delays by 2(1 − a)/(1 + a), the second chain one sample more, and the stage is their mean. */
    double stageDelay (const std::vector<double>& coefficients)
    {
        double sum = 1.0;

        for (double a : coefficients)
            sum += 2.0 * (1.0 - a) / (1.0 + a);

        return 0.5 * sum;
    }
}

std::vector<double> HalfBandOversampler::design (double passbandEdge, double stopbandDb)
{
    passbandEdge = std::clamp (passbandEdge, 0.001, 0.249);
    const double limit = std::pow (10.0, -std::abs (stopbandDb) / 20.0);
    std::vector<double> a;

    for (int n = 1; n <= 32; ++n) // 32 sections reach far beyond what single precision can use
    {
        a = ellipticHalfBand (n, passbandEdge);

        if (magnitude (a, 0.5 - passbandEdge) <= limit)
            break;
    }

    return a;
}

double HalfBandOversampler::magnitude (const std::vector<double>& coefficients, double frequency)
{
    const std::complex<double> z = std::polar (1.0, 2.0 * pi * frequency);
    const std::complex<double> z2 = 1.0 / (z * z);
    std::complex<double> chains[2] = { 1.0, 1.0 };

    for (size_t i = 0; i < coefficients.size(); ++i)
        chains[i & 1] *= (coefficients[i] + z2) / (1.0 + coefficients[i] * z2);

    return std::abs (0.5 * (chains[0] + chains[1] / z));
}

HalfBandOversampler::HalfBandOversampler (int factorToUse)
{
    factor = factorToUse >= 6 ? 8 : (factorToUse >= 3 ? 4 : 2);
    numStages = factor == 8 ? 3 : (factor == 4 ? 2 : 1);
}

void HalfBandOversampler::prepare (double, int maximumBlockSize, int numChannels)
{
    maxBlock = std::max (maximumBlockSize, 1);
    channels = std::clamp (numChannels, 1, maxChannels);
    stages.assign ((size_t) numStages, {});
    buffers.assign ((size_t) numStages, {});
    pointers.assign ((size_t) numStages, {});
    latency = 0.0;

    for (int s = 0; s < numStages; ++s)
    {
        // The first stage passes 23/24 of the host's Nyquist, so the top of the band stays flat
        // while the harmonics just above it are stopped; the later stages pass the host's band
        // and stop only what folds into it, so a wide transition does and a few sections suffice.
        // 120 dB keeps the images that the drive would mix back into the band below the aliasing
        // figures.
        const double edge = s == 0 ? 23.0 / 96.0 : 1.0 / (double) (2 << (s + 1));
        auto a = design (edge, 120.0);

        // The lanes want as many sections in one chain as in the other: an odd count gets one
        // more, which only deepens the stopband.
        if (a.size() % 2 != 0)
            a = ellipticHalfBand ((int) a.size() + 1, std::clamp (edge, 0.001, 0.249));

        a.resize (std::min (a.size(), (size_t) 16)); // as many as the lanes' runner holds
        auto& stage = stages[(size_t) s];
        const size_t sections = a.size() / 2;

        for (Filter* filter : { &stage.up, &stage.down })
        {
            filter->a.assign (sections, {});
            filter->state.assign (sections + 1, {});

            for (size_t i = 0; i < sections; ++i)
                for (int lane = 0; lane < 4; ++lane)
                    filter->a[i].v[lane] = (float) a[2 * i + (size_t) (lane & 1)];
        }

        // An up/down pair delays by the stage's delay twice, at 2^(s+1) times the host rate.
        latency += 2.0 * stageDelay (a) / (double) (2 << s);

        const size_t length = (size_t) maxBlock << (s + 1);

        for (int ch = 0; ch < maxChannels; ++ch)
        {
            buffers[(size_t) s][(size_t) ch].assign (length, 0.0f);
            pointers[(size_t) s][(size_t) ch] = buffers[(size_t) s][(size_t) ch].data();
        }
    }

    spare.assign ((size_t) maxBlock, 0.0f);
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        for (Filter* filter : { &stage.up, &stage.down })
            std::fill (filter->state.begin(), filter->state.end(), Quad {});

        stage.downHeld[0] = stage.downHeld[1] = 0.0f;
    }
}

void HalfBandOversampler::flushTiny (Filter& filter) noexcept
{
    // The sections ring down slowly on silence; far below audibility they become zero instead
    // of denormals.
    for (auto& quad : filter.state)
        for (float& v : quad.v)
            if (std::abs (v) < 1.0e-15f)
                v = 0.0f;
}

float* const* HalfBandOversampler::upsample (const float* const* input, int numChannels, int numSamples) noexcept
{
    // The fast sections of the later stages die away within a block once their input is zero:
    // without flushing they would pass through denormals, which cost a hundred times more.
    const juce::ScopedNoDenormals noDenormals;
    numChannels = std::min (numChannels, channels);
    numSamples = std::clamp (numSamples, 0, maxBlock);

    if (numChannels <= 0 || stages.empty())
        return pointers.empty() ? nullptr : pointers.back().data();

    for (int s = 0; s < numStages; ++s)
    {
        auto& stage = stages[(size_t) s];
        const float* left = s == 0 ? input[0] : pointers[(size_t) s - 1][0];
        const float* right = numChannels > 1 ? (s == 0 ? input[1] : pointers[(size_t) s - 1][1]) : left;
        float* outLeft = pointers[(size_t) s][0];
        float* outRight = pointers[(size_t) s][1];

        // Each input sample feeds both chains; their outputs are the even and the odd sample.
        runChains ((int) stage.up.a.size(), stage.up.a.front().v, stage.up.state.front().v, numSamples << s,
                   [left, right] (int n) { return Lanes::make (left[n], left[n], right[n], right[n]); },
                   [outLeft, outRight] (int n, Lanes y)
                   {
                       alignas (16) float out[4];
                       y.store (out);
                       outLeft[2 * n] = out[0];
                       outLeft[2 * n + 1] = out[1];
                       outRight[2 * n] = out[2];
                       outRight[2 * n + 1] = out[3];
                   });

        flushTiny (stage.up);
    }

    return pointers[(size_t) numStages - 1].data();
}

void HalfBandOversampler::downsample (float* const* output, int numChannels, int numSamples) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    numChannels = std::min (numChannels, channels);
    numSamples = std::clamp (numSamples, 0, maxBlock);

    if (numChannels <= 0 || stages.empty())
        return;

    for (int s = numStages - 1; s >= 0; --s)
    {
        auto& stage = stages[(size_t) s];
        const float* left = pointers[(size_t) s][0];
        const float* right = pointers[(size_t) s][1];
        float* outLeft = s == 0 ? output[0] : pointers[(size_t) s - 1][0];
        float* outRight = s == 0 ? (numChannels > 1 ? output[1] : spare.data()) : pointers[(size_t) s - 1][1];
        const int length = numSamples << s;
        const float heldLeft = stage.downHeld[0], heldRight = stage.downHeld[1];

        // y[n] = (A0(v[2n]) + A1(v[2n − 1])) / 2, v[−1] being the previous block's last sample
        runChains ((int) stage.down.a.size(), stage.down.a.front().v, stage.down.state.front().v, length,
                   [left, right, heldLeft, heldRight] (int n)
                   {
                       return n > 0 ? Lanes::make (left[2 * n], left[2 * n - 1], right[2 * n], right[2 * n - 1])
                                    : Lanes::make (left[0], heldLeft, right[0], heldRight);
                   },
                   [outLeft, outRight] (int n, Lanes y)
                   {
                       alignas (16) float out[4];
                       y.store (out);
                       outLeft[n] = 0.5f * (out[0] + out[1]);
                       outRight[n] = 0.5f * (out[2] + out[3]);
                   });

        if (length > 0)
        {
            stage.downHeld[0] = left[2 * length - 1];
            stage.downHeld[1] = right[2 * length - 1];
        }
        flushTiny (stage.down);
    }
}

} // namespace mirvak
