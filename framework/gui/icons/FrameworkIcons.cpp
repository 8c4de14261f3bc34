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

// Header icons

juce::Path FrameworkIcons::presetArrowIcon()
{
    juce::Path triangle;
    triangle.addTriangle (0.0f, 0.0f, 0.8f, 0.5f, 0.0f, 1.0f);
    return triangle.createPathWithRoundedCorners (0.08f);
}

juce::Path FrameworkIcons::undoIcon()
{
    // One outline, so the non-zero fill needs no care about overlaps: the arrow head on the
    // left, the band running right along the top, round the right-hand half circle and back
    // left along the bottom to a short tail.
    constexpr float cx = 0.6f, cy = 0.6f;        // centre of the bend
    constexpr float outer = 0.36f, inner = 0.2f; // the band is 0.16 thick
    constexpr float pi = juce::MathConstants<float>::pi;

    juce::Path p;
    p.startNewSubPath (0.0f, cy - 0.5f * (outer + inner)); // tip, level with the band's middle
    p.lineTo (0.3f, 0.06f);
    p.lineTo (0.3f, cy - outer);
    p.addCentredArc (cx, cy, outer, outer, 0.0f, 0.0f, pi);
    p.lineTo (0.42f, cy + outer);
    p.lineTo (0.42f, cy + inner);
    p.addCentredArc (cx, cy, inner, inner, 0.0f, pi, 0.0f);
    p.lineTo (0.3f, cy - inner);
    p.lineTo (0.3f, 0.58f);
    p.closeSubPath();
    return p;
}

juce::Path FrameworkIcons::redoIcon()
{
    auto p = undoIcon();
    const auto bounds = p.getBounds();
    p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (bounds.getX() + bounds.getRight(), 0.0f));
    return p;
}

juce::Path FrameworkIcons::stateAIcon()
{
    juce::Path p;
    p.addRoundedRectangle (0.0f, 0.0f, 1.0f, 1.0f, 0.2f);

    // The letter's legs slope by 0.3 across per unit down; the counter is the small triangle
    // between the inner edges above the crossbar. Letter and counter alternate with the square
    // under the even-odd fill: the letter is cut out, its counter filled again.
    auto inset = [] (float y) { return (0.8f - y) * 0.3f; };

    juce::Path letter;
    letter.startNewSubPath (0.26f, 0.8f);
    letter.lineTo (0.44f, 0.2f);
    letter.lineTo (0.56f, 0.2f);
    letter.lineTo (0.74f, 0.8f);
    letter.lineTo (0.61f, 0.8f);
    letter.lineTo (0.61f - inset (0.68f), 0.68f);
    letter.lineTo (0.39f + inset (0.68f), 0.68f);
    letter.lineTo (0.39f, 0.8f);
    letter.closeSubPath();

    letter.startNewSubPath (0.39f + inset (0.58f), 0.58f);
    letter.lineTo (0.5f, 0.8f - 0.11f / 0.3f); // where the inner edges meet
    letter.lineTo (0.61f - inset (0.58f), 0.58f);
    letter.closeSubPath();

    p.addPath (letter);
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path FrameworkIcons::stateBIcon()
{
    // The letter is a stem with two D-shaped bowls; its right edge is whichever bowl reaches
    // further at each height, which also makes the waist between them. Each counter is a
    // smaller D inside its bowl. Cut out of the square by the even-odd fill.
    struct Bowl
    {
        float cx, cy, radius;

        /** The bowl's right edge at height y; 0 above and below it (a little slack keeps its
            flat top and bottom ends, which rounding could otherwise lose). */
        float rightEdge (float y) const
        {
            const float dy = y - cy;

            if (std::abs (dy) > radius + 1.0e-4f)
                return 0.0f;

            return cx + std::sqrt (juce::jmax (0.0f, radius * radius - dy * dy));
        }
    };

    constexpr float stemLeft = 0.3f, stemRight = 0.42f, top = 0.2f, bottom = 0.8f;
    constexpr int steps = 48;
    const Bowl upper { 0.5f, 0.345f, 0.145f }, lower { 0.5f, 0.595f, 0.205f };
    const Bowl upperCounter { 0.5f, 0.345f, 0.045f }, lowerCounter { 0.5f, 0.595f, 0.105f };

    juce::Path p;
    p.addRoundedRectangle (0.0f, 0.0f, 1.0f, 1.0f, 0.2f);

    juce::Path letter;
    letter.startNewSubPath (stemLeft, bottom);
    letter.lineTo (stemLeft, top);

    for (int i = 0; i <= steps; ++i)
    {
        const float y = top + (bottom - top) * (float) i / (float) steps;
        letter.lineTo (juce::jmax (stemLeft, upper.rightEdge (y), lower.rightEdge (y)), y);
    }

    letter.closeSubPath();

    for (const auto& counter : { upperCounter, lowerCounter })
    {
        const float y0 = counter.cy - counter.radius, y1 = counter.cy + counter.radius;
        letter.startNewSubPath (stemRight, y1);
        letter.lineTo (stemRight, y0);

        for (int i = 0; i <= steps / 2; ++i)
        {
            const float y = y0 + (y1 - y0) * (float) i / (float) (steps / 2);
            letter.lineTo (juce::jmax (stemRight, counter.rightEdge (y)), y);
        }

        letter.closeSubPath();
    }

    p.addPath (letter);
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path FrameworkIcons::copyStateIcon()
{
    // The back sheet shows only where the front one leaves it visible, with a gap around the
    // front sheet so the two read apart at small sizes; the front sheet is a frame.
    juce::Path back;
    back.startNewSubPath (0.0f, 0.0f);
    back.lineTo (0.68f, 0.0f);
    back.lineTo (0.68f, 0.18f);
    back.lineTo (0.56f, 0.18f);
    back.lineTo (0.56f, 0.12f);
    back.lineTo (0.12f, 0.12f);
    back.lineTo (0.12f, 0.6f);
    back.lineTo (0.22f, 0.6f);
    back.lineTo (0.22f, 0.72f);
    back.lineTo (0.0f, 0.72f);
    back.closeSubPath();

    juce::Path p = back.createPathWithRoundedCorners (0.03f);
    p.addRoundedRectangle (0.32f, 0.28f, 0.68f, 0.72f, 0.08f);
    p.addRoundedRectangle (0.44f, 0.4f, 0.44f, 0.48f, 0.03f);
    p.setUsingNonZeroWinding (false);
    return p;
}

//==============================================================================
// Footer icons

juce::Path FrameworkIcons::midiIcon()
{
    // Under the non-zero rule the socket's inside turns the other way from the rim and stays
    // empty, while the pins and the key turn the same way as the rim and are filled.
    constexpr float rimWidth = 0.1f, pinRadius = 0.07f, pinDistance = 0.27f;
    const juce::Point<float> pinCentre (0.5f, 0.55f);
    juce::Path p;
    p.addEllipse (0.0f, 0.0f, 1.0f, 1.0f);
    p.addCentredArc (0.5f, 0.5f, 0.5f - rimWidth, 0.5f - rimWidth, 0.0f, juce::MathConstants<float>::twoPi, 0.0f, true);
    p.closeSubPath();

    // Five pins on the upper half circle, from nine o'clock over the top to three o'clock.
    for (int i = 0; i < 5; ++i)
    {
        const auto pin =
            pinCentre.getPointOnCircumference (pinDistance, juce::MathConstants<float>::pi * (0.25f * (float) i - 0.5f));
        p.addEllipse (pin.x - pinRadius, pin.y - pinRadius, 2.0f * pinRadius, 2.0f * pinRadius);
    }

    // The key at the bottom, reaching from the rim into the socket.
    p.startNewSubPath (0.42f, 0.76f);
    p.lineTo (0.58f, 0.76f);
    p.lineTo (0.58f, 0.95f);
    p.lineTo (0.42f, 0.95f);
    p.closeSubPath();
    return p;
}

juce::Path FrameworkIcons::freezeIcon()
{
    // Six arms with two short branches each. Every bar turns the same way, so the non-zero rule
    // fills where they overlap.
    constexpr float armLength = 0.5f, barWidth = 0.08f, forkAt = 0.28f, branchLength = 0.16f;
    const juce::Point<float> centre (0.5f, 0.5f);
    juce::Path p;

    for (int i = 0; i < 6; ++i)
    {
        const float angle = juce::MathConstants<float>::pi / 3.0f * (float) i;
        p.addLineSegment ({ centre, centre.getPointOnCircumference (armLength, angle) }, barWidth);

        const auto fork = centre.getPointOnCircumference (forkAt, angle);

        for (const float side : { -1.0f, 1.0f })
            p.addLineSegment (
                { fork, fork.getPointOnCircumference (branchLength, angle + side * juce::MathConstants<float>::pi / 4.0f) },
                barWidth);
    }

    return p;
}

juce::Path FrameworkIcons::preferencesIcon()
{
    constexpr int teeth = 8;
    constexpr float tipRadius = 0.5f, rootRadius = 0.36f, holeRadius = 0.15f;
    const juce::Point<float> centre (0.5f, 0.5f);
    const float pitch = juce::MathConstants<float>::twoPi / (float) teeth;
    juce::Path p;

    // One outline around all the teeth, each wider at its root than at its tip.
    for (int i = 0; i < teeth; ++i)
    {
        const float angle = pitch * (float) i;
        const auto rootStart = centre.getPointOnCircumference (rootRadius, angle - pitch * 0.3f);

        if (i == 0)
            p.startNewSubPath (rootStart);
        else
            p.lineTo (rootStart);

        p.lineTo (centre.getPointOnCircumference (tipRadius, angle - pitch * 0.17f));
        p.lineTo (centre.getPointOnCircumference (tipRadius, angle + pitch * 0.17f));
        p.lineTo (centre.getPointOnCircumference (rootRadius, angle + pitch * 0.3f));
    }

    p.closeSubPath();

    // The axle hole, cut out by the even-odd fill.
    p.addEllipse (0.5f - holeRadius, 0.5f - holeRadius, 2.0f * holeRadius, 2.0f * holeRadius);
    p.setUsingNonZeroWinding (false);
    return p;
}

} // namespace mirvak
