#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A button drawn as a filled path, with one path for each of its normal, mouse-over and pressed
    looks and four insets the look and feel removes from its area before fitting the path.
*/
class FilledPathButton : public juce::Button
{
public:
    /** What the button asks of its look and feel; the framework look and feel implements it. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual void drawFilledPathButton (juce::Graphics& g, FilledPathButton& button, bool isMouseOver, bool isButtonDown,
                                           int leftInset, int topInset, int rightInset, int bottomInset) = 0;
    };

    /** Colour ids of the button's background and path. */
    enum ColourIds
    {
        backgroundDownColourId = 0x1320100,
        backgroundNormalColourId = 0x1320101,
        backgroundOverColourId = 0x1320102,
        pathOnColourId = 0x1320103,
        pathNormalColourId = 0x1320104,
        pathOverColourId = 0x1320105
    };

    FilledPathButton (const juce::String& name, const juce::Path& path);
    FilledPathButton (const juce::String& name, const juce::Path& normalPath, const juce::Path& overPath,
                      const juce::Path& downPath);

    void setPaths (const juce::Path& normalPath, const juce::Path& overPath, const juce::Path& downPath);
    const juce::Path& getNormalPath() const noexcept { return normal; }
    const juce::Path& getOverPath() const noexcept { return over; }
    const juce::Path& getDownPath() const noexcept { return down; }

    void setInsets (int left, int top, int right, int bottom) noexcept;
    int getLeftInset() const noexcept { return insetLeft; }
    int getTopInset() const noexcept { return insetTop; }
    int getRightInset() const noexcept { return insetRight; }
    int getBottomInset() const noexcept { return insetBottom; }

    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    juce::Path normal, over, down;
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilledPathButton)
};

} // namespace mirvak
