#pragma once

namespace mirvak
{

class SavePresetComponent;

/** Told when the save-preset form is done: the preset was saved, or the user cancelled. The
    window that shows the form hides itself on it. A failed save keeps the form open and sends
    nothing.
*/
class SavePresetComponentListener
{
public:
    virtual ~SavePresetComponentListener() = default;
    virtual void savePresetComponentClosed (SavePresetComponent* component) = 0;
};

} // namespace mirvak
