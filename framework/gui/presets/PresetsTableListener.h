#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PresetsTable;

/** Told by a presets table's model what the user does with its rows: clicks, double-clicks,
    Return, selection, a committed rename and the mouse entering or leaving a row. Each call names
    the table and the row's preset file; every callback has an empty default.
*/
class PresetsTableListener
{
public:
    virtual ~PresetsTableListener() = default;
    virtual void presetDoubleClicked (const juce::MouseEvent&, PresetsTable*, const juce::File& /*file*/) {}

    /** A mouse press on a row (any button; the right one asks for the context menu). */
    virtual void presetClicked (const juce::MouseEvent&, PresetsTable*, const juce::File& /*file*/) {}
    virtual void presetReturnKeyPressed (PresetsTable*, const juce::File& /*file*/) {}
    virtual void presetSelected (PresetsTable*, const juce::File& /*file*/) {}

    /** The name cell's editor was committed with a new text. */
    virtual void presetRenameRequested (PresetsTable*, const juce::File& /*file*/, const juce::String& /*newName*/) {}
    virtual void presetMouseEntered (const juce::MouseEvent&, PresetsTable*, const juce::File& /*file*/) {}
    virtual void presetMouseExited (const juce::MouseEvent&, PresetsTable*, const juce::File& /*file*/) {}
};

} // namespace mirvak
