#include "PluginWidget.h"

#include "../../processor/PluginProcessor.h"
#include "../core/EditorContext.h"
#include "../tooltips/PopupBubbleComponent.h"
#include "MidiCCLearnComponent.h"

namespace mirvak
{

namespace
{
    struct ContentHolder
    {
        std::unique_ptr<juce::Component> ownedContent;
    };

    /** A call-out box that owns its content and closes only when dismissed: JUCE's asynchronous
        launcher also closes it within 200 ms whenever the process is not the focused one, which
        on Linux is most of the time for a plugin window inside a host. */
    class OwningCallOutBox : private ContentHolder,
                             public juce::CallOutBox
    {
    public:
        OwningCallOutBox (std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component* parent)
            : ContentHolder { std::move (c) }, juce::CallOutBox (*ownedContent, area, parent)
        {
        }

        ~OwningCallOutBox() override
        {
            removeChildComponent (ownedContent.get());
        }
    };
}

PluginWidget::PluginWidget (PluginProcessor& processorToUse, const juce::String& parameterId)
    : processor (processorToUse)
{
    auto* param = processor.getParamById (parameterId);
    jassert (param != nullptr); // a panel asked for a parameter the processor does not have

    if (param != nullptr)
    {
        params.push_back (param);
        midiLearnable = param->isMidiLearnable();
    }

    midiMapper = &processor.getMidiMapper();
    setName ("Widget" + parameterId);
}

PluginWidget::~PluginWidget()
{
    closePopups();
    endUserGesture();

    if (listening)
        if (auto* param = getParam())
            param->removeListener (&watcher); // waits for notifications running on other threads
}

void PluginWidget::listenToParam()
{
    if (auto* param = getParam(); param != nullptr && ! listening)
    {
        listening = true;
        param->addListener (&watcher); // delivers the current value at once
    }
}

//==============================================================================
void PluginWidget::ParamWatcher::paramValueChanged (Param*, double, double, int source)
{
    // A gesture came from this widget, which already shows the value.
    if (source != ChangeSource::Gesture)
        widget.refreshPending.store (true, std::memory_order_relaxed);
}

void PluginWidget::ParamWatcher::paramVisibilityChanged (Param*, bool visible)
{
    // Applied by the next refresh, on the message thread.
    widget.pendingEnablement.store (visible ? 1 : 0);
    widget.refreshPending.store (true, std::memory_order_relaxed);
}

void PluginWidget::ParamWatcher::paramFrozenChanged (Param*, bool)
{
    widget.refreshPending.store (true, std::memory_order_relaxed);
}

void PluginWidget::refreshIfNeeded()
{
    if (! refreshPending.exchange (false, std::memory_order_relaxed))
        return;

    if (const int enable = pendingEnablement.exchange (-1); enable >= 0 && ! midiLearnMode)
        setEnabled (enable == 1);

    refreshFromParam();
    repaint(); // the frozen colour, too
}

//==============================================================================
void PluginWidget::beginUserGesture()
{
    auto* param = getParam();

    if (param == nullptr)
        return;

    endUserGesture(); // a gesture never nests: one transaction and one host gesture each
    processor.getUndoManager().beginNewTransaction();
    processor.beginParameterGesture (param);
    inGesture = true;
}

void PluginWidget::endUserGesture()
{
    if (! inGesture)
        return;

    inGesture = false;

    if (auto* param = getParam())
        processor.endParameterGesture (param);
}

void PluginWidget::setParamFromUser (double plainValue)
{
    if (auto* param = getParam())
        param->setValue (plainValue, ChangeSource::Gesture, &processor.getUndoManager());
}

//==============================================================================
void PluginWidget::setMidiLearnMode (bool shouldBeInLearnMode)
{
    setEnabled (! shouldBeInLearnMode);

    if (midiLearnable)
    {
        midiLearnMode = shouldBeInLearnMode;
        repaint();
    }
}

void PluginWidget::paintOverChildren (juce::Graphics& g)
{
    // Over the children, which cover the whole widget.
    if (! midiLearnMode || ! midiLearnable)
        return;

    if (auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
        methods->drawMidiLearnOverlay (g, *this, isMouseOver (true), learningThisWidget);
}

void PluginWidget::mouseDown (const juce::MouseEvent&)
{
    deleteBubble();

    if (midiLearnMode && midiLearnable && callOutBox == nullptr)
        openMidiLearnBox();
}

void PluginWidget::openMidiLearnBox()
{
    auto* param = getParam();

    if (param == nullptr || ! param->isMidiLearnable())
        return;

    const auto& id = param->getId();
    auto panel = std::make_unique<MidiCCLearnComponent> (*midiMapper, id);

    if (const int controller = midiMapper->getControllerFor (id); controller != -1)
        panel->setDisplayedCC (controller);

    int width = 0, height = 0;

    if (auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
    {
        width = methods->getMidiLearnBoxWidth (*this);
        height = methods->getMidiLearnBoxHeight (*this);
    }
    else
    {
        width = std::max (80, juce::roundToInt (getWidth() * 0.1));
        height = std::max (20, juce::roundToInt (getWidth() * 0.025));
    }

    panel->setSize (width, height);

    auto* context = EditorContext::findFor (*this);
    auto* editor = context != nullptr ? &context->getEditorComponent() : nullptr;
    const auto area = editor != nullptr ? editor->getLocalArea (this, getLocalBounds()) : getScreenBounds();
    auto* box = new OwningCallOutBox (std::move (panel), area, editor);
    box->setVisible (true);
    box->enterModalState (true, nullptr, true); // deleted when dismissed (a click elsewhere, Escape)
    box->setArrowSize (14.0f);
    box->addComponentListener (this);
    callOutBox = box;
    learningThisWidget = true;
    processor.startMidiLearn (id);
    repaint();
}

void PluginWidget::componentBeingDeleted (juce::Component& component)
{
    // The box closed by itself (a click elsewhere, Escape): learning for it ends.
    if (&component == callOutBox.getComponent())
    {
        callOutBox = nullptr;
        endLearning();
    }
}

void PluginWidget::endLearning()
{
    if (! learningThisWidget)
        return;

    learningThisWidget = false;
    processor.stopMidiLearn();
    repaint();
}

void PluginWidget::closePopups()
{
    if (auto* box = getMidiLearnBox())
    {
        callOutBox = nullptr;
        box->removeComponentListener (this);

        // The box goes away later, maybe after the processor: its panel lets go of the mapper now.
        if (auto* panel = dynamic_cast<MidiCCLearnComponent*> (box->getChildComponent (0)))
            panel->detach();

        box->dismiss();

        // Not a child of a closing editor any more: nothing of ours is reached through it later.
        if (auto* parent = box->getParentComponent())
            parent->removeChildComponent (box);
    }

    // Closing the box ourselves ends learning just as when it closes itself; otherwise the next
    // controller moved would still be assigned to this parameter.
    endLearning();
    deleteBubble();
}

//==============================================================================
void PluginWidget::mouseEnter (const juce::MouseEvent&)
{
    repaint();
    prepareTooltip();
    const auto tooltip = getTooltip();
    auto* parent = getParentComponent();

    if (! showValueBubble || tooltip.isEmpty() || ! isEnabled() || parent == nullptr || ! parent->isShowing())
        return;

    if (valueBubble == nullptr)
    {
        // The bubbles' look comes from the widget's look and feel, once, with the first bubble.
        if (bubbleLookAndFeel == nullptr)
        {
            if (auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
                bubbleLookAndFeel = methods->createValueBubbleLookAndFeel (*this);

            copyBubbleColours(); // nothing to copy to without a look and feel of its own
        }

        valueBubble = std::make_unique<PopupBubbleComponent> (*this);

        if (bubbleLookAndFeel != nullptr)
            valueBubble->setLookAndFeel (bubbleLookAndFeel.get());

        valueBubble->addMouseListener (this, true);
        valueBubble->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
        valueBubble->startHoverDelay();
    }

    valueBubble->showAt (*this, tooltip);
}

void PluginWidget::mouseExit (const juce::MouseEvent&)
{
    deleteBubble();
    repaint();
}

void PluginWidget::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    // The wheel has just moved the value: the bubble shows the new text.
    updateBubbleText();
}

void PluginWidget::updateBubbleText()
{
    if (! showValueBubble || valueBubble == nullptr)
        return;

    prepareTooltip();
    const auto tooltip = getTooltip();

    if (tooltip.isNotEmpty())
        valueBubble->showAt (*this, tooltip);
}

void PluginWidget::deleteBubble()
{
    if (valueBubble != nullptr)
    {
        valueBubble->removeMouseListener (this);
        valueBubble.reset();
    }
}

void PluginWidget::lookAndFeelChanged()
{
    // The bubble's look follows the widget's look and feel.
    copyBubbleColours();
}

void PluginWidget::copyBubbleColours()
{
    if (bubbleLookAndFeel == nullptr)
        return;

    for (int id : { (int) juce::BubbleComponent::backgroundColourId, (int) juce::BubbleComponent::outlineColourId,
                    (int) juce::TooltipWindow::textColourId })
        bubbleLookAndFeel->setColour (id, findColour (id));
}

} // namespace mirvak
