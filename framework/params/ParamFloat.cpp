/*
 * Maps a continuous plain value to 0..1 by its proportion of the range raised to the skew, and
 * back by the inverse power.
 */
#include "ParamFloat.h"

#include <cmath>

namespace mirvak
{

ParamFloat::ParamFloat (const juce::String& paramId, const juce::String& paramName, ParamSet* set, double defaultPlain,
                        double min, double max, double stepSize, const juce::String& unitText, bool isAutomatable)
    : Param (Kind::Float, paramId, paramName, set, defaultPlain, min, max, stepSize, unitText, isAutomatable)
{
    // Joining the set delivers the current value to it at once, so this waits until the base part
    // is complete.
    addToSet (set);
}

double ParamFloat::convertToNormalised (double plainValue) const
{
    const double proportion = (plainValue - getMin()) / getRange();

    if (skew == 1.0)
        return proportion;

    return std::pow (proportion, skew);
}

double ParamFloat::convertFromNormalised (double n) const
{
    // The inverse power n^(1/skew), taken through logarithms; 0 bypasses it because log (0) is not
    // finite, and so gives the minimum.
    const double shaped = (skew != 1.0 && n > 0.0) ? std::exp (std::log (n) / skew) : n;
    return getRange() * shaped + getMin();
}

juce::String ParamFloat::valueToText (float plainValue, int maximumLength) const
{
    auto text = juce::String (plainValue, 2);

    if (maximumLength > 0)
        text = text.substring (0, maximumLength);

    return text;
}

void ParamFloat::setSkewForCentre (double centreValue)
{
    // Solves proportion^skew = 0.5: in 0..100 a centre of 25 gives log 0.5 / log 0.25 = 0.5. The
    // centre must lie strictly between the limits.
    if (getMax() > getMin())
        skew = std::log (0.5) / std::log ((centreValue - getMin()) / getRange());
}

} // namespace mirvak
