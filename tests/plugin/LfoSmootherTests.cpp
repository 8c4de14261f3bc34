#include "plugin/LfoSmoother.h"

#include <gtest/gtest.h>

#include <vector>

TEST (LfoSmoother, PiecesGiveWhatJucesFilterGivesForTheWholeBlock)
{
    // Noise, then silence long enough for the states to reach the range snapped to 0 at the end
    // of a block; pieces of uneven lengths inside blocks of uneven lengths.
    for (const double rate : { 44100.0, 192000.0 })
    {
        juce::SingleThreadedIIRFilter reference;
        LfoSmoother smoother;
        const auto c = juce::IIRCoefficients::makeLowPass (rate, 1000.0);
        reference.setCoefficients (c);
        smoother.setCoefficients (c);

        juce::Random random (4);
        std::vector<float> a (3000), b (3000);
        for (int block = 0; block < 60; ++block)
        {
            const int n = 1 + (block * 397) % 2999;
            for (int i = 0; i < n; ++i)
                a[(size_t) i] = b[(size_t) i] = block < 5 ? random.nextFloat() : 0.0f;

            reference.processSamples (a.data(), n);
            for (int start = 0, piece = 1; start < n; start += piece, piece = piece % 23 + 5)
                smoother.process (b.data() + start, std::min (piece, n - start));
            smoother.finishBlock();

            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a[(size_t) i], b[(size_t) i]) << rate << " Hz, block " << block << ", sample " << i;
        }
    }
}
