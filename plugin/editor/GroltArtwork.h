#pragma once

#include <juce_graphics/juce_graphics.h>

/** Grolt's own artwork as vector paths: the maker's emblem and the product's lettering for the
    header, and the icons of the link toggle, the filter-type buttons and the waveform buttons.
    Each function builds its shape afresh in a small box of its own (height 1, the width given
    below) for the caller to scale into place, so the shapes stay crisp at any size; all of them are
    filled with JUCE's usual non-zero rule. Lines are already stroked into outlines, so that the
    buttons that draw these shapes only fill them.
*/
struct GroltArtwork
{
    /** The values of the LFO waveform parameter, in its order. */
    enum Waveform
    {
        sine = 0,
        square = 1,
        triangle = 2,
        randomSteps = 3
    };

    /** The maker's emblem: a round pebble split by a rising wave. 1 × 1. */
    static juce::Path makerLogo();

    /** "GROLT" in geometric capitals of even weight, slanted forward. About 4.9 × 1. */
    static juce::Path productLogo();

    /** Two chain links joined by a bar, for the dry/wet link toggle. 2 × 1. */
    static juce::Path linkIcon();

    /** A resonant low-pass response, filled down to its base line. 2 × 1. */
    static juce::Path lowPassIcon();

    /** A resonant high-pass response, the low-pass icon mirrored. 2 × 1. */
    static juce::Path highPassIcon();

    /** One period of an LFO waveform (a Waveform value) as a thick line. 1.5 × 1; empty for a
        value outside the four waveforms. */
    static juce::Path waveformIcon (int waveform);
};
