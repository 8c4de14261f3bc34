#pragma once

#include <cstdint>
#include <cstring>

namespace mirvak
{

/** What the host hands over is not always sound: a plugin before this one, or a broken file, can
    put NaN or infinity into a block. One such sample would poison every state it reaches (the
    smoothers, the ladders, the limiter's peak) and come out as a blast or as silence for good, so
    the processor takes it for silence before anything reads it.

    The test looks at the exponent bits, so it holds whatever floating-point flags the build uses,
    and runs branch-free (the compiler vectorises it). Safe on the audio thread.
*/
struct SampleGuard
{
    /** Replaces every NaN and infinity in x[0, n) with 0; finite samples are left as they are. */
    static void silenceNonFinite (float* x, int n) noexcept
    {
        constexpr std::uint32_t exponentBits = 0x7f800000u;

        for (int i = 0; i < n; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, x + i, sizeof (bits));
            bits &= (bits & exponentBits) == exponentBits ? 0u : ~0u;
            std::memcpy (x + i, &bits, sizeof (bits));
        }
    }
};

} // namespace mirvak
