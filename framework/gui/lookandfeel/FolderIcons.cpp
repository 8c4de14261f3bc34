/*
 * Builds folder artwork from vector paths and paints it into a transparent square image. Painting
 * runs from back to front: the back with its tab, the front panel over it, a highlight line, then
 * the emblem. The emblem builders place their shapes around one shared centre, so moving the front
 * panel means moving that centre too. Each call builds its paths and image afresh and keeps
 * nothing between calls.
 */
#include "FolderIcons.h"

#include <cmath>

namespace mirvak
{

namespace
{
    // Palette: a light back and tab, a mid-grey front, the emblem darker than both.
    const juce::Colour backFill { 0xffdadada };
    const juce::Colour backOutline { 0xff8c8c8c };
    const juce::Colour frontTop { 0xffb3b3b3 };
    const juce::Colour frontBottom { 0xff9d9d9d };
    const juce::Colour frontOutline { 0xff7e7e7e };
    // Alpha 0x66 is 40 percent, so the front's gradient shows through the white.
    const juce::Colour frontHighlight { 0x66ffffff };
    const juce::Colour emblemFill { 0xff4c4c4c };

    // The front panel's centre, where the emblem sits.
    constexpr float emblemX = 32.0f;
    // Follows from the rectangle in createFolderFront: 6.5 + 51 / 2 = 32 and 20.5 + 34 / 2 = 37.5.
    constexpr float emblemY = 37.5f;

    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    /** A point at `radius` from the emblem's centre, `angle` radians clockwise from 12 o'clock. */
    juce::Point<float> polar (float radius, float angle)
    {
        // The cosine is subtracted because y grows downwards: angle 0 gives the point straight
        // above the centre, a quarter turn the point to its right.
        return { emblemX + radius * std::sin (angle), emblemY - radius * std::cos (angle) };
    }
}

// Runs clockwise from below the tab's top left corner. Each rounded corner is a quadratic curve
// whose control point is the sharp corner. The left, right and bottom edges match those of the
// front panel, so once that is painted only the strip above y = 20.5 stays visible.
juce::Path FolderIcons::createFolderBack()
{
    constexpr float left = 6.5f, right = 57.5f, tabTop = 9.5f, top = 14.5f, bottom = 54.5f;
    constexpr float tabEnd = 23.5f, slopeEnd = 28.5f, corner = 3.0f;

    juce::Path p;
    p.startNewSubPath (left, tabTop + corner);
    p.quadraticTo (left, tabTop, left + corner, tabTop);
    p.lineTo (tabEnd, tabTop);
    p.lineTo (slopeEnd, top);
    p.lineTo (right - corner, top);
    p.quadraticTo (right, top, right, top + corner);
    p.lineTo (right, bottom - corner);
    p.quadraticTo (right, bottom, right - corner, bottom);
    p.lineTo (left + corner, bottom);
    p.quadraticTo (left, bottom, left, bottom - corner);
    p.closeSubPath();
    return p;
}

juce::Path FolderIcons::createFolderFront()
{
    juce::Path p;
    p.addRoundedRectangle (6.5f, 20.5f, 51.0f, 34.0f, 3.0f);
    return p;
}

juce::Path FolderIcons::createEmblem (Emblem emblem)
{
    switch (emblem)
    {
        case Emblem::gear: return createGear();
        case Emblem::midiSocket: return createMidiSocket();
        case Emblem::wave: return createWave();
        case Emblem::none: break;
    }

    // An empty path, so filling it for Emblem::none draws nothing and render needs no special
    // case.
    return {};
}

juce::Path FolderIcons::createGear()
{
    constexpr int teeth = 8;
    constexpr float tipRadius = 14.0f, rootRadius = 10.2f, holeRadius = 4.4f;
    constexpr float tipHalfAngle = 0.17f, rootHalfAngle = 0.28f; // teeth narrow towards their tips

    juce::Path p;

    // Each tooth adds four points, root, tip, tip, root, and the line to the next tooth's first
    // root point forms the valley. Tooth 0 points straight up and the others follow every 45
    // degrees, so tooth 2 points right.
    for (int i = 0; i < teeth; ++i)
    {
        const auto centre = twoPi * (float) i / (float) teeth;
        const auto rootStart = polar (rootRadius, centre - rootHalfAngle);

        if (i == 0)
            p.startNewSubPath (rootStart);
        else
            p.lineTo (rootStart);

        p.lineTo (polar (tipRadius, centre - tipHalfAngle));
        p.lineTo (polar (tipRadius, centre + tipHalfAngle));
        p.lineTo (polar (rootRadius, centre + rootHalfAngle));
    }

    p.closeSubPath();
    p.addEllipse (emblemX - holeRadius, emblemY - holeRadius, 2.0f * holeRadius, 2.0f * holeRadius);
    // Under the even-odd rule a point inside both the outline and the ellipse is crossed twice and
    // stays clear.
    p.setUsingNonZeroWinding (false); // the axle hole
    return p;
}

juce::Path FolderIcons::createMidiSocket()
{
    constexpr float outerRadius = 14.0f, innerRadius = 11.0f;
    constexpr float pinRadius = 2.0f, pinCircle = 6.8f;

    juce::Path p;
    // Nesting decides what is filled: the ring lies in one shape and is solid, the space within
    // lies in two and is clear, pins and key lie in three and are solid again. Pins must therefore
    // neither touch the ring nor overlap each other. They reach 6.8 + 2 = 8.8, inside the radius
    // of 11, and neighbouring centres are about 5.2 apart for a diameter of 4.
    p.addEllipse (emblemX - outerRadius, emblemY - outerRadius, 2.0f * outerRadius, 2.0f * outerRadius);
    p.addEllipse (emblemX - innerRadius, emblemY - innerRadius, 2.0f * innerRadius, 2.0f * innerRadius);

    // Five pins on the upper half circle, 45 degrees apart, as on a five-pin DIN socket.
    for (int i = -2; i <= 2; ++i)
    {
        const auto centre = polar (pinCircle, (float) i * juce::MathConstants<float>::pi * 0.25f);
        p.addEllipse (centre.x - pinRadius, centre.y - pinRadius, 2.0f * pinRadius, 2.0f * pinRadius);
    }

    // The key at the bottom, kept inside the inner circle so the even-odd fill does not cut the ring.
    p.addRectangle (emblemX - 2.0f, emblemY + 7.6f, 4.0f, 3.1f);
    p.setUsingNonZeroWinding (false); // the ring's inside
    return p;
}

juce::Path FolderIcons::createWave()
{
    constexpr float halfWidth = 15.0f, amplitude = 7.5f, period = 20.0f, thickness = 3.8f;
    constexpr int steps = 48;

    juce::Path line;

    // The inclusive bound gives 49 points for 48 segments. The width of 30 holds one and a half
    // periods of 20, so the curve starts and ends at the emblem's centre height, rising first.
    for (int i = 0; i <= steps; ++i)
    {
        const auto x = -halfWidth + 2.0f * halfWidth * (float) i / (float) steps;
        const juce::Point<float> point { emblemX + x, emblemY - amplitude * std::sin (twoPi * (x + halfWidth) / period) };

        if (i == 0)
            line.startNewSubPath (point);
        else
            line.lineTo (point);
    }

    juce::Path p;
    // Turns the open line into a closed outline, so render can fill it like the other emblems. The
    // rounded ends add half the thickness, making the wave reach 16.9 to either side of the
    // centre.
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (p, line);
    return p;
}

juce::Image FolderIcons::render (Emblem emblem)
{
    // Cleared to transparent, so whatever lies behind the icon shows around the folder.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);

    const auto back = createFolderBack();
    g.setColour (backFill);
    g.fillPath (back);
    g.setColour (backOutline);
    g.strokePath (back, juce::PathStrokeType (1.0f));

    const auto front = createFolderFront();
    const auto frontBounds = front.getBounds();
    g.setGradientFill (juce::ColourGradient::vertical (frontTop, frontBounds.getY(), frontBottom, frontBounds.getBottom()));
    g.fillPath (front);
    g.setColour (frontOutline);
    g.strokePath (front, juce::PathStrokeType (1.0f));

    // A light line under the front's top edge gives it some depth.
    g.setColour (frontHighlight);
    // The front's outline covers pixel row 20, so row 21 is the first one inside it. Columns 9 to
    // 54 stop short of the rounded corners.
    g.fillRect (9, 21, 46, 1);

    g.setColour (emblemFill);
    g.fillPath (createEmblem (emblem));
    return image;
}

} // namespace mirvak
