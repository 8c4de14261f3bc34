#include "PresetsFreezerComponent.h"

#include "../../processor/PluginProcessor.h"
#include "../windows/NonModalTopWindow.h"

namespace mirvak
{

namespace
{
    // A look and feel without these methods gets one shared default object, so the panel can be
    // laid out under a plain JUCE look and feel too.
    PresetsFreezerComponent::MirvakLookAndFeelMethods& methodsFor (const juce::Component& c)
    {
        if (auto* methods = dynamic_cast<PresetsFreezerComponent::MirvakLookAndFeelMethods*> (&c.getLookAndFeel()))
            return *methods;

        static PresetsFreezerComponent::MirvakLookAndFeelMethods defaults;
        return defaults;
    }

    // Reads the visible flags alone, from the component up to its topmost parent. Unlike
    // isShowing(), it does not ask for a desktop window, so a panel without a parent counts as
    // visible when its own flag is set.
    bool isVisibleUpToTop (const juce::Component& component)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        return true;
    }
}

PresetsFreezerComponent::Layout PresetsFreezerComponent::MirvakLookAndFeelMethods::layoutFreezer (PresetsFreezerComponent& panel)
{
    constexpr int explanationHeight = 40, buttonHeight = 22, gap = 4, margin = 10, rowsWanted = 3;
    auto area = panel.getLocalBounds();
    Layout layout;
    const std::pair<juce::TextButton*, juce::Rectangle<int>*> buttons[] = {
        { &panel.clearButton, &layout.clearButton },
        { &panel.closeButton, &layout.closeButton },
        { &panel.saveDefaultButton, &layout.saveDefaultButton },
        { &panel.recallDefaultButton, &layout.recallDefaultButton }
    };

    // One row of buttons where their texts fit in it, else two columns of two.
    int rowWidth = -gap, numShown = 0;

    for (auto [b, bounds] : buttons)
    {
        *bounds = b->getBounds(); // a hidden button in the row stays where it is

        if (b->isVisible())
        {
            rowWidth += b->getBestWidthForHeight (buttonHeight) + gap;
            ++numShown;
        }
    }

    const bool oneRow = rowWidth <= area.getWidth() - 2 * margin;
    const int bottomHeight = oneRow ? buttonHeight + 12 : 2 * buttonHeight + gap + 12;

    // The explanation gives way to the list in a low panel: the rows are what the panel is for.
    layout.explanationShown =
        area.getHeight() - bottomHeight - explanationHeight >= rowsWanted * panel.list.getMinimumRowHeight();
    layout.explanationLabel = layout.explanationShown ? area.removeFromTop (explanationHeight) : juce::Rectangle<int>();
    area.reduce (margin, 0);

    auto bottom = area.removeFromBottom (bottomHeight);
    layout.list = area.withTrimmedLeft (5);

    bottom.removeFromTop (8);
    bottom.removeFromBottom (4);

    if (oneRow)
    {
        // Spread over the row, each as wide as its text needs at least.
        const int spare = numShown > 0 ? (bottom.getWidth() - rowWidth) / numShown : 0;

        for (auto [b, bounds] : buttons)
            if (b->isVisible())
            {
                *bounds = bottom.removeFromLeft (b->getBestWidthForHeight (buttonHeight) + spare);
                bottom.removeFromLeft (gap);
            }

        return layout;
    }

    // Two columns of two buttons; the right one as wide as its longer text needs.
    const int rightWidth = juce::jmax (panel.saveDefaultButton.getBestWidthForHeight (buttonHeight),
                                       panel.recallDefaultButton.getBestWidthForHeight (buttonHeight),
                                       (bottom.getWidth() - gap) / 2);
    auto right = bottom.removeFromRight (rightWidth);
    layout.saveDefaultButton = right.removeFromTop (buttonHeight);
    right.removeFromTop (gap);
    layout.recallDefaultButton = right;

    bottom.removeFromRight (gap);
    layout.clearButton = bottom.removeFromTop (buttonHeight);
    bottom.removeFromTop (gap);
    layout.closeButton = bottom;
    return layout;
}

//==============================================================================
PresetsFreezerComponent::PresetsFreezerComponent (PluginProcessor& processorToUse) : processor (processorToUse)
{
    list.addListener (this);

    explanationLabel.setText (TRANS ("Checked parameters will not get changed when loading presets"),
                              juce::dontSendNotification);
    explanationLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (explanationLabel);

    saveDefaultButton.setButtonText (TRANS ("Save As Default"));
    recallDefaultButton.setButtonText (TRANS ("Recall Default"));
    clearButton.setButtonText (TRANS ("Clear all"));
    closeButton.setButtonText (TRANS ("Close"));

    for (auto* b : { &saveDefaultButton, &recallDefaultButton, &clearButton, &closeButton })
    {
        // Added hidden. The loop below shows three of them, while "Close" waits until
        // updateCloseButton() finds a window around the panel.
        addChildComponent (*b);
        b->addListener (this);
    }

    for (auto* b : { &saveDefaultButton, &recallDefaultButton, &clearButton })
        b->setVisible (true);

    list.setButtonKind (ButtonsListBoxModel::toggleButtons);
    list.setMultipleSelection (true);
    addAndMakeVisible (list);

    auto& set = processor.getParamSet();

    for (int i = 0; i < set.size(); ++i)
    {
        if (auto* p = set.getParam (i); p != nullptr && p->canBeFrozen())
        {
            // The three lists must grow together: the other methods use a row number as an index
            // into each of them.
            params.add (p);
            ids.add (p->getId());
            names.add (p->getName());
        }
    }

    list.setItems (names);

    // Listening first: a flag changed between here and the reading below is read or heard.
    for (auto* p : params)
        p->addListener (this);

    for (int row = 0; row < params.size(); ++row)
    {
        const bool frozen = params[row]->isFrozen();
        // Stored before the row is selected. Should the list report that selection at once,
        // buttonsListSelectionChanged() finds no difference and writes nothing back; rows not read
        // yet lie past the end of shownFlags and are skipped.
        shownFlags.add (frozen);

        if (frozen)
            list.selectRow (row);
    }
}

PresetsFreezerComponent::~PresetsFreezerComponent()
{
    // First of all: once removed, no other thread is inside a call to this panel.
    for (auto* p : params)
        p->removeListener (this);

    stopTimer();

    // The parents are held as safe pointers, so one that was deleted before the panel reads as
    // null and is passed over.
    for (auto& parent : watchedParents)
        if (parent != nullptr)
            parent->removeComponentListener (this);

    list.removeListener (this);

    for (auto* b : { &saveDefaultButton, &recallDefaultButton, &clearButton, &closeButton })
        b->removeListener (this);
}

//==============================================================================
void PresetsFreezerComponent::paramFrozenChanged (Param*, bool)
{
    // Any thread: state and preset loads run wherever the host calls them.
    rowsNeedUpdate.store (true);

    // On another thread the raised flag is all that happens, since components may not be touched
    // there. Several changes before the next poll cost one pass over the rows.
    if (juce::MessageManager::existsAndIsCurrentThread())
        updateRowsIfNeeded();
}

void PresetsFreezerComponent::updateRowsIfNeeded()
{
    // The flag is cleared before the parameters are read. A change that arrives during the loop
    // raises it again and gets a pass of its own; clearing it afterwards could lose that change.
    if (! rowsNeedUpdate.exchange (false))
        return;

    // Only rows whose parameter changed since they were shown: a row the user has just clicked,
    // whose selection message is still on its way, keeps the click.
    for (int row = 0; row < params.size() && row < shownFlags.size(); ++row)
    {
        const bool frozen = params[row]->isFrozen();

        if (frozen == shownFlags[row])
            continue;

        // Updated ahead of the selection, so that the list's callback sees this row as already
        // settled and does not treat it as a click.
        shownFlags.set (row, frozen);

        if (frozen)
            list.selectRow (row);
        else
            list.deselectRow (row);
    }
}

void PresetsFreezerComponent::buttonsListSelectionChanged (ButtonsListBox* box, const juce::StringArray&,
                                                           const juce::Array<bool>& selectedFlags)
{
    if (box != &list)
        return;

    auto& set = processor.getParamSet();

    // Only rows the user changed: a row that still shows an old flag (changed on another thread
    // and not polled yet) must not write it back over the new one.
    for (int row = 0; row < ids.size() && row < selectedFlags.size() && row < shownFlags.size(); ++row)
    {
        // If the rows showed {off, on} and the list now reports {on, on}, row 0 alone goes on to
        // its parameter.
        const bool shouldBeFrozen = selectedFlags[row];

        if (shouldBeFrozen == shownFlags[row])
            continue;

        // Stored before setFrozen(): if that call notifies this panel on the same thread,
        // updateRowsIfNeeded() finds the row in agreement and leaves the list alone.
        shownFlags.set (row, shouldBeFrozen);

        // Another thread may have set the same state already, in which case there is nothing to
        // write.
        if (auto* p = set.getParamById (ids[row]); p != nullptr && p->canBeFrozen() && p->isFrozen() != shouldBeFrozen)
            p->setFrozen (shouldBeFrozen);
    }
}

// No branch touches the rows. Recalling and clearing change the parameters, and the check boxes
// follow through paramFrozenChanged().
void PresetsFreezerComponent::buttonClicked (juce::Button* button)
{
    auto& set = processor.getParamSet();

    if (button == &saveDefaultButton)
    {
        processor.getSettings().writeFrozenDefaults (set);
    }
    else if (button == &recallDefaultButton)
    {
        set.setFrozenStates (processor.getSettings().readFrozenDefaults (set));
    }
    else if (button == &clearButton)
    {
        for (int i = 0; i < set.size(); ++i)
            if (auto* p = set.getParam (i); p != nullptr && p->canBeFrozen() && p->isFrozen())
                p->setFrozen (false);
    }
    else if (button == &closeButton)
    {
        // Looked up at the moment of the click; without such a window around the panel the click
        // does nothing.
        if (auto* window = findParentComponentOfClass<NonModalTopWindow>())
            window->closeButtonPressed();
    }
}

//==============================================================================
void PresetsFreezerComponent::resized()
{
    updateCloseButton();
    const auto layout = methodsFor (*this).layoutFreezer (*this);
    explanationLabel.setVisible (layout.explanationShown);
    explanationLabel.setBounds (layout.explanationLabel);
    list.setBounds (layout.list);

    for (auto [button, bounds] : { std::make_pair (&clearButton, layout.clearButton),
                                   std::make_pair (&closeButton, layout.closeButton),
                                   std::make_pair (&saveDefaultButton, layout.saveDefaultButton),
                                   std::make_pair (&recallDefaultButton, layout.recallDefaultButton) })
        button->setBounds (bounds);
}

void PresetsFreezerComponent::parentHierarchyChanged()
{
    if (updateCloseButton())
        resized(); // the other buttons take or give up its room
    watchParents();
    updatePolling();
}

void PresetsFreezerComponent::visibilityChanged()
{
    updatePolling();
}

void PresetsFreezerComponent::componentVisibilityChanged (juce::Component&)
{
    updatePolling();
}

void PresetsFreezerComponent::timerCallback()
{
    // A second check beside the callbacks: a tick that finds the panel hidden ends the polling and
    // leaves a raised flag for updatePolling() to act on at the next showing.
    if (! isVisibleUpToTop (*this))
    {
        stopTimer();
        return;
    }

    updateRowsIfNeeded();
}

void PresetsFreezerComponent::updatePolling()
{
    // Polling only while someone can see the rows; on showing, they catch up at once.
    if (isVisibleUpToTop (*this))
    {
        updateRowsIfNeeded();

        // Starting a running timer again would restart its interval, and frequent visibility
        // changes could then keep putting off the poll.
        if (! isTimerRunning())
            startTimer (pollIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void PresetsFreezerComponent::watchParents()
{
    // A parent (the window, usually) hiding or showing tells this panel through its listener.
    for (auto& parent : watchedParents)
        if (parent != nullptr)
            parent->removeComponentListener (this);

    // The old chain is dropped whole, because a parent the panel has left must not go on calling
    // it.
    watchedParents.clearQuick();

    // Begins at the parent, as the panel's own changes arrive in visibilityChanged().
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        parent->addComponentListener (this);
        watchedParents.add (parent);
    }
}

bool PresetsFreezerComponent::updateCloseButton()
{
    const bool inWindow = findParentComponentOfClass<NonModalTopWindow>() != nullptr;

    if (closeButton.isVisible() == inWindow)
        return false;

    closeButton.setVisible (inWindow);
    return true;
}

} // namespace mirvak
