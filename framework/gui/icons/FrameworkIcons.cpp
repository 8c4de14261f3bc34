#include "FrameworkIcons.h"

#include <cmath>
#include <utility>

namespace mirvak
{

juce::Path FrameworkIcons::deleteIcon()
{
    juce::Path p;
    p.addRoundedRectangle (0.38f, 0.0f, 0.24f, 0.1f, 0.03f); // handle
    p.addRoundedRectangle (0.1f, 0.12f, 0.8f, 0.1f, 0.03f);  // lid
    juce::Path bin;
    bin.startNewSubPath (0.18f, 0.28f);
    bin.lineTo (0.82f, 0.28f);
    bin.lineTo (0.75f, 1.0f);
    bin.lineTo (0.25f, 1.0f);
    bin.closeSubPath();
    p.addPath (bin);

    // Three slots, cut out of the bin by the even-odd fill.
    for (float x : { 0.32f, 0.47f, 0.62f })
        p.addRectangle (x, 0.38f, 0.06f, 0.5f);

    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path FrameworkIcons::tickIcon()
{
    // One closed outline: a short stroke down to the heel, a long one up to the right.
    juce::Path p;
    p.startNewSubPath (0.0f, 0.56f);
    p.lineTo (0.15f, 0.41f);
    p.lineTo (0.38f, 0.64f);
    p.lineTo (0.85f, 0.1f);
    p.lineTo (1.0f, 0.24f);
    p.lineTo (0.38f, 0.92f);
    p.closeSubPath();
    return p;
}

juce::Path FrameworkIcons::arrowIcon()
{
    juce::Path p;
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (0.3f, 0.0f);
    p.lineTo (0.8f, 0.5f);
    p.lineTo (0.3f, 1.0f);
    p.lineTo (0.0f, 1.0f);
    p.lineTo (0.5f, 0.5f);
    p.closeSubPath();
    return p;
}

juce::Path FrameworkIcons::letterFIcon()
{
    juce::Path p;
    p.addRoundedRectangle (0.0f, 0.0f, 1.0f, 1.0f, 0.18f);

    // The letter as one outline (stem, crossbar and the hook at the top), cut out of the square
    // by the even-odd fill.
    juce::Path letter;
    letter.startNewSubPath (0.40f, 0.88f);
    letter.lineTo (0.40f, 0.51f);
    letter.lineTo (0.30f, 0.51f);
    letter.lineTo (0.30f, 0.40f);
    letter.lineTo (0.40f, 0.40f);
    letter.lineTo (0.40f, 0.32f);
    letter.quadraticTo (0.40f, 0.12f, 0.62f, 0.12f);
    letter.lineTo (0.70f, 0.12f);
    letter.lineTo (0.70f, 0.25f);
    letter.lineTo (0.62f, 0.25f);
    letter.quadraticTo (0.54f, 0.25f, 0.54f, 0.33f);
    letter.lineTo (0.54f, 0.40f);
    letter.lineTo (0.68f, 0.40f);
    letter.lineTo (0.68f, 0.51f);
    letter.lineTo (0.54f, 0.51f);
    letter.lineTo (0.54f, 0.88f);
    letter.closeSubPath();
    p.addPath (letter);

    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path FrameworkIcons::birdIcon()
{
    // Every part turns clockwise, so the overlaps stay filled under the non-zero rule; the eye
    // turns the other way and makes a hole in the head.
    juce::Path p;
    p.addEllipse (0.22f, 0.35f, 0.56f, 0.40f); // body
    p.addEllipse (0.59f, 0.22f, 0.26f, 0.26f); // head

    p.startNewSubPath (0.84f, 0.30f); // beak
    p.lineTo (0.98f, 0.36f);
    p.lineTo (0.84f, 0.40f);
    p.closeSubPath();

    p.startNewSubPath (0.26f, 0.52f); // tail
    p.lineTo (0.10f, 0.62f);
    p.lineTo (0.02f, 0.38f);
    p.closeSubPath();

    p.addCentredArc (0.76f, 0.31f, 0.03f, 0.03f, 0.0f, juce::MathConstants<float>::twoPi, 0.0f, true);
    p.closeSubPath();
    return p;
}

juce::Path FrameworkIcons::globeIcon()
{
    // A disc with six cells cut out, which leaves the rim, a meridian and the equator standing.
    constexpr float rim = 0.42f;           // radius inside the rim
    constexpr float meridianOuter = 0.21f; // half-widths of the meridian band
    constexpr float meridianInner = 0.13f;
    constexpr float meridianInnerTop = 0.34f;
    constexpr float equator = 0.035f; // half the equator's thickness
    constexpr int steps = 16;

    juce::Path p;
    p.addEllipse (0.0f, 0.0f, 1.0f, 1.0f);

    // One cell between two boundaries x = left (y) and x = right (y), from y0 to y1.
    auto addCell = [&p] (auto left, auto right, float y0, float y1)
    {
        p.startNewSubPath (left (y0), y0);

        for (int i = 1; i <= steps; ++i)
        {
            const float y = y0 + (y1 - y0) * (float) i / (float) steps;
            p.lineTo (left (y), y);
        }

        for (int i = steps; i >= 0; --i)
        {
            const float y = y0 + (y1 - y0) * (float) i / (float) steps;
            p.lineTo (right (y), y);
        }

        p.closeSubPath();
    };

    auto halfChord = [] (float radius, float y)
    {
        const float dy = y - 0.5f;
        return std::sqrt (juce::jmax (0.0f, radius * radius - dy * dy));
    };

    // Between the rim and the meridian, on both sides, above and below the equator.
    for (const float side : { -1.0f, 1.0f })
    {
        auto rimEdge = [=] (float y) { return 0.5f + side * halfChord (rim, y); };
        auto meridianEdge = [=] (float y) { return 0.5f + side * halfChord (rim, y) * meridianOuter / rim; };

        for (const auto& [y0, y1] : { std::pair (0.5f - rim, 0.5f - equator), std::pair (0.5f + equator, 0.5f + rim) })
        {
            if (side < 0.0f)
                addCell (rimEdge, meridianEdge, y0, y1);
            else
                addCell (meridianEdge, rimEdge, y0, y1);
        }
    }

    // Inside the meridian, above and below the equator.
    auto innerLeft = [=] (float y) { return 0.5f - halfChord (meridianInnerTop, y) * meridianInner / meridianInnerTop; };
    auto innerRight = [=] (float y) { return 0.5f + halfChord (meridianInnerTop, y) * meridianInner / meridianInnerTop; };
    addCell (innerLeft, innerRight, 0.5f - meridianInnerTop, 0.5f - equator);
    addCell (innerLeft, innerRight, 0.5f + equator, 0.5f + meridianInnerTop);

    p.setUsingNonZeroWinding (false);
    return p;
}

} // namespace mirvak
