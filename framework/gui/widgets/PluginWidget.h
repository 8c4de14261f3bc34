#pragma once

#include "../../params/Param.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace mirvak
{

class PluginProcessor;
class ParamsMidiMapper;
class PopupBubbleComponent;

/** The base of every control bound to a parameter: it listens to its parameter, shows its value
    in a hover bubble and takes part in MIDI learn.

    Parameter notifications arrive on whatever thread changed the parameter, often the audio
    thread. They reach a small member of the widget that only sets flags, never a virtual function
    of the widget itself: a host may close the editor while it automates, and a half-destroyed
    widget must not be called. The editor's 40 ms timer calls refreshFromParam() on the message
    thread. Each subclass starts listening at the end of its own constructor; the base stops in its
    destructor, closes its MIDI-learn box (which ends learning) and deletes its value bubble.
*/
class PluginWidget : public juce::Component,
                     public juce::ComponentListener,
                     public juce::SettableTooltipClient
{
public:
    /** What a widget asks of its look and feel; the framework look and feel implements it. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual void drawMidiLearnOverlay (juce::Graphics& g, PluginWidget& widget, bool isMouseOver, bool isLearning) = 0;
        virtual int getMidiLearnBoxWidth (PluginWidget& widget) = 0;
        virtual int getMidiLearnBoxHeight (PluginWidget& widget) = 0;

        /** The look and feel of the widget's value bubble; the widget owns it and copies its own
            bubble colours into it. */
        virtual std::unique_ptr<juce::LookAndFeel> createValueBubbleLookAndFeel (PluginWidget& widget) = 0;
    };

    PluginWidget (PluginProcessor& processor, const juce::String& parameterId);
    ~PluginWidget() override;

    /** Shows the parameter's current value; called on the message thread by the editor's timer. */
    virtual void refreshFromParam() = 0;

    /** The editor's timer: refreshes the widget when a notification marked it. */
    void refreshIfNeeded();
    bool needsRefresh() const noexcept { return refreshPending.load (std::memory_order_relaxed); }

    Param* getParam() const noexcept { return params.empty() ? nullptr : params.front(); }

    /** MIDI-learn mode, switched by the editor for all widgets at once. */
    void setMidiLearnMode (bool shouldBeInLearnMode);
    bool isInMidiLearnMode() const noexcept { return midiLearnMode; }
    bool isMidiLearnable() const noexcept { return midiLearnable; }
    bool isLearning() const noexcept { return learningThisWidget; }

    /** Opens the MIDI-learn box and makes this widget's parameter the processor's learn target,
        as a click in learn mode does. */
    void openMidiLearnBox();

    /** Closes the MIDI-learn box (ending learning for it) and deletes the value bubble. */
    void closePopups();

    void setShowValueBubble (bool shouldShow) noexcept { showValueBubble = shouldShow; }
    bool getShowValueBubble() const noexcept { return showValueBubble; }
    PopupBubbleComponent* getValueBubble() const noexcept { return valueBubble.get(); }
    juce::CallOutBox* getMidiLearnBox() const noexcept
    {
        return dynamic_cast<juce::CallOutBox*> (callOutBox.getComponent());
    }

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void lookAndFeelChanged() override;
    void paintOverChildren (juce::Graphics&) override;
    void componentBeingDeleted (juce::Component&) override;

protected:
    /** Makes the widget hear its parameter (delivering the current value at once). Each subclass
        calls it last in its constructor. */
    void listenToParam();

    /** Starts one undo transaction and one host gesture for a user's gesture on the widget. */
    void beginUserGesture();
    void endUserGesture();

    /** Writes a value as the user's edit (undoable, reported to the host). */
    void setParamFromUser (double plainValue);

    /** The widget's text for the hover bubble changed: shows it when a bubble is open. */
    void updateBubbleText();

    /** Brings the tooltip up to date before it is shown (a fader builds its value text here, on
        the message thread, never on the thread that changed the parameter). */
    virtual void prepareTooltip() {}

private:
    /** Hears the parameter on any thread and only sets the widget's flags. */
    class ParamWatcher : public Param::Listener
    {
    public:
        explicit ParamWatcher (PluginWidget& w) : widget (w) {}
        void paramValueChanged (Param*, double, double, int source) override;
        void paramVisibilityChanged (Param*, bool visible) override;
        void paramFrozenChanged (Param*, bool) override;

    private:
        PluginWidget& widget;
    };

    void endLearning();
    void deleteBubble();
    void copyBubbleColours();

    PluginProcessor& processor;
    std::atomic<bool> refreshPending { true };
    std::atomic<int> pendingEnablement { -1 }; // from visibility changes: -1 none, 0 disable, 1 enable
    std::vector<Param*> params;
    ParamsMidiMapper* midiMapper = nullptr;
    bool midiLearnMode = false;
    bool midiLearnable = false;
    bool learningThisWidget = false;
    bool showValueBubble = true;
    bool listening = false;
    ParamWatcher watcher { *this };
    bool inGesture = false;
    // Held as a plain Component: while the box is being deleted it is no CallOutBox any more, and
    // a SafePointer to the derived type would already read null when the box reports its deletion.
    juce::Component::SafePointer<juce::Component> callOutBox;
    std::unique_ptr<juce::LookAndFeel> bubbleLookAndFeel; // declared before the bubble: outlives it
    std::unique_ptr<PopupBubbleComponent> valueBubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWidget)
};

} // namespace mirvak
