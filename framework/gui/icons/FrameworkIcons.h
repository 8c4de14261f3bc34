#pragma once

#include <juce_graphics/juce_graphics.h>

namespace mirvak
{

/** The framework's small vector icons, each in a unit box so that it scales to any size. */
struct FrameworkIcons
{
    /** A bin with a lid: "remove this". */
    static juce::Path deleteIcon();

    /** A check mark, drawn in ticked boxes. */
    static juce::Path tickIcon();

    /** A chevron pointing right: "more this way", beside a button's text. */
    static juce::Path arrowIcon();

    /** A lower-case "f" cut out of a rounded square: the maker's page on a social network. */
    static juce::Path letterFIcon();

    /** A small bird facing right: the maker's short-message feed. */
    static juce::Path birdIcon();

    /** A globe with its equator and a meridian: the maker's web site. */
    static juce::Path globeIcon();

    // Header icons

    /** A triangle pointing right: the next preset (turned by half a turn, the previous one). */
    static juce::Path presetArrowIcon();

    /** A thick arrow that turns back to the left: "undo". */
    static juce::Path undoIcon();

    /** The undo arrow mirrored, turning to the right: "redo". */
    static juce::Path redoIcon();

    /** A capital "A" cut out of a rounded square: the first of the two compared states. */
    static juce::Path stateAIcon();

    /** A capital "B" cut out of a rounded square: the second of the two compared states. */
    static juce::Path stateBIcon();

    /** Two overlapping sheets, the front one whole: copy one state onto the other. */
    static juce::Path copyStateIcon();

    // Footer icons

    /** A five-pin DIN socket: MIDI on or off. */
    static juce::Path midiIcon();

    /** A six-armed snowflake: freezing parameters. */
    static juce::Path freezeIcon();

    /** A gear of eight teeth: the preferences. */
    static juce::Path preferencesIcon();
};

} // namespace mirvak
