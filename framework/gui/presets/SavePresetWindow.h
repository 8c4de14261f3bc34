#pragma once

#include "SavePresetComponent.h"

#include "../windows/NonModalTopWindow.h"

namespace mirvak
{

class PresetFileManager;

/** Holds the save-preset form ahead of the window's own construction: the window is given the
    form as its content while it is being built, so the form must already exist then (and must
    outlive the window, which only borrows it). */
struct SavePresetComponentHolder
{
    SavePresetComponentHolder (PresetFileManager& manager, int kind) : savePresetComponent (manager, kind) {}
    SavePresetComponent savePresetComponent;
};

/** The "save as" window of the ordinary or the MIDI presets: a framework window that shows its
    own SavePresetComponent, centres itself on the editor when shown and hides itself once the
    preset was saved or the user cancelled. It has no owner, so the rest of the editor stays
    usable while it shows. Every showing starts with the form, the create-bank panel closed and
    the name field focused; typed texts stay between showings.
*/
class SavePresetWindow : private SavePresetComponentHolder,
                         public NonModalTopWindow,
                         public SavePresetComponentListener
{
public:
    /** kind is the tree style (2 presets, 3 MIDI presets); parent is the component the window
        centres on. The manager outlives the window. */
    SavePresetWindow (PresetFileManager& manager, int kind, const juce::String& title, juce::Colour backgroundColour,
                      juce::Component* parent);
    ~SavePresetWindow() override;

    SavePresetComponent& getComponent() noexcept { return savePresetComponent; }

    void setWindowVisible (bool shouldBeVisible) override;
    void savePresetComponentClosed (SavePresetComponent*) override;

protected:
    void visibilityChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetWindow)
};

} // namespace mirvak
