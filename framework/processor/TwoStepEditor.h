#pragma once

namespace mirvak
{

/** An editor whose construction ends in a second step, once the most derived editor exists: a
    base class's constructor cannot reach the overrides of the class derived from it. The
    processor takes that step right after creating the editor, before the host sees it, without
    knowing the editor's classes (they lie above it).
*/
class TwoStepEditor
{
public:
    virtual ~TwoStepEditor() = default;

    /** Completes construction; called once, on the message thread. */
    virtual void initialiseEditor() = 0;
};

} // namespace mirvak
