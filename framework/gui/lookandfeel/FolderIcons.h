#pragma once

#include <juce_graphics/juce_graphics.h>

namespace mirvak
{

/** The artwork of the folder icons that the bank trees show: a grey folder, plain or marked with
    an emblem (a gear for the presets banks, a MIDI socket for the MIDI banks, a wave), kept as
    vector paths on a 64 × 64 grid and rendered into images once.
*/
class FolderIcons
{
public:
    static constexpr int size = 64;

    enum class Emblem
    {
        none,
        gear,
        midiSocket,
        wave
    };

    /** The 64 × 64 icon: the folder with the emblem in a darker grey on its front. */
    static juce::Image render (Emblem emblem);

    /** The shapes, on the 64 × 64 grid. Outline edges lie on half pixels so that a 1-pixel stroke
        covers exactly one pixel row or column; the emblems are bold enough to read at 16 pixels. */
    static juce::Path createFolderBack();
    static juce::Path createFolderFront();
    static juce::Path createEmblem (Emblem emblem);

private:
    static juce::Path createGear();
    static juce::Path createMidiSocket();
    static juce::Path createWave();
};

} // namespace mirvak
