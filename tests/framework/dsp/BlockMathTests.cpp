#include "framework/dsp/BlockMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using mirvak::BlockMath;

namespace
{
    float fromBits (std::uint32_t b)
    {
        float f;
        std::memcpy (&f, &b, sizeof (f));
        return f;
    }

    std::uint32_t bitsOf (float f)
    {
        std::uint32_t b;
        std::memcpy (&b, &f, sizeof (b));
        return b;
    }

    /** Runs f over the bit patterns [first, last] taken every `stride`, in blocks of uneven
        lengths, and returns how many results differ from the library's in any bit (the first
        one described in `firstDifference`); `compared` counts the arguments. */
    template <typename Block, typename Library>
    int differences (Block block, Library library, std::uint32_t first, std::uint32_t last, std::uint32_t stride,
                     std::string& firstDifference, std::uint64_t& compared)
    {
        std::vector<float> in (4099), out (4099);
        int count = 0;
        std::uint64_t b = first;

        while (b <= last)
        {
            int n = 0;
            for (; n < (int) in.size() && b <= last; ++n, b += stride)
                in[(size_t) n] = fromBits ((std::uint32_t) b);

            block (in.data(), out.data(), n);
            compared += (std::uint64_t) n;

            for (int i = 0; i < n; ++i)
            {
                const float expected = library (in[(size_t) i]);
                if (bitsOf (out[(size_t) i]) != bitsOf (expected) && ! (std::isnan (expected) && std::isnan (out[(size_t) i])))
                {
                    if (count++ == 0)
                        firstDifference = std::to_string (in[(size_t) i]) + " gave " + std::to_string (out[(size_t) i]) +
                                          " instead of " + std::to_string (expected);
                }
            }
        }

        return count;
    }

    struct Range
    {
        const char* what;
        float from, to;
        std::uint32_t stride;
    };

    template <typename Block, typename Library>
    void expectTheLibrarysResults (Block block, Library library, std::initializer_list<Range> ranges)
    {
        for (const auto& r : ranges)
        {
            std::string first;
            std::uint64_t compared = 0;
            // Negative floats' patterns grow with their magnitude: either way round, lowest first.
            const std::uint32_t a = bitsOf (r.from), z = bitsOf (r.to);
            const int n = differences (block, library, std::min (a, z), std::max (a, z), r.stride, first, compared);
            EXPECT_EQ (n, 0) << r.what << ": " << first;
            EXPECT_GT (compared, 1000u) << r.what;
        }
    }
}

TEST (BlockMath, TanIsTheLibrarysOverTheLaddersWholeRangeAndBeyond)
{
    // Every float the ladders pass (π · 2 Hz ÷ 192 kHz up to the clamp just below π/2), then a
    // spread over every other argument: negative, tiny, around each multiple of π/2, huge, ±∞, NaN.
    expectTheLibrarysResults (BlockMath::tan, [] (float x) { return std::tan (x); },
                              { { "ladder range, every float", 3.0e-5f, 1.5677963f, 1 },
                                { "up to 64", 1.5677963f, 64.0f, 101 },
                                { "negative", -0.0f, -64.0f, 97 },
                                { "tiny", 0.0f, 3.0e-5f, 4099 },
                                { "large to NaN", 64.0f, fromBits (0x7fffffffu), 65537 },
                                { "negative large to NaN", -64.0f, fromBits (0xffffffffu), 65537 } });
}

TEST (BlockMath, Exp2IsTheLibrarysOverTheStagesWholeRangeAndBeyond)
{
    // The drive's 16^d takes [0, 4] and the crusher's levels [1, 24]: every float from 2^-10 to
    // 24, then a spread over every other argument.
    expectTheLibrarysResults (BlockMath::exp2, [] (float x) { return std::exp2 (x); },
                              { { "stage range, every float", 0x1p-10f, 24.0f, 1 },
                                { "small", 0.0f, 0x1p-10f, 257 },
                                { "up to and past 128", 24.0f, 200.0f, 13 },
                                { "negative", -0.0f, -200.0f, 29 },
                                { "large to NaN", 200.0f, fromBits (0x7fffffffu), 65537 },
                                { "negative large to NaN", -200.0f, fromBits (0xffffffffu), 65537 } });
}

TEST (BlockMath, WorksInPlaceOnAnyLengthAndUsesVectorsHere)
{
    for (const int n : { 0, 1, 3, 4, 5, 17 })
    {
        std::vector<float> x ((size_t) n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = 0.1f + 0.09f * (float) i;
        auto t = x, e = x;
        BlockMath::tan (t.data(), t.data(), n);
        BlockMath::exp2 (e.data(), e.data(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ (t[(size_t) i], std::tan (x[(size_t) i])) << n << " " << i;
            EXPECT_EQ (e[(size_t) i], std::exp2 (x[(size_t) i])) << n << " " << i;
        }
    }

#if defined(__x86_64__) && defined(__GLIBC__) && __GLIBC__ == 2 && __GLIBC_MINOR__ == 36
    // Debian 12's C library: its algorithms are the ones the vector forms repeat.
    EXPECT_TRUE (BlockMath::tanIsVectorised());
    EXPECT_TRUE (BlockMath::exp2IsVectorised());
#endif
}
