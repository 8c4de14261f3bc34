#include "PluginHeaderComponent.h"

#include "../../processor/PluginProcessor.h"
#include "../core/MirvakColourIds.h"
#include "../icons/FrameworkIcons.h"
#include "../core/FrameworkLookAndFeelMethods.h"
#include "../widgets/ShownMenus.h"
#include "PresetsMenuListing.h"

#include <algorithm>
#include <system_error>

namespace mirvak
{

namespace
{
    juce::String noPresetName()
    {
        return TRANS ("Presets") + "...";
    }

    /** The name, shortened with "..." until it fits the width, followed by the mark. */
    juce::String fitName (const juce::String& name, const juce::String& mark, const juce::Font& font, float width)
    {
        if (font.getStringWidthFloat (name + mark) <= width)
            return name + mark;

        for (int keep = name.length() - 1; keep > 0; --keep)
        {
            const auto shortened = name.substring (0, keep).trimEnd() + "..." + mark;

            if (font.getStringWidthFloat (shortened) <= width)
                return shortened;
        }

        return "..." + mark;
    }
}

//==============================================================================
std::unique_ptr<juce::Button>
PluginHeaderComponent::MirvakLookAndFeelMethods::createNextPresetButton (PluginHeaderComponent& header)
{
    return createPathButton (header, FrameworkIcons::presetArrowIcon(), header.findColour (ColourIds::headerPresetArrows));
}

std::unique_ptr<juce::Button>
PluginHeaderComponent::MirvakLookAndFeelMethods::createPreviousPresetButton (PluginHeaderComponent& header)
{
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

void PluginHeaderComponent::MirvakLookAndFeelMethods::layoutPluginHeader (
    PluginHeaderComponent& header, juce::Button& leftLogo, juce::Button& rightLogo, juce::Button& presetName,
    juce::Button& previousPreset, juce::Button& nextPreset, juce::Button& undo, juce::Button& redo,
    juce::Button& stateA, juce::Button& stateB, juce::Button& copyState)
{
    const double width = header.getWidth(), height = header.getHeight();
    const auto* parent = header.getParentComponent();
    const bool landscape = parent == nullptr || parent->getWidth() > parent->getHeight();

    // The name in the middle, the arrows beside it, all as high as the name.
    const int nameHeight = juce::roundToInt (height * (landscape ? 0.5 : 0.4));
    const int nameWidth = juce::roundToInt (width * 0.2);
    presetName.setBounds (juce::roundToInt ((width - nameWidth) * 0.5),
                          juce::roundToInt (height * (landscape ? 0.3 : 0.35)), nameWidth, nameHeight);
    const auto name = presetName.getBounds();
    nextPreset.setBounds (name.getRight() + 4, name.getY(), nameHeight, nameHeight);
    previousPreset.setBounds (name.getX() - nameHeight - 4, name.getY(), nameHeight, nameHeight);

    // Undo and redo further left, A, copy and B further right, all standing on the name's base line.
    const int undoSize = juce::roundToInt (nameHeight * 0.98);
    const int undoX = previousPreset.getX() - juce::roundToInt (undoSize * (landscape ? 3.0 : 2.4));
    const int baseLine = name.getBottom();
    undo.setBounds (undoX, baseLine - undoSize, undoSize, undoSize);
    redo.setBounds (undoX + undoSize, baseLine - undoSize, undoSize, undoSize);

    const int stateX = nextPreset.getRight() + (landscape ? undoSize : undoSize / 2);
    const int stateSize = juce::roundToInt (nameHeight * 0.9), copySize = juce::roundToInt (nameHeight * 0.75);
    stateA.setBounds (stateX, baseLine - stateSize, stateSize, stateSize);
    copyState.setBounds (stateX + stateSize, baseLine - copySize, copySize, copySize);
    stateB.setBounds (stateX + stateSize + copySize, baseLine - stateSize, stateSize, stateSize);

    leftLogo.setBounds (16, juce::roundToInt (height * 0.1), juce::roundToInt (width * (landscape ? 0.15 : 0.2)),
                        juce::roundToInt (height * 0.8));
    rightLogo.setBounds (juce::roundToInt (width * 0.8) - (landscape ? 0 : 16), juce::roundToInt (height * 0.25),
                         juce::roundToInt (width * 0.2), juce::roundToInt (height * 0.6));
}

void PluginHeaderComponent::MirvakLookAndFeelMethods::drawPluginHeader (juce::Graphics& g,
                                                                        PluginHeaderComponent& header, juce::Button&,
                                                                        juce::Button&, juce::Button&, juce::Button&,
                                                                        juce::Button&, juce::Button&, juce::Button&)
{
    g.fillAll (header.findColour (ColourIds::barBackground));

    const auto line = header.findColour (ColourIds::barEdgeLine);

    if (line.isTransparent())
        return;

    const float thickness = FrameworkLookAndFeelMethods::isHiResFor (header) ? 0.5f : 1.0f;

    g.setColour (line.withMultipliedAlpha (header.isEnabled() ? 1.0f : 0.5f));
    g.fillRect (juce::Rectangle<float> (0.0f, (float) header.getHeight() - thickness, (float) header.getWidth(), thickness));
}

juce::Font PluginHeaderComponent::MirvakLookAndFeelMethods::getPresetNameFont (PluginHeaderComponent&,
                                                                               juce::TextButton& presetName)
{
    return juce::Font (juce::jmax (9.0f, 0.62f * (float) presetName.getHeight()));
}

//==============================================================================
PluginHeaderComponent::PresetNameButton::PresetNameButton (PluginHeaderComponent& owner)
    : juce::TextButton ("presetNameButton"), header (owner)
{
}

void PluginHeaderComponent::PresetNameButton::clicked (const juce::ModifierKeys& modifiers)
{
    if (modifiers.isRightButtonDown())
        header.showClipboardMenu();
    else
        header.showPresetsMenu();
}

void PluginHeaderComponent::PresetNameButton::paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    auto& buttonLookAndFeel = getLookAndFeel();
    buttonLookAndFeel.drawButtonBackground (g, *this, findColour (getToggleState() ? buttonOnColourId : buttonColourId),
                                            isMouseOverButton, isButtonDown);

    const bool on = getToggleState() || isButtonDown;
    auto colour = findColour (on ? textColourOnId : textColourOffId, true);

    if (! on && isMouseOverButton)
        colour = colour.brighter (0.4f);

    if (! isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&buttonLookAndFeel);
    const auto font = methods != nullptr ? methods->getPresetNameFont (header, *this)
                                         : juce::Font (juce::jmax (9.0f, 0.62f * (float) getHeight()));

    // Shortened by hand so that the modified mark stays in view.
    const auto area = getLocalBounds().reduced (juce::roundToInt (0.3f * font.getHeight()), 0);
    const auto& shown = getButtonText();
    const juce::String mark (modifiedMark);
    const bool marked = header.modifiedMarkShown && shown.endsWith (mark);
    const auto name = marked ? shown.dropLastCharacters (mark.length()) : shown;

    g.setFont (font);
    g.setColour (colour);
    g.drawText (fitName (name, marked ? mark : juce::String(), font, (float) area.getWidth()), area,
                juce::Justification::centred, false);
}

//==============================================================================
PluginHeaderComponent::PluginHeaderComponent (EditorContext& editorToUse, PluginProcessor& processorToUse)
    : editor (editorToUse),
      processor (processorToUse),
      undoManager (processorToUse.getUndoManager()),
      presetManager (processorToUse.getPresetManager()),
      abStates (processorToUse.getABStates()),
      updatePresetDialog (TRANS ("Update preset with current settings") + "?", TRANS ("cancel"), TRANS ("ok")),
      updatePresetWindow (TRANS ("Save Preset"), juce::Colours::lightgrey, &updatePresetDialog, nullptr, false, true,
                          &editorToUse.getEditorComponent())
{
    setName ("header");
    undoManager.addChangeListener (this);
    abStates.addChangeListener (this);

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
        button->setRadioGroupId (stateButtonsRadioGroupId, juce::dontSendNotification);
        button->setTooltip (TRANS ("Switch between A/B states"));
    }

    copyStateButton->setTooltip (TRANS ("Copy the active state to the inactive one"));
    updateStateButtons(); // a new editor shows the processor's A/B state

    for (auto* button : { stateAButton.get(), stateBButton.get(), copyStateButton.get() })
        button->addListener (this);

    if (auto* methods = getMethods())
    {
        replaceButton (nextPresetButton, methods->createNextPresetButton (*this));
        replaceButton (previousPresetButton, methods->createPreviousPresetButton (*this));
        replaceButton (undoButton, methods->createUndoButton (*this));
        replaceButton (redoButton, methods->createRedoButton (*this));
    }

    showNoPreset();
    presetNameButton = std::make_unique<PresetNameButton> (*this);
    updateDisplayedName();
    addAndMakeVisible (*presetNameButton);

    rebuildPresetsMenu();
    clipboardMenu.addItem (copyToClipboardItemId, TRANS ("Copy to clipboard"));
    clipboardMenu.addItem (pasteFromClipboardItemId, TRANS ("Paste from clipboard"));

    updatePresetDialog.addListener (this);
    editor.getEditorComponent().addChildComponent (updatePresetWindow);
    updateWindowConstrainer.setMinimumOnscreenAmounts (130, 300, 130, 300);
    updatePresetWindow.setConstrainer (&updateWindowConstrainer);
    updatePresetWindow.setTitleBarButtonsRequired (0, false);
    updatePresetWindow.setSize (320, 100);

    // Tells of the current preset and its mark at once.
    if (presetManager != nullptr)
        presetManager->addListener (this);

    updatePresetWindow.setLookAndFeel (&getLookAndFeel());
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

    if (presetManager != nullptr)
        presetManager->removeListener (this);

    undoManager.removeChangeListener (this);
    abStates.removeChangeListener (this);
    updatePresetDialog.removeListener (this);

    for (auto* slot : { &leftLogoButton, &rightLogoButton, &previousPresetButton, &nextPresetButton, &undoButton,
                        &redoButton, &stateAButton, &stateBButton, &copyStateButton })
        if (*slot != nullptr)
            (*slot)->removeListener (this);

    // The window lives in the editor: it goes (giving back what it disabled) before the dialog it shows.
    updatePresetWindow.setWindowVisible (false);
    updatePresetWindow.setLookAndFeel (nullptr);
    editor.getEditorComponent().removeChildComponent (&updatePresetWindow);
}

//==============================================================================
void PluginHeaderComponent::setLeftLogo (const juce::Path& path)
{
    leftLogoPath = path;
    rebuildLogo (leftLogoButton, leftLogoPath, "leftLogoButton");
    resized();
}

void PluginHeaderComponent::setRightLogo (const juce::Path& path)
{
    rightLogoPath = path;
    rebuildLogo (rightLogoButton, rightLogoPath, "rightLogoButton");
    resized();
}

void PluginHeaderComponent::closePopups()
{
    ShownMenus::dismissThoseOpenedWithin (*this);
    updatePresetWindow.setWindowVisible (false);
}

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
    return dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel());
}

bool PluginHeaderComponent::hasAllButtons() const noexcept
{
    for (auto* slot : { &leftLogoButton, &rightLogoButton, &previousPresetButton, &nextPresetButton, &undoButton,
                        &redoButton, &stateAButton, &stateBButton, &copyStateButton })
        if (*slot == nullptr)
            return false;

    return presetNameButton != nullptr;
}

void PluginHeaderComponent::replaceButton (std::unique_ptr<juce::Button>& slot, std::unique_ptr<juce::Button> replacement)
{
    // A replaced arrow keeps its visibility, which follows the mouse.
    const bool visible = slot == nullptr || slot->isVisible();

    if (slot != nullptr)
    {
        slot->removeListener (this);
        removeChildComponent (slot.get());
    }

    slot = std::move (replacement);

    if (slot != nullptr)
    {
        addChildComponent (*slot);
        slot->setVisible (visible);
        slot->addListener (this);
    }
}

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
    replaceButton (slot, std::move (replacement));

    slot->setClickingTogglesState (togglesOnClick);
    slot->setRadioGroupId (radioGroup, juce::dontSendNotification);
    slot->setToggleState (toggled, juce::dontSendNotification);
    slot->setTooltip (tooltip);
}

void PluginHeaderComponent::rebuildLogo (std::unique_ptr<juce::Button>& slot, const juce::Path& path, const char* name)
{
    auto button = createPathButton (*this, path, findColour (ColourIds::headerLogo));
    button->setName (name);
    replaceButton (slot, std::move (button));
}

void PluginHeaderComponent::rebuildIconButtons()
{
    // Every button is made again in the current colours.
    if (auto* methods = getMethods())
    {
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
    if (auto* methods = getMethods(); methods != nullptr && hasAllButtons())
        methods->layoutPluginHeader (*this, *leftLogoButton, *rightLogoButton, *presetNameButton, *previousPresetButton,
                                     *nextPresetButton, *undoButton, *redoButton, *stateAButton, *stateBButton,
                                     *copyStateButton);
}

void PluginHeaderComponent::colourChanged()
{
    // Setting the header's own colour below calls this again.
    if (refreshingColours || presetNameButton == nullptr)
        return;

    const juce::ScopedValueSetter<bool> refreshing (refreshingColours, true);
    const auto main = findColour (ColourIds::barMain);
    setColour (juce::TextButton::textColourOnId, main);

    // Only into a look and feel of the header's own: the desktop's default is shared by every
    // instance in the process.
    auto& ownLookAndFeel = getLookAndFeel();

    if (&ownLookAndFeel != &juce::LookAndFeel::getDefaultLookAndFeel())
        ownLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, main);

    if (! leftLogoPath.isEmpty())
        rebuildLogo (leftLogoButton, leftLogoPath, "leftLogoButton");

    if (! rightLogoPath.isEmpty())
        rebuildLogo (rightLogoButton, rightLogoPath, "rightLogoButton");

    rebuildIconButtons();

    presetNameButton->setColour (juce::TextButton::textColourOffId, findColour (ColourIds::barPresetNameText));
    presetNameButton->setColour (juce::TextButton::buttonOnColourId,
                                 findColour (ColourIds::barBackground).contrasting (0.05f));

    for (auto* button : { (juce::Button*) presetNameButton.get(), previousPresetButton.get(), nextPresetButton.get() })
        if (button != nullptr)
            button->setColour (juce::TextButton::buttonColourId, main);

    repaint();
    resized();
}

void PluginHeaderComponent::lookAndFeelChanged()
{
    auto& current = getLookAndFeel();
    presetsMenu.setLookAndFeel (&current);
    clipboardMenu.setLookAndFeel (&current);
    updatePresetWindow.setLookAndFeel (&current);
}

void PluginHeaderComponent::enablementChanged()
{
    updateUndoRedoButtons();
}

//==============================================================================
void PluginHeaderComponent::buttonClicked (juce::Button* button)
{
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
        undoManager.beginNewTransaction();
        undoManager.perform (new ABStates::SwitchActiveStateAction (abStates, *presetManager));
    }

    updateStateButtons();
}

void PluginHeaderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &abStates)
        updateStateButtons();
    else
        updateUndoRedoButtons();
}

void PluginHeaderComponent::updateUndoRedoButtons()
{
    if (presetNameButton == nullptr)
        return;

    const bool usable = presetNameButton->isEnabled(); // false while the header or a parent is disabled

    if (undoButton != nullptr)
        undoButton->setEnabled (usable && undoManager.canUndo());

    if (redoButton != nullptr)
        redoButton->setEnabled (usable && undoManager.canRedo());
}

void PluginHeaderComponent::updateStateButtons()
{
    const bool stateAIsActive = abStates.isStateAActive();
    stateAButton->setToggleState (stateAIsActive, juce::dontSendNotification);
    stateBButton->setToggleState (! stateAIsActive, juce::dontSendNotification);
}

//==============================================================================
void PluginHeaderComponent::editorTick()
{
    applyPendingModifiedMark();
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

    const bool showArrows = mouseOverBar && presetNameButton->isEnabled();

    if (showArrows != previousPresetButton->isVisible())
    {
        previousPresetButton->setVisible (showArrows);
        nextPresetButton->setVisible (showArrows);
        repaint();
    }
}

juce::int64 PluginHeaderComponent::pathHash (const juce::File& file) noexcept
{
    return file.getFullPathName().hashCode64();
}

void PluginHeaderComponent::showNoPreset()
{
    currentPresetFile.clear();
    presetName = noPresetName();
    modifiedMarkShown = false;
    currentPresetIsUpdatable = false;
    currentPresetHash.store (pathHash ({}));
}

void PluginHeaderComponent::updateDisplayedName()
{
    displayedName = presetName + (modifiedMarkShown ? modifiedMark : "");

    if (presetNameButton != nullptr && presetNameButton->getButtonText() != displayedName)
        presetNameButton->setButtonText (displayedName);
}

void PluginHeaderComponent::applyPendingModifiedMark()
{
    if (! modifiedNoticePending.exchange (false))
        return;

    modifiedMarkShown = pendingModified.load() && currentPresetFile.isNotEmpty();
    updateDisplayedName();
}

bool PluginHeaderComponent::isInReadOnlyBank (const juce::File& file) const
{
    return presetManager == nullptr || presetManager->isInReadOnlyBank (file);
}

bool PluginHeaderComponent::isUpdatable (const juce::File& file) const
{
    return file != juce::File() && file.existsAsFile() && ! isInReadOnlyBank (file);
}

//==============================================================================
void PluginHeaderComponent::presetLoaded (PresetFileManager* manager, const juce::File& file, const juce::String& name)
{
    if (manager == nullptr || manager != presetManager)
        return;

    // A state without a preset of its own (pasted, or naming one that is gone) shows none.
    if (file == juce::File())
    {
        showNoPreset();
    }
    else
    {
        currentPresetFile = file.getFullPathName();
        presetName = name;
        modifiedMarkShown = false;
        currentPresetIsUpdatable = ! isInReadOnlyBank (file);
        currentPresetHash.store (pathHash (file));
    }

    // A mark still waiting was the previous preset's; the manager tells this one's next.
    modifiedNoticePending.store (false);
    updateDisplayedName();
    rebuildPresetsMenu();
}

void PluginHeaderComponent::presetDeleted (PresetFileManager* manager, const juce::File& file, const juce::String&)
{
    if (manager == nullptr || manager != presetManager)
        return;

    if (file.getFullPathName() == currentPresetFile)
    {
        showNoPreset();
        modifiedNoticePending.store (false);
        updateDisplayedName();
    }

    rebuildPresetsMenu();
}

void PluginHeaderComponent::presetDirtyChanged (PresetFileManager* manager, const juce::File& file, bool isModified)
{
    // Atomics only: this may run on the audio thread or a host's thread.
    if (manager == nullptr || manager != presetManager || pathHash (file) != currentPresetHash.load())
        return;

    pendingModified.store (isModified);
    modifiedNoticePending.store (true);
}

void PluginHeaderComponent::presetSaved (PresetFileManager* manager, const juce::File&, const juce::String&)
{
    if (manager != nullptr && manager == presetManager)
        rebuildPresetsMenu();
}

void PluginHeaderComponent::presetNameChanged (PresetFileManager* manager, const juce::File&, const juce::File&)
{
    if (manager != nullptr && manager == presetManager)
        rebuildPresetsMenu();
}

void PluginHeaderComponent::bankCreated (PresetFileManager* manager, const juce::File&)
{
    if (manager != nullptr && manager == presetManager)
        rebuildPresetsMenu();
}

//==============================================================================
void PluginHeaderComponent::rebuildPresetsMenu()
{
    presetsMenu.clear();
    presetsMenu.addItem (saveItemId, TRANS ("Save"), currentPresetIsUpdatable);
    presetsMenu.addItem (saveAsItemId, TRANS ("Save as") + "...");
    presetsMenu.addSeparator();
    presetsMenu.addItem (browseItemId, TRANS ("Browse") + "...");
    presetsMenu.addItem (freezerItemId, TRANS ("Freezer") + "...");

    presetMenuFiles.clear();

    if (presetManager == nullptr)
        return;

    PresetsMenuListing::addBanks (
        *presetManager, presetsMenu, presetMenuFiles, [] (int index) { return firstPresetItemId + index; }, true);
}

void PluginHeaderComponent::showMenu (juce::PopupMenu& menu, std::function<void (PluginHeaderComponent&, int)> handler)
{
    // JUCE places a menu on a display and cannot when there is none (no window system).
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    auto& name = *presetNameButton;
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&name)
                             .withMinimumWidth (name.getWidth())
                             .withStandardItemHeight (juce::jmax (10, (int) (0.8 * name.getHeight())))
                             .withParentComponent (&editor.getEditorComponent());

    // The menu may outlive the header (the editor closes while it shows).
    const ShownMenus::Opening opening (*this);
    menu.showMenuAsync (options,
                        [self = juce::Component::SafePointer<PluginHeaderComponent> (this), handler] (int result)
                        {
                            if (auto* header = self.getComponent())
                                handler (*header, result);
                        });
}

void PluginHeaderComponent::showPresetsMenu()
{
    // Listed afresh: files may have come or gone since the last notification. The result is
    // read against the files this menu shows, whatever happens to the list meanwhile.
    rebuildPresetsMenu();
    showMenu (presetsMenu, [files = presetMenuFiles] (PluginHeaderComponent& header, int result)
              { header.handlePresetsMenuResult (result, files); });
}

void PluginHeaderComponent::showClipboardMenu()
{
    showMenu (clipboardMenu,
              [] (PluginHeaderComponent& header, int result) { header.handleClipboardMenuResult (result); });
}

void PluginHeaderComponent::handlePresetsMenuResult (int result)
{
    handlePresetsMenuResult (result, presetMenuFiles);
}

void PluginHeaderComponent::handlePresetsMenuResult (int result, const juce::StringArray& files)
{
    switch (result)
    {
        case 0: break;
        case saveItemId: showUpdateWindow(); break;
        case saveAsItemId: editor.showWindow (EditorContext::Window::savePreset); break;
        case browseItemId: editor.showWindow (EditorContext::Window::presetsBrowser); break;
        case freezerItemId: editor.showWindow (EditorContext::Window::freezer); break;

        default:
            if (presetManager != nullptr && juce::isPositiveAndBelow (result - firstPresetItemId, files.size()))
                presetManager->loadPresetFile (juce::File (files[result - firstPresetItemId]), &undoManager);
            break;
    }
}

void PluginHeaderComponent::handleClipboardMenuResult (int result)
{
    if (presetManager == nullptr)
        return;

    if (result == copyToClipboardItemId)
        presetManager->copyStateToClipboard();
    else if (result == pasteFromClipboardItemId)
        presetManager->pasteStateFromClipboard();
}

void PluginHeaderComponent::showUpdateWindow()
{
    if (! currentPresetIsUpdatable)
        return;

    // Centred across the editor, a fifth of the way down (the window is the editor's child).
    const auto& editorComponent = editor.getEditorComponent();
    updatePresetWindow.setTopLeftPosition (
        juce::roundToInt (editorComponent.getWidth() * 0.5 - updatePresetWindow.getWidth() * 0.5),
        juce::roundToInt (editorComponent.getHeight() * 0.2));
    updatePresetWindow.setWindowVisible (true);
}

void PluginHeaderComponent::confirmDialogAnswered (ConfirmDialogComponent* dialog, bool firstButtonClicked)
{
    if (dialog != &updatePresetDialog)
        return;

    updatePresetWindow.setWindowVisible (false);

    if (firstButtonClicked || presetManager == nullptr || currentPresetFile.isEmpty())
        return;

    // Asked again now: while the question showed, the preset may have become a factory one or
    // its file may have gone; then nothing is written.
    const juce::File file (currentPresetFile);

    if (isUpdatable (file))
        presetManager->savePresetToFile (file);
}

} // namespace mirvak
