/*
 * Builds and runs the bar that shows the current preset's name, with arrows, undo and redo, A/B
 * state buttons and logos around it. The look and feel makes some of the buttons and supplies the
 * layout and painting; the component owns the buttons, turns their clicks into calls on the preset
 * manager, undo manager, A/B states or editor, and hands menu work to its menus object. News comes
 * back through change messages, preset callbacks and the editor's tick, each refreshing just the
 * part it concerns. A colour change makes the icon buttons anew, since their colours are baked
 * into their images.
 */
#include "PluginHeaderComponent.h"

#include "../../processor/PluginProcessor.h"
#include "../core/FrameworkLookAndFeelMethods.h"
#include "../core/MirvakColourIds.h"
#include "../icons/FrameworkIcons.h"

namespace mirvak
{

//==============================================================================
std::unique_ptr<juce::Button>
PluginHeaderComponent::MirvakLookAndFeelMethods::createNextPresetButton (PluginHeaderComponent& header)
{
    return createPathButton (header, FrameworkIcons::presetArrowIcon(), header.findColour (ColourIds::headerPresetArrows));
}

std::unique_ptr<juce::Button>
PluginHeaderComponent::MirvakLookAndFeelMethods::createPreviousPresetButton (PluginHeaderComponent& header)
{
    // A copy of the next arrow's path, turned half a circle about the origin. That can move it to
    // negative coordinates, which does no harm because an ImageFitted button scales and centres
    // its image into its bounds.
    auto arrow = FrameworkIcons::presetArrowIcon();
    arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi));
    return createPathButton (header, arrow, header.findColour (ColourIds::headerPresetArrows));
}

std::unique_ptr<juce::Button> PluginHeaderComponent::MirvakLookAndFeelMethods::createUndoButton (PluginHeaderComponent& header)
{
    return createPathButton (header, FrameworkIcons::undoIcon(), header.findColour (ColourIds::barIcon));
}

std::unique_ptr<juce::Button> PluginHeaderComponent::MirvakLookAndFeelMethods::createRedoButton (PluginHeaderComponent& header)
{
    return createPathButton (header, FrameworkIcons::redoIcon(), header.findColour (ColourIds::barIcon));
}

// Works out bounds only; resized() applies them. The shape of the parent, not of the bar, picks
// between the landscape and portrait proportions, and a header without a parent counts as
// landscape.
PluginHeaderComponent::Layout PluginHeaderComponent::MirvakLookAndFeelMethods::layoutPluginHeader (PluginHeaderComponent& header)
{
    const double width = header.getWidth(), height = header.getHeight();
    const auto* parent = header.getParentComponent();
    const bool landscape = parent == nullptr || parent->getWidth() > parent->getHeight();
    Layout layout;

    // The name in the middle, the arrows beside it, all as high as the name.
    const int nameHeight = juce::roundToInt (height * (landscape ? 0.5 : 0.4));
    // A landscape bar of 1000 x 60 gives a name 200 wide and 30 high at x 400, y 18, so its base
    // line is at 48. The next arrow then starts at 604 and the previous one at 366.
    const int nameWidth = juce::roundToInt (width * 0.2);
    layout.presetName = { juce::roundToInt ((width - nameWidth) * 0.5),
                          juce::roundToInt (height * (landscape ? 0.3 : 0.35)), nameWidth, nameHeight };
    const auto name = layout.presetName;
    layout.nextPreset = { name.getRight() + 4, name.getY(), nameHeight, nameHeight };
    layout.previousPreset = { name.getX() - nameHeight - 4, name.getY(), nameHeight, nameHeight };

    // Undo and redo further left, A, copy and B further right, all standing on the name's base line.
    const int undoSize = juce::roundToInt (nameHeight * 0.98);
    // Two buttons side by side take 2 sizes, and the rest of the factor is the gap before the
    // arrow. In the 1000 x 60 example the size is 29 and undo starts at 366 - 87 = 279, so redo
    // ends at 337, 29 pixels short of the arrow. In portrait the gap is 0.4 of a size.
    const int undoX = layout.previousPreset.getX() - juce::roundToInt (undoSize * (landscape ? 3.0 : 2.4));
    const int baseLine = name.getBottom();
    layout.undo = { undoX, baseLine - undoSize, undoSize, undoSize };
    layout.redo = { undoX + undoSize, baseLine - undoSize, undoSize, undoSize };

    // A starts one undo width after the next arrow in landscape and half of one in portrait. A,
    // copy and B then touch each other; the copy button is smaller, so its top is lower while its
    // bottom stays on the base line.
    const int stateX = layout.nextPreset.getRight() + (landscape ? undoSize : undoSize / 2);
    const int stateSize = juce::roundToInt (nameHeight * 0.9), copySize = juce::roundToInt (nameHeight * 0.75);
    layout.stateA = { stateX, baseLine - stateSize, stateSize, stateSize };
    layout.copyState = { stateX + stateSize, baseLine - copySize, copySize, copySize };
    layout.stateB = { stateX + stateSize + copySize, baseLine - stateSize, stateSize, stateSize };

    layout.leftLogo = { 16, juce::roundToInt (height * 0.1), juce::roundToInt (width * (landscape ? 0.15 : 0.2)),
                        juce::roundToInt (height * 0.8) };
    // In landscape this logo's bounds end at the bar's right edge, 800 + 200 for a width of 1000.
    // Portrait shifts them 16 pixels left, which matches the left logo's margin.
    layout.rightLogo = { juce::roundToInt (width * 0.8) - (landscape ? 0 : 16), juce::roundToInt (height * 0.25),
                         juce::roundToInt (width * 0.2), juce::roundToInt (height * 0.6) };
    return layout;
}

void PluginHeaderComponent::MirvakLookAndFeelMethods::drawPluginHeader (juce::Graphics& g,
                                                                        PluginHeaderComponent& header, juce::Button&,
                                                                        juce::Button&, juce::Button&, juce::Button&,
                                                                        juce::Button&, juce::Button&, juce::Button&)
{
    // The background is filled before the test for the line, so a look and feel can drop the line
    // with a transparent colour and still get its bar.
    g.fillAll (header.findColour (ColourIds::barBackground));

    const auto line = header.findColour (ColourIds::barEdgeLine);

    if (line.isTransparent())
        return;

    const float thickness = FrameworkLookAndFeelMethods::isHiResFor (header) ? 0.5f : 1.0f;

    g.setColour (line.withMultipliedAlpha (header.isEnabled() ? 1.0f : 0.5f));
    // The line lies inside the bar along its bottom edge: for a height of 60 it starts at 59.5
    // when half a pixel thick, and at 59 otherwise. Float coordinates keep the half pixel.
    g.fillRect (juce::Rectangle<float> (0.0f, (float) header.getHeight() - thickness, (float) header.getWidth(), thickness));
}

juce::Font PluginHeaderComponent::MirvakLookAndFeelMethods::getPresetNameFont (PluginHeaderComponent&,
                                                                               juce::TextButton& presetName)
{
    // Asks the look and feel of the button itself, with the button's current height, so the font
    // follows the size that the layout gave it.
    return presetName.getLookAndFeel().getTextButtonFont (presetName, presetName.getHeight());
}

//==============================================================================
PluginHeaderComponent::PluginHeaderComponent (EditorContext& editorToUse, PluginProcessor& processorToUse)
    : editor (editorToUse),
      undoManager (processorToUse.getUndoManager()),
      presetManager (processorToUse.getPresetManager()),
      abStates (processorToUse.getABStates()),
      currentPreset (presetManager),
      menus (*this, editorToUse, presetManager, undoManager, currentPreset)
{
    setName ("header");
    undoManager.addChangeListener (this);
    abStates.addChangeListener (this);

    // Both logo buttons start without an image. They fill their slots from the beginning, because
    // hasAllButtons() holds back layout and painting while a slot is empty; setLeftLogo() and
    // setRightLogo() put real ones in their place.
    for (auto [slot, name] :
         { std::pair (&leftLogoButton, "leftLogoButton"), std::pair (&rightLogoButton, "rightLogoButton") })
    {
        *slot = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
        addAndMakeVisible (**slot);
        (*slot)->addListener (this);
    }

    const auto iconColour = findColour (ColourIds::barIcon);
    stateAButton = createPathButton (*this, FrameworkIcons::stateAIcon(), iconColour);
    stateBButton = createPathButton (*this, FrameworkIcons::stateBIcon(), iconColour);
    copyStateButton = createPathButton (*this, FrameworkIcons::copyStateIcon(), iconColour);

    for (auto* button : { stateAButton.get(), stateBButton.get() })
    {
        button->setClickingTogglesState (true);
        // The shared group id makes A and B exclude each other. Without clicking toggles, a click
        // would leave the toggle state alone and buttonClicked() could not tell which button was
        // turned on.
        button->setRadioGroupId (stateButtonsRadioGroupId, juce::dontSendNotification);
        button->setTooltip (TRANS ("Switch between A/B states"));
    }

    copyStateButton->setTooltip (TRANS ("Copy the active state to the inactive one"));
    updateStateButtons(); // a new editor shows the processor's A/B state

    for (auto* button : { stateAButton.get(), stateBButton.get(), copyStateButton.get() })
        button->addListener (this);

    if (auto* methods = getMethods())
    {
        // The slots are still empty here, so replaceButton() shows the new buttons and registers
        // the listener. With a look and feel that lacks the header's methods these slots stay
        // empty.
        replaceButton (nextPresetButton, methods->createNextPresetButton (*this));
        replaceButton (previousPresetButton, methods->createPreviousPresetButton (*this));
        replaceButton (undoButton, methods->createUndoButton (*this));
        replaceButton (redoButton, methods->createRedoButton (*this));
    }

    // colourChanged() and updateUndoRedoButtons() return early while this button is null. It must
    // therefore exist before the calls to them at the end of the constructor.
    presetNameButton = std::make_unique<PresetNameButton> (*this);
    updateDisplayedName();
    addAndMakeVisible (*presetNameButton);

    // Tells of the current preset and its mark at once.
    if (presetManager != nullptr)
        presetManager->addListener (this);

    // Called by hand to bring a new header to its full state: it sets the colours, remakes the
    // icon buttons, gives undo and redo their tooltips and runs the layout.
    colourChanged();
    updateUndoRedoButtons();

    // The bar hears the mouse over any of its children too, for the arrows.
    addMouseListener (this, true);
    editor.addTickListener (this);
}

PluginHeaderComponent::~PluginHeaderComponent()
{
    editor.removeTickListener (this);
    removeMouseListener (this);

    // The preset manager, like the undo manager and the A/B states, comes from the processor and
    // can go on calling its listeners after the editor has closed, so each registration has to be
    // undone here.
    if (presetManager != nullptr)
        presetManager->removeListener (this);

    undoManager.removeChangeListener (this);
    abStates.removeChangeListener (this);

    for (auto* slot : { &leftLogoButton, &rightLogoButton, &previousPresetButton, &nextPresetButton, &undoButton,
                        &redoButton, &stateAButton, &stateBButton, &copyStateButton })
        if (*slot != nullptr)
            (*slot)->removeListener (this);
}

//==============================================================================
void PluginHeaderComponent::setLeftLogo (const juce::Path& path)
{
    // The path is kept because colourChanged() needs it to draw the logo again in a new colour.
    leftLogoPath = path;
    rebuildLogo (leftLogoButton, leftLogoPath, "leftLogoButton");
    // The new button has empty bounds until the layout runs, so it would not be seen without this
    // call.
    resized();
}

void PluginHeaderComponent::setRightLogo (const juce::Path& path)
{
    rightLogoPath = path;
    rebuildLogo (rightLogoButton, rightLogoPath, "rightLogoButton");
    resized();
}

// This method and the next four only pass the call on to the menus object, which the constructor
// gave this header, the managers and the current preset.
void PluginHeaderComponent::closePopups()
{
    menus.closePopups();
}

void PluginHeaderComponent::showPresetsMenu()
{
    menus.showPresetsMenu();
}

void PluginHeaderComponent::showClipboardMenu()
{
    menus.showClipboardMenu();
}

void PluginHeaderComponent::handlePresetsMenuResult (int result)
{
    menus.handlePresetsMenuResult (result);
}

void PluginHeaderComponent::handleClipboardMenuResult (int result)
{
    menus.handleClipboardMenuResult (result);
}

// Makes a button whose images are the same path filled in three colours: the given one, the
// owner's colour for mouse-over and its colour for pressed. The button is already a visible child
// of the owner on return, but the caller holds it and decides how long it lives.
std::unique_ptr<juce::DrawableButton> PluginHeaderComponent::createPathButton (juce::Component& owner,
                                                                               const juce::Path& path, juce::Colour colour)
{
    auto makeImage = [&path] (juce::Colour fill)
    {
        auto image = std::make_unique<juce::DrawablePath>();
        image->setPath (path);
        image->setFill (fill);
        return image;
    };

    // These images are needed only until setImages() returns, because a DrawableButton keeps
    // copies of its own.
    const auto normal = makeImage (colour);
    const auto over = makeImage (owner.findColour (ColourIds::barIconOver));
    const auto down = makeImage (owner.findColour (ColourIds::barMain));

    auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);
    owner.addAndMakeVisible (*button);

    // Toggled on, the button shows the pressed image.
    button->setImages (normal.get(), over.get(), down.get(), nullptr, down.get(), nullptr, nullptr, nullptr);
    return button;
}

//==============================================================================
PluginHeaderComponent::MirvakLookAndFeelMethods* PluginHeaderComponent::getMethods() const
{
    // Looked up afresh at each use, since the header may get another look and feel at any time.
    // The result is null when the current one does not implement the header's methods, and callers
    // must allow for that.
    return dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel());
}

// Guards paint() and resized(), which dereference the slots without further tests. A slot can be
// empty when the look and feel has no header methods or returned no button.
bool PluginHeaderComponent::hasAllButtons() const noexcept
{
    for (auto* slot : { &leftLogoButton, &rightLogoButton, &previousPresetButton, &nextPresetButton, &undoButton,
                        &redoButton, &stateAButton, &stateBButton, &copyStateButton })
        if (*slot == nullptr)
            return false;

    return presetNameButton != nullptr;
}

// Swaps the button in a slot and moves the click listener along with it. A null replacement
// empties the slot, and an empty slot counts as visible, so a first button is shown.
void PluginHeaderComponent::replaceButton (std::unique_ptr<juce::Button>& slot, std::unique_ptr<juce::Button> replacement)
{
    // A replaced arrow keeps its visibility, which follows the mouse.
    const bool visible = slot == nullptr || slot->isVisible();

    if (slot != nullptr)
    {
        slot->removeListener (this);
        removeChildComponent (slot.get());
    }

    // Destroys the old button, which by now has left the header and lost its listener.
    slot = std::move (replacement);

    if (slot != nullptr)
    {
        addChildComponent (*slot);
        // Needed even though the button is new: createPathButton() returns it visible, which would
        // make hidden arrows flash up on a colour change.
        slot->setVisible (visible);
        slot->addListener (this);
    }
}

// Used for the buttons whose tooltip, toggle state or radio group must survive a change of
// colours. With either side null there is no state to carry over, so it is a plain swap.
void PluginHeaderComponent::replaceKeepingState (std::unique_ptr<juce::Button>& slot, std::unique_ptr<juce::Button> replacement)
{
    if (slot == nullptr || replacement == nullptr)
    {
        replaceButton (slot, std::move (replacement));
        return;
    }

    // Enablement is not copied: isEnabled() also reads false while the header is disabled (a
    // window shows), which would leave the new button disabled for good. The caller works it
    // out afresh.
    const bool toggled = slot->getToggleState(), togglesOnClick = slot->getClickingTogglesState();
    const auto tooltip = slot->getTooltip();
    const int radioGroup = slot->getRadioGroupId();

    // The old button leaves first, so that the new one's radio group only meets the buttons that stay.
    replaceButton (slot, nullptr);
    // The slot is empty at this point, so the new button is shown whatever the old one's
    // visibility was. That is why the arrows, which can be hidden, go through replaceButton()
    // directly.
    replaceButton (slot, std::move (replacement));

    slot->setClickingTogglesState (togglesOnClick);
    slot->setRadioGroupId (radioGroup, juce::dontSendNotification);
    // Set without notification, as a click message would reach buttonClicked() and switch the A/B
    // state merely because colours changed.
    slot->setToggleState (toggled, juce::dontSendNotification);
    slot->setTooltip (tooltip);
}

void PluginHeaderComponent::rebuildLogo (std::unique_ptr<juce::Button>& slot, const juce::Path& path, const char* name)
{
    auto button = createPathButton (*this, path, findColour (ColourIds::headerLogo));
    // createPathButton() leaves the name empty; this restores the name that the constructor gave
    // the first logo button.
    button->setName (name);
    replaceButton (slot, std::move (button));
}

void PluginHeaderComponent::rebuildIconButtons()
{
    // Every button is made again in the current colours.
    if (auto* methods = getMethods())
    {
        // The arrows carry no toggle state or radio group, only their visibility, which
        // replaceButton() keeps.
        replaceButton (previousPresetButton, methods->createPreviousPresetButton (*this));
        replaceButton (nextPresetButton, methods->createNextPresetButton (*this));

        // Through the look and feel as well: a look and feel with buttons of its own keeps them.
        replaceKeepingState (undoButton, methods->createUndoButton (*this));
        replaceKeepingState (redoButton, methods->createRedoButton (*this));
    }

    if (undoButton != nullptr)
        undoButton->setTooltip (TRANS ("Undo"));

    if (redoButton != nullptr)
        redoButton->setTooltip (TRANS ("Redo"));

    const auto iconColour = findColour (ColourIds::barIcon);
    replaceKeepingState (stateAButton, createPathButton (*this, FrameworkIcons::stateAIcon(), iconColour));
    replaceKeepingState (stateBButton, createPathButton (*this, FrameworkIcons::stateBIcon(), iconColour));
    replaceKeepingState (copyStateButton, createPathButton (*this, FrameworkIcons::copyStateIcon(), iconColour));
    updateStateButtons();
    // Has to follow the swaps: a new button starts out enabled, and replaceKeepingState() leaves
    // enablement to its caller.
    updateUndoRedoButtons();
}

//==============================================================================
void PluginHeaderComponent::paint (juce::Graphics& g)
{
    if (auto* methods = getMethods(); methods != nullptr && hasAllButtons())
        methods->drawPluginHeader (g, *this, *leftLogoButton, *rightLogoButton, *presetNameButton,
                                   *previousPresetButton, *nextPresetButton, *undoButton, *redoButton);
}

void PluginHeaderComponent::resized()
{
    // Without the look and feel's methods or with a slot empty, the children keep the bounds they
    // have.
    if (auto* methods = getMethods(); methods != nullptr && hasAllButtons())
    {
        const auto layout = methods->layoutPluginHeader (*this);
        presetNameButton->setBounds (layout.presetName);
        nextPresetButton->setBounds (layout.nextPreset);
        previousPresetButton->setBounds (layout.previousPreset);
        undoButton->setBounds (layout.undo);
        redoButton->setBounds (layout.redo);
        stateAButton->setBounds (layout.stateA);
        copyStateButton->setBounds (layout.copyState);
        stateBButton->setBounds (layout.stateB);
        leftLogoButton->setBounds (layout.leftLogo);
        rightLogoButton->setBounds (layout.rightLogo);
    }
}

void PluginHeaderComponent::colourChanged()
{
    // Setting the header's own colour below calls this again.
    if (refreshingColours || presetNameButton == nullptr)
        return;

    // Cleared again when the method returns, on any path, so that the next real colour change gets
    // through.
    const juce::ScopedValueSetter<bool> refreshing (refreshingColours, true);
    const auto main = findColour (ColourIds::barMain);
    setColour (juce::TextButton::textColourOnId, main);

    // Only into a look and feel of the header's own: the desktop's default is shared by every
    // instance in the process.
    auto& ownLookAndFeel = getLookAndFeel();

    if (&ownLookAndFeel != &juce::LookAndFeel::getDefaultLookAndFeel())
        ownLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, main);

    // An empty path means that no logo was set, and the imageless button from the constructor
    // stays.
    if (! leftLogoPath.isEmpty())
        rebuildLogo (leftLogoButton, leftLogoPath, "leftLogoButton");

    if (! rightLogoPath.isEmpty())
        rebuildLogo (rightLogoButton, rightLogoPath, "rightLogoButton");

    // Comes before the button colours further down, which must go to the new arrows and not to the
    // ones replaced here.
    rebuildIconButtons();

    presetNameButton->setColour (juce::TextButton::textColourOffId, findColour (ColourIds::barPresetNameText));
    presetNameButton->setColour (juce::TextButton::buttonOnColourId,
                                 findColour (ColourIds::barBackground).contrasting (0.05f));

    // The cast gives the list's elements one common type; the name button has a class of its own,
    // and the braces could not be deduced without it.
    for (auto* button : { (juce::Button*) presetNameButton.get(), previousPresetButton.get(), nextPresetButton.get() })
        if (button != nullptr)
            button->setColour (juce::TextButton::buttonColourId, main);

    repaint();
    // The buttons just made have empty bounds, so the layout must run even though the header's
    // size is unchanged.
    resized();
}

void PluginHeaderComponent::lookAndFeelChanged()
{
    // The buttons need nothing here, because JUCE follows this call with colourChanged(), which
    // makes them anew.
    menus.setLookAndFeel (&getLookAndFeel());
}

void PluginHeaderComponent::enablementChanged()
{
    // Undo and redo carry a disabled flag of their own, set while the header was disabled.
    // Enabling the header does not clear it, so it is worked out again here.
    updateUndoRedoButtons();
}

//==============================================================================
void PluginHeaderComponent::buttonClicked (juce::Button* button)
{
    // More than a formality: an empty slot's get() is null too, so a null button would match the
    // first slot without a button and set off its action.
    if (button == nullptr)
        return;

    if (button == previousPresetButton.get() || button == nextPresetButton.get())
    {
        if (presetManager != nullptr)
        {
            if (button == previousPresetButton.get())
                presetManager->loadPreviousPreset();
            else
                presetManager->loadNextPreset();
        }
    }
    else if (button == leftLogoButton.get() || button == rightLogoButton.get())
    {
        editor.showAboutWindow (0);
    }
    else if (button == undoButton.get())
    {
        undoManager.undo();
    }
    else if (button == redoButton.get())
    {
        undoManager.redo();
    }
    else if (button == copyStateButton.get())
    {
        // Without a preset manager the copy does nothing, just as a switch does in
        // switchActiveState().
        if (presetManager != nullptr)
            abStates.copyActiveToInactive();
    }
    else if (button == stateAButton.get() || button == stateBButton.get())
    {
        // The radio group turns the other button off first; only the button turned on acts. A
        // click on the active state's button switches as well, to the other state.
        if (button->getToggleState())
            switchActiveState();
    }
}

void PluginHeaderComponent::switchActiveState()
{
    if (presetManager != nullptr)
    {
        // Starts a transaction of its own, so that undoing the switch does not also undo the
        // parameter changes made before it.
        undoManager.beginNewTransaction();
        undoManager.perform (new ABStates::SwitchActiveStateAction (abStates, *presetManager));
    }

    // Runs even when nothing was switched. The click has already turned a button on, and this puts
    // the pair back in line with the state that is really active.
    updateStateButtons();
}

void PluginHeaderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The header listens to two broadcasters, so whatever is not the A/B states is the undo
    // manager.
    if (source == &abStates)
        updateStateButtons();
    else
        updateUndoRedoButtons();
}

void PluginHeaderComponent::updateUndoRedoButtons()
{
    // Reached with a null name button only before the constructor has made it.
    if (presetNameButton == nullptr)
        return;

    // A button's isEnabled() takes in its parents. The name button is never disabled by this
    // class, so it can stand for the whole bar, unlike undo and redo, whose own flags change
    // below.
    const bool usable = presetNameButton->isEnabled(); // false while the header or a parent is disabled

    if (undoButton != nullptr)
        undoButton->setEnabled (usable && undoManager.canUndo());

    if (redoButton != nullptr)
        redoButton->setEnabled (usable && undoManager.canRedo());
}

void PluginHeaderComponent::updateStateButtons()
{
    const bool stateAIsActive = abStates.isStateAActive();
    // No notification in either call: a click message from here would come back through
    // buttonClicked() and switch the state again. The two buttons get opposite values, so exactly
    // one is on.
    stateAButton->setToggleState (stateAIsActive, juce::dontSendNotification);
    stateBButton->setToggleState (! stateAIsActive, juce::dontSendNotification);
}

//==============================================================================
void PluginHeaderComponent::editorTick()
{
    // presetDirtyChanged() may have left a report from another thread. It takes effect here, where
    // the button's text may be touched, and the text is refreshed only if the call returns true.
    if (currentPreset.applyReportedMark())
        updateDisplayedName();

    // The arrows are polled at each tick, so they appear or vanish with a delay of up to one tick
    // after the mouse crosses the bar's edge.
    updateArrows();
}

void PluginHeaderComponent::updateArrows()
{
    if (previousPresetButton == nullptr || nextPresetButton == nullptr)
        return;

    // The component under each pointer, as the last mouse event left it: isMouseOver() would ask
    // the window system where the pointer is now, which synthetic events do not move.
    bool mouseOverBar = false;

    for (auto& source : juce::Desktop::getInstance().getMouseSources())
        if (auto* under = source.getComponentUnderMouse(); under != nullptr && (under == this || isParentOf (under)))
            mouseOverBar = true;

    // A disabled bar hides its arrows even with the mouse over it.
    const bool showArrows = mouseOverBar && presetNameButton->isEnabled();

    // The arrows are shown and hidden together, so one of them tells the state of both. Comparing
    // first spares a repaint at every tick.
    if (showArrows != previousPresetButton->isVisible())
    {
        previousPresetButton->setVisible (showArrows);
        nextPresetButton->setVisible (showArrows);
        repaint();
    }
}

void PluginHeaderComponent::updateDisplayedName()
{
    const auto& shown = currentPreset.getDisplayedName();

    if (presetNameButton != nullptr && presetNameButton->getButtonText() != shown)
        presetNameButton->setButtonText (shown);
}

//==============================================================================
void PluginHeaderComponent::presetLoaded (PresetFileManager* manager, const juce::File& file, const juce::String& name)
{
    // Null is ruled out first: in a header without a preset manager, a null argument would pass
    // the comparison.
    if (manager == nullptr || manager != presetManager)
        return;

    // The current preset takes in the news before the name is refreshed, because
    // updateDisplayedName() reads its text from there.
    currentPreset.presetLoaded (file, name);
    updateDisplayedName();
    menus.rebuildPresetsMenu();
}

void PluginHeaderComponent::presetDeleted (PresetFileManager* manager, const juce::File& file, const juce::String&)
{
    if (manager == nullptr || manager != presetManager)
        return;

    // The name changes only if currentPreset says that the deletion concerns it, whereas the menu
    // is rebuilt after any deletion.
    if (currentPreset.presetDeleted (file))
        updateDisplayedName();

    menus.rebuildPresetsMenu();
}

void PluginHeaderComponent::presetDirtyChanged (PresetFileManager* manager, const juce::File& file, bool isModified)
{
    // Any thread: only kept for the next tick.
    if (manager != nullptr && manager == presetManager)
        currentPreset.reportModified (file, isModified);
}

void PluginHeaderComponent::presetSaved (PresetFileManager* manager, const juce::File&, const juce::String&)
{
    // Saving can change what the menu has to list, so the menu is rebuilt. A change of the
    // modified mark takes its own way, through presetDirtyChanged() and the tick.
    if (manager != nullptr && manager == presetManager)
        menus.rebuildPresetsMenu();
}

void PluginHeaderComponent::presetNameChanged (PresetFileManager* manager, const juce::File&, const juce::File&)
{
    if (manager != nullptr && manager == presetManager)
        menus.rebuildPresetsMenu();
}

void PluginHeaderComponent::bankCreated (PresetFileManager* manager, const juce::File&)
{
    if (manager != nullptr && manager == presetManager)
        menus.rebuildPresetsMenu();
}

} // namespace mirvak
