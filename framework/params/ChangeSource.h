#pragma once

namespace mirvak
{

/** Who asked for a parameter change. Passed with every change and forwarded to every listener,
    so that each one can decide whether to record undo, report to the host or ignore an echo.
*/
namespace ChangeSource
{
    enum : int
    {
        // clang-format off
        Host      = 0, ///< host automation; never recorded for undo
        Gesture   = 1, ///< a widget the user drags or clicks
        Midi      = 2, ///< the MIDI controller mapper; never recorded
        UndoRedo  = 3, ///< an undo action being performed, undone or redone; never recorded
        Restore   = 4, ///< a state or preset load, or the first call to a new listener; never recorded
        Secondary = 5  ///< a change made on behalf of another one (a linked partner, an editor list)
                      // clang-format on
    };

    /** True for the sources whose changes go into the undo history when an undo manager is given. */
    constexpr bool isRecorded (int source) noexcept
    {
        return source != Host && source != Midi && source != UndoRedo && source != Restore;
    }
}

} // namespace mirvak
