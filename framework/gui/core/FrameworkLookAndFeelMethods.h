#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** What every framework look and feel tells any component, whichever part it is: whether it draws
    for a hi-res display, and its crisp outline for one. MirvakLookAndFeel implements it; a
    component finds it by a dynamic cast of its look and feel (find() below), and a look and feel
    without it is a foreign one, which draws at plain resolution.
*/
class FrameworkLookAndFeelMethods
{
public:
    virtual ~FrameworkLookAndFeelMethods() = default;

    /** Hi-res drawing: outlines half as thick and inset by a quarter pixel. */
    virtual bool isHiRes() const noexcept = 0;

    /** Rounded-rectangle outline that stays crisp: inset 0.25 and thickness 0.5 in hi-res,
        inset 0.5 and thickness 1 otherwise. */
    virtual void drawHiResRoundedRectangle (float cornerSize, juce::Graphics& g, float x, float y, float width,
                                            float height) const = 0;

    /** The methods of the component's look and feel, or nullptr when it is a foreign one. */
    static FrameworkLookAndFeelMethods* find (const juce::Component& component)
    {
        return dynamic_cast<FrameworkLookAndFeelMethods*> (&component.getLookAndFeel());
    }

    /** True when the component's look and feel is a framework one drawing hi-res. */
    static bool isHiResFor (const juce::Component& component)
    {
        auto* methods = find (component);
        return methods != nullptr && methods->isHiRes();
    }
};

} // namespace mirvak
