#include "BlockMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The vector forms below repeat the operations of glibc's tanf and exp2f (x86-64) exactly; this
// file is built with -ffp-contract=off so the compiler never fuses a product and a sum that the
// library keeps apart.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__SSE2__)
#define MIRVAK_BLOCK_MATH_VECTORS 1
#include <immintrin.h>
#else
#define MIRVAK_BLOCK_MATH_VECTORS 0
#endif

namespace mirvak
{

namespace
{
    using BlockFunction = void (*) (const float*, float*, int) noexcept;

    void tanLibrary (const float* x, float* out, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            out[i] = std::tan (x[i]);
    }

    void exp2Library (const float* x, float* out, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            out[i] = std::exp2 (x[i]);
    }

#if MIRVAK_BLOCK_MATH_VECTORS
    inline __m128i splat (std::uint32_t v) noexcept { return _mm_set1_epi32 ((int) v); }

    inline __m128 select (__m128i mask, __m128 ifTrue, __m128 ifFalse) noexcept
    {
        const __m128 m = _mm_castsi128_ps (mask);
        return _mm_or_ps (_mm_and_ps (m, ifTrue), _mm_andnot_ps (m, ifFalse));
    }

    /** Four results of a vector form, the lanes it leaves to the library recomputed there. */
    template <typename Library>
    inline void store (float* out, __m128 result, __m128 x, int unusualLanes, Library library) noexcept
    {
        alignas (16) float r[4], in[4];
        _mm_store_ps (r, result);

        if (unusualLanes != 0)
        {
            _mm_store_ps (in, x);

            for (int j = 0; j < 4; ++j)
                if ((unusualLanes >> j) & 1)
                    r[j] = library (in[j]);
        }

        _mm_storeu_ps (out, _mm_load_ps (r));
    }

    //==============================================================================================
    // tan: the float kernel of the library with its argument reduction in double (|x| < 64).

    constexpr float tanT[13] = { 0x1.555556p-2f,   0x1.111112p-3f,  0x1.ba1ba2p-5f,  0x1.664f48p-6f, 0x1.226e3ep-7f,
                                 0x1.d6d22cp-9f,   0x1.7dbc9p-10f,  0x1.344d9p-11f,  0x1.026f72p-12f, 0x1.47e88ap-14f,
                                 0x1.2b80f4p-14f,  -0x1.375cbep-16f, 0x1.b2a708p-16f };
    constexpr float pio4 = 0x1.921fb4p-1f, pio4lo = 0x1.4442dp-25f;
    constexpr double twoOverPiTimes2To24 = 0x1.45f306dc9c883p+23, pio2 = 0x1.921fb54442d18p+0;

    inline __m128 mul (__m128 a, __m128 b) noexcept { return _mm_mul_ps (a, b); }
    inline __m128 add (__m128 a, __m128 b) noexcept { return _mm_add_ps (a, b); }
    inline __m128 sub (__m128 a, __m128 b) noexcept { return _mm_sub_ps (a, b); }
    inline __m128 constant (float v) noexcept { return _mm_set1_ps (v); }

    /** x − n·π/2 for two lanes in double, split into a float and the float of what remains, and n. */
    inline void reducePair (__m128d xd, __m128& hi, __m128& lo, __m128i& n) noexcept
    {
        const __m128i t = _mm_cvttpd_epi32 (_mm_mul_pd (_mm_set1_pd (twoOverPiTimes2To24), xd));
        n = _mm_srai_epi32 (_mm_add_epi32 (t, _mm_set1_epi32 (0x800000)), 24);
        const __m128d r = _mm_sub_pd (xd, _mm_mul_pd (_mm_cvtepi32_pd (n), _mm_set1_pd (pio2)));
        hi = _mm_cvtpd_ps (r);
        lo = _mm_cvtpd_ps (_mm_sub_pd (r, _mm_cvtps_pd (hi)));
    }

    inline __m128 tan4 (__m128 x, int& unusualLanes) noexcept
    {
        const __m128i xBits = _mm_castps_si128 (x);
        const __m128i ax = _mm_and_si128 (xBits, splat (0x7fffffffu));
        const __m128i direct = _mm_cmplt_epi32 (ax, splat (0x3f490fdbu)); // |x| up to about π/4
        __m128i unusual = _mm_cmpgt_epi32 (ax, splat (0x427fffffu));      // |x| ≥ 64, ∞, NaN

        // Lanes past π/4 are reduced: (X, Y) = x − n·π/2 as a float and the float of what remains,
        // iy = −1 for odd n. The branches below skip what no lane needs: a filter's arguments
        // change slowly, so they go the same way block after block.
        __m128 X = x, Y = _mm_setzero_ps();
        __m128i odd = _mm_setzero_si128();

        if (_mm_movemask_ps (_mm_castsi128_ps (direct)) != 0xf)
        {
            __m128 hiA, loA, hiB, loB;
            __m128i nA, nB;
            reducePair (_mm_cvtps_pd (x), hiA, loA, nA);
            reducePair (_mm_cvtps_pd (_mm_movehl_ps (x, x)), hiB, loB, nB);
            const __m128i n = _mm_unpacklo_epi64 (nA, nB);

            X = select (direct, x, _mm_movelh_ps (hiA, hiB));
            Y = _mm_andnot_ps (_mm_castsi128_ps (direct), _mm_movelh_ps (loA, loB));
            odd = _mm_andnot_si128 (direct, _mm_cmpeq_epi32 (_mm_and_si128 (n, splat (1)), splat (1)));
        }

        const __m128 iy = select (odd, constant (-1.0f), constant (1.0f));

        // The kernel on (X, Y, iy).
        const __m128i hx = _mm_castps_si128 (X);
        const __m128i ix = _mm_and_si128 (hx, splat (0x7fffffffu));
        const __m128i tiny = _mm_cmplt_epi32 (ix, splat (0x39000000u));
        const __m128i big = _mm_cmpgt_epi32 (ix, splat (0x3f2ca13fu));
        const bool anyBig = _mm_movemask_ps (_mm_castsi128_ps (big)) != 0;
        const bool anyOdd = _mm_movemask_ps (_mm_castsi128_ps (odd)) != 0;
        const __m128 signBit = _mm_castsi128_ps (_mm_and_si128 (hx, splat (0x80000000u)));
        unusual = _mm_or_si128 (unusual, _mm_and_si128 (tiny, odd)); // -1/x near odd multiples of π/2

        // Past 0.6744 the kernel works on π/4 − |x| (the library adds w + z: the same sum).
        __m128 x2 = X, y2 = Y;

        if (anyBig)
        {
            const __m128 bigX = add (sub (constant (pio4), _mm_xor_ps (X, signBit)),
                                     sub (constant (pio4lo), _mm_xor_ps (Y, signBit)));
            x2 = select (big, bigX, X);
            y2 = _mm_andnot_ps (_mm_castsi128_ps (big), Y);
        }

        const __m128 z = mul (x2, x2);
        const __m128 s = mul (x2, z);
        const __m128 w = mul (z, z);
        __m128 v = add (mul (constant (tanT[12]), w), constant (tanT[10]));
        v = add (mul (v, w), constant (tanT[8]));
        v = add (mul (v, w), constant (tanT[6]));
        v = add (mul (v, w), constant (tanT[4]));
        v = add (mul (v, w), constant (tanT[2]));
        __m128 r = add (mul (constant (tanT[11]), w), constant (tanT[9]));
        r = add (mul (r, w), constant (tanT[7]));
        r = add (mul (r, w), constant (tanT[5]));
        r = add (mul (r, w), constant (tanT[3]));
        r = add (mul (r, w), constant (tanT[1]));
        __m128 p = mul (add (mul (v, z), r), s);
        p = mul (add (p, y2), z);
        const __m128 rr = add (add (y2, p), mul (s, constant (tanT[0])));
        const __m128 W = add (x2, rr);
        __m128 result = W;

        if (anyOdd)
        {
            // −1/(x + r), with the quotient's error corrected.
            const __m128 a = _mm_div_ps (constant (-1.0f), W);
            const __m128 high = _mm_castsi128_ps (splat (0xfffff000u));
            const __m128 zt = _mm_and_ps (W, high);
            const __m128 v2 = sub (rr, sub (zt, x2));
            const __m128 t = _mm_and_ps (a, high);
            const __m128 s1 = add (mul (zt, t), constant (1.0f));
            result = select (odd, add (t, mul (add (mul (v2, t), s1), a)), W);
        }

        if (anyBig)
        {
            // sign · (iy − 2·(x − (w²/(w + iy) − r))), the sign of the kernel's argument.
            const __m128 q = sub (_mm_div_ps (mul (W, W), add (W, iy)), rr);
            const __m128 d = sub (x2, q);
            const __m128 bigResult = _mm_xor_ps (sub (iy, add (d, d)), signBit);

            // Within 2^-13 of π/4: sign · iy · (1 − 2·iy·x).
            const __m128i special = _mm_castps_si128 (_mm_cmplt_ps (_mm_andnot_ps (constant (-0.0f), x2), constant (0x1p-13f)));
            const __m128 specialResult = _mm_xor_ps (mul (iy, sub (constant (1.0f), mul (add (iy, iy), x2))), signBit);
            result = select (big, select (special, specialResult, bigResult), result);
        }

        result = select (tiny, X, result);
        unusualLanes = _mm_movemask_ps (_mm_castsi128_ps (unusual));
        return result;
    }

    void tanVectors (const float* x, float* out, int n) noexcept
    {
        int i = 0;

        for (; i + 4 <= n; i += 4)
        {
            const __m128 in = _mm_loadu_ps (x + i);
            int unusual;
            const __m128 result = tan4 (in, unusual);
            store (out + i, result, in, unusual, [] (float v) { return std::tan (v); });
        }

        tanLibrary (x + i, out + i, n - i);
    }

    //==============================================================================================
    // exp2: x = k/32 + r, 2^x = 2^(k/32) · (1 + C2·r + C1·r² + C0·r³) in double (|x| < 128).

    constexpr double exp2Shift = 0x1.8p+47; // 0x1.8p+52 ÷ 32: adding it rounds x to 1/32
    constexpr double exp2C0 = 0x1.c6af84b912394p-5, exp2C1 = 0x1.ebfce50fac4f3p-3, exp2C2 = 0x1.62e42ff0c52d6p-1;

    /** 2^(i/32) as the bits of a double, less i/32 in the exponent field (k adds it back). */
    struct Exp2Table
    {
        std::uint64_t entries[32];

        Exp2Table() noexcept
        {
            // 2^(i/32) rounded to the nearest double.
            const double powers[32] = {
                0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
                0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
                0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
                0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
                0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
                0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0,
                0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
                0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0,
            };

            for (int i = 0; i < 32; ++i)
            {
                std::uint64_t bits;
                std::memcpy (&bits, &powers[i], sizeof (bits));
                entries[i] = bits - ((std::uint64_t) i << 47);
            }
        }
    };

    const Exp2Table exp2Table;

    inline int exp2UnusualLanes (__m128 x) noexcept // |x| ≥ 128, ∞, NaN
    {
        const __m128i ax = _mm_and_si128 (_mm_castps_si128 (x), splat (0x7fffffffu));
        return _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 (ax, splat (0x42ffffffu))));
    }

    /** Two lanes. Where the processor has fused multiply-adds the library fuses the polynomial's
        steps; that never changes a float result (compared over every argument below 128 in
        magnitude), so one form serves both. */
    inline __m128d exp2Pair (__m128d xd) noexcept
    {
        const __m128d shift = _mm_set1_pd (exp2Shift);
        const __m128d shifted = _mm_add_pd (shift, xd);
        const __m128i k = _mm_castpd_si128 (shifted);
        const __m128d r = _mm_sub_pd (xd, _mm_sub_pd (shifted, shift));
        const auto k0 = (std::uint64_t) _mm_cvtsi128_si64 (k);
        const auto k1 = (std::uint64_t) _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (k, k));
        const __m128i entries = _mm_set_epi64x ((long long) exp2Table.entries[k1 & 31], (long long) exp2Table.entries[k0 & 31]);
        const __m128d scale = _mm_castsi128_pd (_mm_add_epi64 (entries, _mm_slli_epi64 (k, 47)));
        const __m128d z = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (exp2C0), r), _mm_set1_pd (exp2C1));
        const __m128d y = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (exp2C2), r), _mm_set1_pd (1.0));
        return _mm_mul_pd (_mm_add_pd (_mm_mul_pd (z, _mm_mul_pd (r, r)), y), scale);
    }

    void exp2Vectors (const float* x, float* out, int n) noexcept
    {
        int i = 0;

        for (; i + 4 <= n; i += 4)
        {
            const __m128 in = _mm_loadu_ps (x + i);
            const __m128 low = _mm_cvtpd_ps (exp2Pair (_mm_cvtps_pd (in)));
            const __m128 high = _mm_cvtpd_ps (exp2Pair (_mm_cvtps_pd (_mm_movehl_ps (in, in))));
            store (out + i, _mm_movelh_ps (low, high), in, exp2UnusualLanes (in), [] (float v) { return std::exp2 (v); });
        }

        exp2Library (x + i, out + i, n - i);
    }

    //==============================================================================================
    /** Arguments that reach every branch of the forms, and a spread where the library's and other
        algorithms differ (a C library with correctly rounded tan differs from this kernel on about
        one argument in 250). */
    struct Probes
    {
        static constexpr int count = 4096; // a multiple of 256
        float tan[count], exp2[count];

        Probes() noexcept
        {
            std::uint32_t seed = 12345u;
            auto next = [&seed]
            {
                seed = seed * 1664525u + 1013904223u;
                return (float) (seed >> 8) * 0x1p-24f; // [0, 1)
            };

            for (int i = 0; i < count; ++i)
            {
                const float u = next();
                tan[i] = i % 4 == 0 ? (u - 0.5f) * 120.0f : (i % 4 == 1 ? u * 1.5677963f : (u - 0.5f) * 7.0f);
                exp2[i] = i % 2 == 0 ? u * 24.0f : (u - 0.5f) * 200.0f;
            }

            // Edges: tiny, near π/4 and π/2. Only arguments the vector forms take (the others go to
            // the library anyway), and none whose result overflows or underflows: the check runs
            // while a host loads the plugin and should leave no floating-point flags behind.
            const float tanEdges[] = { 0.0f, -0.0f, 1.0e-30f, 0x1p-14f, 0x1.fffffep-14f, 0.6744f, 0.674398f, 0.785398f,
                                       0x1.921fb4p-1f, 0x1.921fb6p-1f, 0.78535f, 1.5707963f, 1.5707964f, -1.5707963f,
                                       2.3561945f, 3.1415927f, 63.99f };
            const float exp2Edges[] = { 0.0f, -0.0f, 1.0e-30f, 1.0f / 32.0f, 4.0f, 24.0f, 100.0f, -100.0f };
            int i = 0;
            for (const float e : tanEdges)
                tan[i++] = e;
            i = 0;
            for (const float e : exp2Edges)
                exp2[i++] = e;
        }
    };

    bool matchesLibrary (BlockFunction f, BlockFunction library, const float* probes) noexcept
    {
        constexpr int piece = 256; // a small stack: hosts may load plugins on threads with little of it
        float mine[piece], theirs[piece];

        for (int start = 0; start < Probes::count; start += piece)
        {
            f (probes + start, mine, piece);
            library (probes + start, theirs, piece);

            if (std::memcmp (mine, theirs, sizeof (mine)) != 0)
                return false;
        }

        return true;
    }

#endif

    // The library's loops until the check below has run (constant initialisation: right even for
    // a call from another file's static constructor).
    BlockFunction tanFunction = tanLibrary;
    BlockFunction exp2Function = exp2Library;

#if MIRVAK_BLOCK_MATH_VECTORS
    /** Takes the vector forms when they match the C library, once, while the program or plugin loads. */
    struct Choice
    {
        Choice() noexcept
        {
            const Probes p;

            if (matchesLibrary (tanVectors, tanLibrary, p.tan))
                tanFunction = tanVectors;

            if (matchesLibrary (exp2Vectors, exp2Library, p.exp2))
                exp2Function = exp2Vectors;
        }
    };

    const Choice choice;
#endif
} // namespace

void BlockMath::tan (const float* x, float* out, int n) noexcept
{
    tanFunction (x, out, n);
}

void BlockMath::exp2 (const float* x, float* out, int n) noexcept
{
    exp2Function (x, out, n);
}

bool BlockMath::tanIsVectorised() noexcept
{
    return tanFunction != tanLibrary;
}

bool BlockMath::exp2IsVectorised() noexcept
{
    return exp2Function != exp2Library;
}

} // namespace mirvak
