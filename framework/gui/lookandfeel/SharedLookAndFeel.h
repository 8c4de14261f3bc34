#pragma once

#include "MirvakLookAndFeel.h"

#include <memory>

namespace mirvak
{

/** The one MirvakLookAndFeel shared by every open editor of the process, held through a
    juce::SharedResourcePointer (whose count is changed under a lock all editors share). The first
    editor creates it and makes it the desktop's default look and feel; when the last editor goes,
    the desktop's default is reset before the look and feel is deleted, so nothing points to it.
    Made and deleted on the message thread, or on a thread holding the message manager's lock (JUCE's
    VST3 wrapper on Linux builds and deletes editors on the host's thread under that lock).
*/
class SharedLookAndFeel
{
public:
    SharedLookAndFeel();
    ~SharedLookAndFeel();

    MirvakLookAndFeel& get() noexcept { return *lookAndFeel; }

private:
    std::unique_ptr<MirvakLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (SharedLookAndFeel)
};

} // namespace mirvak
