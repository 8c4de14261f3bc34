#include "GroltArtwork.h"

#include <cmath>
#include <iterator>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    /** Lines of the icons are this thick (of a height of 1): about 2 pixels at the size the
        buttons draw them. */
    constexpr float iconLineThickness = 0.16f;
}

//==============================================================================
juce::Path GroltArtwork::makerLogo()
{
    // A disc cut in two by a channel that follows a wave rising to the right. Each half is built
    // on its own (the wave edge, then the circle back to its start), so nothing relies on holes.
    constexpr float radius = 0.5f, amplitude = 0.1f, wavelength = 0.75f, rise = -0.2f, halfChannel = 0.07f;
    const juce::Point<float> centre (0.5f, 0.5f);

    const auto waveY = [&] (float x)
    {
        const float dx = x - centre.x;
        return centre.y + amplitude * std::sin (twoPi * dx / wavelength) + rise * dx;
    };

    juce::Path logo;

    for (const float side : { -1.0f, 1.0f }) // the upper half, then the lower
    {
        const auto edgeY = [&] (float x) { return waveY (x) + side * halfChannel; };

        // Where the edge leaves the disc, between a point inside and one outside (bisection).
        const auto exitX = [&] (float inside, float outside)
        {
            for (int i = 0; i < 40; ++i)
            {
                const float mid = 0.5f * (inside + outside);
                const bool isInside = juce::square (mid - centre.x) + juce::square (edgeY (mid) - centre.y) < radius * radius;
                (isInside ? inside : outside) = mid;
            }

            return 0.5f * (inside + outside);
        };

        const float left = exitX (centre.x, 0.0f);
        const float right = exitX (centre.x, 1.0f);

        constexpr int segments = 48;
        logo.startNewSubPath (left, edgeY (left));

        for (int i = 1; i <= segments; ++i)
        {
            const float x = left + (right - left) * (float) i / (float) segments;
            logo.lineTo (x, edgeY (x));
        }

        // JUCE's angles run clockwise from 12 o'clock: the upper half closes over the top
        // (falling angles), the lower one under the bottom (rising angles).
        const auto angleAt = [&] (float x) { return std::atan2 (x - centre.x, centre.y - edgeY (x)); };
        const float rightAngle = angleAt (right);
        float leftAngle = angleAt (left);

        if (side < 0.0f && leftAngle > rightAngle)
            leftAngle -= twoPi;
        else if (side > 0.0f && leftAngle < rightAngle)
            leftAngle += twoPi;

        logo.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rightAngle, leftAngle);
        logo.closeSubPath();
    }

    return logo;
}

juce::Path GroltArtwork::productLogo()
{
    // Capitals one unit high with strokes of one fifth of it, built from rings, bars and one
    // slanted leg, all wound the same way so that overlaps add up; then slanted forward.
    constexpr float stroke = 0.2f, slant = 0.15f;
    constexpr float ringInner = 1.0f - 2.0f * stroke; // inner radius of a full-height ring, as a proportion
    juce::Path text;

    // G: a ring open at the upper right, with a bar into its middle.
    float x = 0.0f;
    text.addPieSegment (x, 0.0f, 1.0f, 1.0f, 0.5f * pi, twoPi + 0.25f * pi, ringInner);
    text.addRectangle (x + 0.52f, 0.5f, 0.48f, stroke);

    // R: stem, a bowl of two bars and a half ring, and the leg.
    x = 1.16f;
    constexpr float bowlRadius = 0.3f, bowlRight = 0.45f;
    text.addRectangle (x, 0.0f, stroke, 1.0f);
    text.addRectangle (x, 0.0f, bowlRight, stroke);
    text.addRectangle (x, 2.0f * bowlRadius - stroke, bowlRight, stroke);
    text.addPieSegment (x + bowlRight - bowlRadius, 0.0f, 2.0f * bowlRadius, 2.0f * bowlRadius, 0.0f, pi,
                        (bowlRadius - stroke) / bowlRadius);
    text.startNewSubPath (x + 0.34f, 0.6f);
    text.lineTo (x + 0.57f, 0.6f);
    text.lineTo (x + 0.8f, 1.0f);
    text.lineTo (x + 0.57f, 1.0f);
    text.closeSubPath();

    // O: a full ring.
    x = 2.08f;
    text.addPieSegment (x, 0.0f, 1.0f, 1.0f, 0.0f, twoPi, ringInner);

    // L
    x = 3.24f;
    text.addRectangle (x, 0.0f, stroke, 1.0f);
    text.addRectangle (x, 1.0f - stroke, 0.6f, stroke);

    // T: close to the L, whose foot sits under the T's bar.
    x = 3.92f;
    text.addRectangle (x, 0.0f, 0.8f, stroke);
    text.addRectangle (x + 0.3f, 0.0f, stroke, 1.0f);

    // x' = x + slant × (1 - y): the base line stays, the tops lean right.
    text.applyTransform (juce::AffineTransform (1.0f, -slant, slant, 0.0f, 1.0f, 0.0f));
    return text;
}

juce::Path GroltArtwork::linkIcon()
{
    // Two open links facing each other, and the bar that joins them: the link sign that reads at
    // the size of a small toggle, where interlocked rings would blur into one shape.
    const float r = 0.5f - 0.5f * iconLineThickness;
    juce::Path lines;

    lines.startNewSubPath (0.88f, 0.5f - r);
    lines.addCentredArc (0.5f, 0.5f, r, r, 0.0f, twoPi, pi); // around the left
    lines.lineTo (0.88f, 0.5f + r);

    lines.startNewSubPath (1.12f, 0.5f - r);
    lines.addCentredArc (1.5f, 0.5f, r, r, 0.0f, 0.0f, pi); // around the right
    lines.lineTo (1.12f, 0.5f + r);

    lines.startNewSubPath (0.62f, 0.5f);
    lines.lineTo (1.38f, 0.5f);

    juce::Path icon;
    juce::PathStrokeType (iconLineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (icon, lines);
    return icon;
}

juce::Path GroltArtwork::lowPassIcon()
{
    // The pass band, a resonant peak at the cutoff and the roll-off, filled down to the base line:
    // a solid shape reads at a dozen pixels where a thin curve would not.
    juce::Path icon;
    icon.startNewSubPath (0.0f, 1.0f);
    icon.lineTo (0.0f, 0.45f);
    icon.lineTo (0.8f, 0.45f);
    icon.cubicTo (1.02f, 0.45f, 1.06f, 0.06f, 1.22f, 0.06f);
    icon.cubicTo (1.4f, 0.06f, 1.48f, 0.8f, 2.0f, 0.94f);
    icon.lineTo (2.0f, 1.0f);
    icon.closeSubPath();
    return icon;
}

juce::Path GroltArtwork::highPassIcon()
{
    auto icon = lowPassIcon();
    icon.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (2.0f, 0.0f));
    return icon;
}

juce::Path GroltArtwork::waveformIcon (int waveform)
{
    // The centre line keeps half a line's thickness from the box's edges.
    constexpr float half = 0.5f * iconLineThickness;
    constexpr float left = half, right = 1.5f - half, top = half, bottom = 1.0f - half, middle = 0.5f;

    juce::Path line;
    auto joints = juce::PathStrokeType::curved;
    auto ends = juce::PathStrokeType::rounded;

    switch (waveform)
    {
        case sine:
        {
            constexpr int segments = 48;
            line.startNewSubPath (left, middle);

            for (int i = 1; i <= segments; ++i)
            {
                const float phase = (float) i / (float) segments;
                line.lineTo (left + (right - left) * phase, middle - (middle - top) * std::sin (twoPi * phase));
            }

            break;
        }

        case square:
        {
            const float centreX = 0.5f * (left + right);
            line.startNewSubPath (left, middle);
            line.lineTo (left, top);
            line.lineTo (centreX, top);
            line.lineTo (centreX, bottom);
            line.lineTo (right, bottom);
            line.lineTo (right, middle);
            joints = juce::PathStrokeType::mitered; // square corners
            ends = juce::PathStrokeType::butt;
            break;
        }

        case triangle:
        {
            const float period = right - left;
            line.startNewSubPath (left, middle);
            line.lineTo (left + 0.25f * period, top);
            line.lineTo (left + 0.75f * period, bottom);
            line.lineTo (right, middle);
            break;
        }

        case randomSteps:
        {
            // Fixed levels that look random: the extremes and two in between, no two alike. The
            // steps run from edge to edge, their flat ends cut square at the box.
            const float levels[] { 0.3f, bottom, top, 0.65f };
            const float stepWidth = 1.5f / (float) std::size (levels);
            line.startNewSubPath (0.0f, levels[0]);

            for (size_t i = 0; i < std::size (levels); ++i)
            {
                const float stepLeft = stepWidth * (float) i;

                if (i > 0)
                    line.lineTo (stepLeft, levels[i]); // the riser from the previous level

                line.lineTo (stepLeft + stepWidth, levels[i]);
            }

            joints = juce::PathStrokeType::mitered;
            ends = juce::PathStrokeType::butt;
            break;
        }

        default:
            jassertfalse; // not a waveform of the LFO
            return {};
    }

    juce::Path icon;
    juce::PathStrokeType (iconLineThickness, joints, ends).createStrokedPath (icon, line);
    return icon;
}
