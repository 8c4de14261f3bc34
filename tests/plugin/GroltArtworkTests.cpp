// The artwork's shapes: each fills the box it promises, the filter icons lean the right way and
// the waveforms differ.

#include "plugin/editor/GroltArtwork.h"
#include "support/JuceAssertionCatcher.h"
#include "support/PathImage.h"

#include <gtest/gtest.h>

#include <vector>

using pathimage::fillPath;

namespace
{
    /** Total coverage (alpha) in the columns [x0, x1). */
    double inkInColumns (const juce::Image& image, int x0, int x1)
    {
        double sum = 0.0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                sum += image.getPixelAt (x, y).getFloatAlpha();

        return sum;
    }

    using GroltArtworkShapes = CatchesJuceAssertions;
}

TEST_F (GroltArtworkShapes, EachShapeFillsTheBoxItPromises)
{
    struct Case
    {
        const char* name;
        juce::Path path;
        float width; // the height is 1
    };

    const Case cases[] {
        { "maker logo", GroltArtwork::makerLogo(), 1.0f },
        { "product logo", GroltArtwork::productLogo(), 4.8f },
        { "link", GroltArtwork::linkIcon(), 2.0f },
        { "low-pass", GroltArtwork::lowPassIcon(), 2.0f },
        { "high-pass", GroltArtwork::highPassIcon(), 2.0f },
        { "sine", GroltArtwork::waveformIcon (GroltArtwork::sine), 1.5f },
        { "square", GroltArtwork::waveformIcon (GroltArtwork::square), 1.5f },
        { "triangle", GroltArtwork::waveformIcon (GroltArtwork::triangle), 1.5f },
        { "random steps", GroltArtwork::waveformIcon (GroltArtwork::randomSteps), 1.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto box = c.path.getBounds();
        EXPECT_NEAR (box.getY(), 0.0f, 0.1f);
        EXPECT_NEAR (box.getHeight(), 1.0f, 0.1f);
        EXPECT_NEAR (box.getX(), 0.0f, 0.1f);
        EXPECT_NEAR (box.getWidth(), c.width, 0.1f);

        // Filled, the shape covers a fair part of its box and leaves some of it free (a winding
        // mistake fills holes or cancels parts).
        const auto image = fillPath (c.path, juce::roundToInt (32.0f * c.width), 32);
        const auto coverage = inkInColumns (image, 0, image.getWidth()) / (image.getWidth() * image.getHeight());
        EXPECT_GT (coverage, 0.15);
        EXPECT_LT (coverage, 0.85);
    }
}

TEST_F (GroltArtworkShapes, FilterIconsLeanTheRightWayAndWaveformsDiffer)
{
    // A low-pass passes the low end: its left quarter holds the pass band, its right one only the
    // tail of the roll-off. A high-pass is the other way round.
    const auto lowPass = fillPath (GroltArtwork::lowPassIcon(), 64, 32);
    const auto highPass = fillPath (GroltArtwork::highPassIcon(), 64, 32);
    EXPECT_GT (inkInColumns (lowPass, 0, 16), 1.5 * inkInColumns (lowPass, 48, 64));
    EXPECT_GT (inkInColumns (highPass, 48, 64), 1.5 * inkInColumns (highPass, 0, 16));

    std::vector<juce::Image> waves;

    for (int w = GroltArtwork::sine; w <= GroltArtwork::randomSteps; ++w)
        waves.push_back (fillPath (GroltArtwork::waveformIcon (w), 48, 32));

    for (size_t a = 0; a < waves.size(); ++a)
        for (size_t b = a + 1; b < waves.size(); ++b)
        {
            int differing = 0;

            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 48; ++x)
                    differing +=
                        std::abs (waves[a].getPixelAt (x, y).getAlpha() - waves[b].getPixelAt (x, y).getAlpha()) > 128;

            EXPECT_GT (differing, 20) << "waveforms " << a << " and " << b << " look alike";
        }
}
