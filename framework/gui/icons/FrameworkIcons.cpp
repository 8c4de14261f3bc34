#include "FrameworkIcons.h"

namespace mirvak
{

juce::Path FrameworkIcons::deleteIcon()
{
    juce::Path p;
    p.addRoundedRectangle (0.38f, 0.0f, 0.24f, 0.1f, 0.03f);    // handle
    p.addRoundedRectangle (0.1f, 0.12f, 0.8f, 0.1f, 0.03f);     // lid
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

} // namespace mirvak
