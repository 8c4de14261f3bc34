#include "SavePresetWindow.h"

namespace mirvak
{

SavePresetWindow::SavePresetWindow (PresetFileManager& manager, int kind, const juce::String& title,
                                    juce::Colour backgroundColour, juce::Component* parent)
    : SavePresetComponentHolder (manager, kind),
      NonModalTopWindow (title, backgroundColour, &savePresetComponent, parent, false, false, nullptr)
{
    setResizeLimits (240, 200, 1000, 1000);
    savePresetComponent.addListener (this);
}

SavePresetWindow::~SavePresetWindow()
{
    savePresetComponent.removeListener (this);
}

void SavePresetWindow::setWindowVisible (bool shouldBeVisible)
{
    NonModalTopWindow::setWindowVisible (shouldBeVisible);

    // The window takes the focus as it shows; the name field wants it.
    if (shouldBeVisible)
        savePresetComponent.focusNameEditor();
}

void SavePresetWindow::visibilityChanged()
{
    NonModalTopWindow::visibilityChanged();

    // Each showing starts afresh, even when the window was hidden in the middle of a question.
    savePresetComponent.showForm();

    if (isShowing())
        savePresetComponent.focusNameEditor();
}

void SavePresetWindow::savePresetComponentClosed (SavePresetComponent*)
{
    setWindowVisible (false);
}

} // namespace mirvak
