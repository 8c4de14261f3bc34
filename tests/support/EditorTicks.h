#pragma once

#include "MessagePump.h"

#include "framework/gui/editor/PluginEditor.h"

/** Waits for an editor's refresh ticks themselves, not for a time they usually fit in: what a
    panel or bar only flags (changes from other threads, notices it shows later) is applied at a
    tick, and a busy machine may run none in any fixed time. */
namespace editorticks
{
    /** Counts an editor's ticks for as long as it lives (the editor must outlive it). */
    class Counter : private mirvak::PluginEditor::TickListener
    {
    public:
        explicit Counter (mirvak::PluginEditor& editorToCount) : editor (editorToCount)
        {
            editor.addTickListener (this);
        }

        ~Counter() override { editor.removeTickListener (this); }

        int getCount() const noexcept { return count; }

    private:
        void editorTick() override { ++count; }

        mirvak::PluginEditor& editor;
        int count = 0;

        JUCE_DECLARE_NON_COPYABLE (Counter)
    };

    /** Runs the message loop until the editor has ticked that many more times: whatever was
        flagged before the call has been applied by then. False when the editor stopped ticking
        (the deadline only guards against a hang). */
    inline bool waitFor (mirvak::PluginEditor& editor, int ticks = 2, int timeoutMilliseconds = 5000)
    {
        Counter counter (editor);
        return messagepump::until ([&] { return counter.getCount() >= ticks; }, timeoutMilliseconds);
    }
}
