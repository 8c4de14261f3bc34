#pragma once

#include "../../base/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A question with two buttons, shown in a NonModalTopWindow. The listeners hear which button
    was clicked; the window's owner hides the window. */
class ConfirmDialogComponent : public juce::Component,
                               public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void confirmDialogAnswered (ConfirmDialogComponent* dialog, bool firstButtonClicked) = 0;
    };

    /** Where the question and the two buttons go. */
    struct Layout
    {
        juce::Rectangle<int> questionLabel, firstButton, secondButton;
    };

    /** Layout; every framework look and feel inherits the default. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual Layout layoutConfirmDialog (ConfirmDialogComponent&);
    };

    ConfirmDialogComponent (const juce::String& question, const juce::String& firstButtonText,
                            const juce::String& secondButtonText);
    ~ConfirmDialogComponent() override;

    void setQuestion (const juce::String& question);
    juce::String getQuestion() const { return questionLabel.getText(); }

    juce::TextButton& getFirstButton() noexcept { return firstButton; }
    juce::TextButton& getSecondButton() noexcept { return secondButton; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void colourChanged() override;
    void lookAndFeelChanged() override;

    ListenerArray<Listener> listeners;
    juce::LookAndFeel_V3 questionLookAndFeel; // declared before the label that uses it
    juce::Label questionLabel { "questionText" };
    juce::TextButton firstButton, secondButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmDialogComponent)
};

} // namespace mirvak
