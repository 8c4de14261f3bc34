/*
 * Finds changes by comparing each poll with the state kept from the one before, and calls
 * listeners only on a difference. The constructor fills that state without notifying anyone.
 * Foreground is checked first, and the window is examined further only while the host is in front.
 */
#include "PluginMoveDetector.h"

namespace mirvak
{

PluginMoveDetector::PluginMoveDetector (juce::Component& editorToWatch)
    : editor (&editorToWatch)
{
    foreground = isHostInForeground();
    hiRes = computeHiRes (editorToWatch);
    position = editorToWatch.getScreenPosition();
}

bool PluginMoveDetector::isHostInForeground()
{
   #if JUCE_LINUX || JUCE_BSD
    return true;
   #else
    return juce::Process::isForegroundProcess();
   #endif
}

bool PluginMoveDetector::computeHiRes (juce::Component& component)
{
    const auto centre = component.getScreenBounds().getCentre();
    double scale = 1.0;

    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (centre))
        scale = display->scale;

    // Linux hosts pass their scale to the plugin rather than through the display.
    scale *= (double) juce::Component::getApproximateScaleFactorForComponent (&component);

    // A display scale of 1 times a component scale of 2 gives 2, which passes; 1.5 rounds to 2 but
    // is 0.5 away, so it fails. The tolerance absorbs float error.
    const double rounded = std::round (scale);
    return scale > 1.0 && std::abs (scale - rounded) < 1.0e-3 && ((int) rounded % 2) == 0;
}

void PluginMoveDetector::poll()
{
    auto* watched = editor.getComponent();

    if (watched == nullptr)
        return;

    const bool nowForeground = isHostInForeground();

    if (nowForeground != foreground)
    {
        foreground = nowForeground;
        const bool lost = ! nowForeground;
        listeners.call ([lost] (Listener* l) { l->pluginForegroundChanged (lost); });
    }

    // Position and scale keep their old values meanwhile, so a move made in the background is
    // reported by the first poll after the return.
    if (! nowForeground)
        return;

    // The safe pointer turns null when that window is deleted, so the next poll looks it up again.
    if (topLevel == nullptr)
        topLevel = watched->getTopLevelComponent();

    if (auto* top = topLevel.getComponent(); top != nullptr && top->getPeer() != nullptr)
    {
        const auto now = top->getPeer()->getBounds().getPosition();

        if (now != position)
        {
            position = now;
            listeners.call ([] (Listener* l) { l->pluginMoved(); });
        }
    }

    if (const bool nowHiRes = computeHiRes (*watched); nowHiRes != hiRes)
    {
        hiRes = nowHiRes;
        listeners.call ([nowHiRes] (Listener* l) { l->pluginHiResChanged (nowHiRes); });
    }
}

} // namespace mirvak
