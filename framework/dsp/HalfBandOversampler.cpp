#include "HalfBandOversampler.h"

#include <algorithm>
#include <cmath>
#include <complex>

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

    /** Low-frequency group delay of one stage at its own rate: each section (a + z⁻²)/(1 + a·z⁻²)
        delays by 2(1 − a)/(1 + a), the second chain one sample more, and the stage is their mean. */
    double stageDelay (const std::vector<float>& first, const std::vector<float>& second)
    {
        double sum = 1.0;

        for (const auto* chain : { &first, &second })
            for (float a : *chain)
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
        // The first stage passes 23/48 of the host's Nyquist, so the top of the band stays flat
        // while the harmonics just above it are stopped; the later stages pass the host's band
        // and stop only what folds into it, so a wide transition does and a few sections suffice.
        // 120 dB keeps the images that the drive would mix back into the band below the aliasing
        // figures.
        const double edge = s == 0 ? 23.0 / 96.0 : 1.0 / (double) (2 << (s + 1));
        const auto a = design (edge, 120.0);
        auto& stage = stages[(size_t) s];

        for (Chain* pair : { stage.up, stage.down })
        {
            for (int c = 0; c < 2; ++c)
            {
                pair[c].a.clear();

                for (size_t i = (size_t) c; i < a.size(); i += 2)
                    pair[c].a.push_back ((float) a[i]);

                pair[c].state.assign (pair[c].a.size() + 1, {});
            }
        }

        // An up/down pair delays by the stage's delay twice, at 2^(s+1) times the host rate.
        latency += 2.0 * stageDelay (stage.up[0].a, stage.up[1].a) / (double) (2 << s);

        const size_t length = (size_t) maxBlock << (s + 1);

        for (int ch = 0; ch < maxChannels; ++ch)
        {
            buffers[(size_t) s][(size_t) ch].assign (length, 0.0f);
            pointers[(size_t) s][(size_t) ch] = buffers[(size_t) s][(size_t) ch].data();
        }
    }

    reset();
}

void HalfBandOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        for (Chain* pair : { stage.up, stage.down })
            for (int c = 0; c < 2; ++c)
                std::fill (pair[c].state.begin(), pair[c].state.end(), std::array<float, maxChannels> {});

        stage.downHeld = {};
    }
}

inline float HalfBandOversampler::runChain (Chain& chain, int ch, float x) noexcept
{
    // y[n] = a·(x[n] − y[n−1]) + x[n−1]; a section's last output is the next one's last input.
    auto* s = chain.state.data();
    const size_t count = chain.a.size();

    for (size_t i = 0; i < count; ++i)
    {
        const float y = chain.a[i] * (x - s[i + 1][(size_t) ch]) + s[i][(size_t) ch];
        s[i][(size_t) ch] = x;
        x = y;
    }

    s[count][(size_t) ch] = x;
    return x;
}

void HalfBandOversampler::flushTiny (Chain& chain) noexcept
{
    // The sections ring down slowly on silence; far below audibility they become zero instead
    // of denormals.
    for (auto& values : chain.state)
        for (float& v : values)
            if (std::abs (v) < 1.0e-15f)
                v = 0.0f;
}

float* const* HalfBandOversampler::upsample (const float* const* input, int numChannels, int numSamples) noexcept
{
    numChannels = std::min (numChannels, channels);
    numSamples = std::clamp (numSamples, 0, maxBlock);

    for (int s = 0; s < numStages; ++s)
    {
        auto& stage = stages[(size_t) s];
        const int length = numSamples << s;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float* in = s == 0 ? input[ch] : pointers[(size_t) s - 1][(size_t) ch];
            float* out = pointers[(size_t) s][(size_t) ch];

            for (int i = 0; i < length; ++i)
            {
                out[2 * i] = runChain (stage.up[0], ch, in[i]);
                out[2 * i + 1] = runChain (stage.up[1], ch, in[i]);
            }
        }

        flushTiny (stage.up[0]);
        flushTiny (stage.up[1]);
    }

    return pointers[(size_t) numStages - 1].data();
}

void HalfBandOversampler::downsample (float* const* output, int numChannels, int numSamples) noexcept
{
    numChannels = std::min (numChannels, channels);
    numSamples = std::clamp (numSamples, 0, maxBlock);

    for (int s = numStages - 1; s >= 0; --s)
    {
        auto& stage = stages[(size_t) s];
        const int length = numSamples << s;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float* in = pointers[(size_t) s][(size_t) ch];
            float* out = s == 0 ? output[ch] : pointers[(size_t) s - 1][(size_t) ch];
            float held = stage.downHeld[(size_t) ch];

            // y[n] = (A0(v[2n]) + A1(v[2n − 1])) / 2
            for (int i = 0; i < length; ++i)
            {
                const float odd = runChain (stage.down[1], ch, held);
                held = in[2 * i + 1];
                out[i] = 0.5f * (runChain (stage.down[0], ch, in[2 * i]) + odd);
            }

            stage.downHeld[(size_t) ch] = held;
        }

        flushTiny (stage.down[0]);
        flushTiny (stage.down[1]);
    }
}

} // namespace mirvak
