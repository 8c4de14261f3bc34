/*
 * Runs the plugin's bottom bar: tooltip line, MIDI switch and menu, learn mode, and the freezer
 * and preferences buttons. News from the processor and the MIDI preset manager may come on other
 * threads, so it is first stored in atomics and applied by applyPendingChanges(), at once on the
 * message thread or else at the next editor tick. Clicks and menu results go the other way, to the
 * processor, the manager or the editor. Learn mode is held both here and in the editor, and the
 * tick brings the footer back in line. The look and feel supplies layout and painting.
 */
#include "PluginFooterComponent.h"
#include "PresetsMenuListing.h"

#include "../../state/PresetFileManager.h"
#include "../core/MirvakColourIds.h"
#include "../icons/FrameworkIcons.h"
#include "../core/FrameworkLookAndFeelMethods.h"
#include "../widgets/ShownMenus.h"
#include "../windows/NonModalTopWindow.h"

#include <algorithm>

namespace mirvak
{

namespace
{
    // Preset ids begin right after the fixed items and would run into the channel ids, so
    // itemIdForMidiPreset() jumps over those.
    constexpr int firstPresetItemId = PluginFooterComponent::browseItemId + 1;
    // Both ends count, hence the 1: ids from n to n + 16 make 17 items, all channels together and
    // the sixteen single ones.
    constexpr int numChannelItems = PluginFooterComponent::lastChannelItemId - PluginFooterComponent::allChannelsItemId + 1;

    // The icons are unit-sized; drawn in a box of this many units, the pressed image's outline
    // comes out at about a pixel at the footer's usual sizes.
    constexpr float iconBoxSize = 20.0f;

    std::unique_ptr<juce::DrawableButton> makeIconButton (const juce::String& tooltip)
    {
        auto button = std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageFitted);
        button->setTooltip (tooltip);
        return button;
    }

    /** Normal, over and pressed images of an icon in the bar's colours; toggled-on buttons show
        the pressed image. */
    void setIconImages (juce::DrawableButton& button, const juce::Path& unitIcon, const juce::Component& colours)
    {
        // A copy, because the icon passed in is shared and must keep its unit size.
        auto icon = unitIcon;
        icon.applyTransform (juce::AffineTransform::scale (iconBoxSize));

        auto image = [&icon] (juce::Colour fill)
        {
            auto d = std::make_unique<juce::DrawablePath>();
            d->setPath (icon);
            d->setFill (fill);
            return d;
        };

        auto normal = image (colours.findColour (ColourIds::barIcon));
        auto over = image (colours.findColour (ColourIds::barIconOver));
        auto down = image (colours.findColour (ColourIds::barMain));
        down->setStrokeFill (colours.findColour (ColourIds::barBackground));
        down->setStrokeType (juce::PathStrokeType (1.0f));
        // The button keeps its own copies of the drawables, so these may go at the end of the
        // function. The pressed image is passed twice, the second time as the normal image of a
        // toggled-on button.
        button.setImages (normal.get(), over.get(), down.get(), nullptr, down.get());
    }
}

//==============================================================================
PluginFooterComponent::Layout PluginFooterComponent::MirvakLookAndFeelMethods::layoutPluginFooter (PluginFooterComponent& footer)
{
    // The tooltip line takes 70 % of the width, then the icons are cut off from the right edge
    // inwards and the text buttons get what is left. In a footer of 1000 by 30 the tooltip ends at
    // 700, an icon is 20 wide, the gaps are 10, and the text area runs from 700 to 893.
    Layout layout;
    auto area = footer.getLocalBounds().withTrimmedTop (1); // the top row is the edge line
    layout.tooltipDisplay = area.removeFromLeft (juce::roundToInt (area.getWidth() * 0.7));

    const double s = footer.getHeight() * 0.65;
    const int size = juce::roundToInt (s), half = juce::roundToInt (s * 0.5), quarter = juce::roundToInt (s * 0.25);
    // Centres an icon in its column, which is as high as the whole area below the edge line.
    auto squareIn = [size] (juce::Rectangle<int> column)
    { return juce::Rectangle<int> (size, size).withCentre (column.getCentre()); };

    area.removeFromRight (27); // clear of the editor's resize corner
    layout.preferencesButton = squareIn (area.removeFromRight (size));
    layout.freezeButton = squareIn (area.removeFromRight (size));
    area.removeFromRight (half);
    layout.midiToggle = squareIn (area.removeFromRight (size));
    area.removeFromRight (half);

    // Only one of the two shows at a time. The stop button takes all the room up to the tooltip
    // line: its text is longer, and in some languages would be squeezed unreadably small.
    const auto textArea = area.withTrimmedTop (quarter).withTrimmedBottom (quarter);
    // Right-aligned and 4.5 icon sizes wide, but kept from reaching into the tooltip line. At a
    // height of 30 that is 88 pixels, so a text area from 700 to 893 puts the button's left edge
    // at 805.
    layout.midiMenuButton = textArea.withLeft (std::max (textArea.getX(), textArea.getRight() - juce::roundToInt (s * 4.5)));

    // In a small editor that room is too narrow for the text even at the flat style's smallest
    // size: while it shows, the stop button takes what it lacks from the tooltip line.
    auto stopArea = textArea;
    const auto& stopLearn = footer.getStopLearnButton();

    if (stopLearn.isVisible())
    {
        // Measured at 10 px, not in the button's own font: that font follows the button's width,
        // which is what is being decided here. The flat style draws at 0.8 of the height that
        // fits, so this width shows the text at about that style's smallest, 8 px.
        const int wanted = juce::roundToInt (juce::Font (10.0f).getStringWidthFloat (stopLearn.getButtonText())) + 4;

        if (stopArea.getWidth() < wanted)
        {
            // The right edge stays put and the left one moves out. If 90 pixels are wanted and the
            // area runs from 420 to 493, it now starts at 403 and the tooltip line ends there too,
            // so the two do not overlap.
            stopArea.setLeft (std::max (0, stopArea.getRight() - wanted));
            layout.tooltipDisplay.setRight (std::min (layout.tooltipDisplay.getRight(), stopArea.getX()));
        }
    }

    layout.stopLearnButton = stopArea;
    return layout;
}

void PluginFooterComponent::MirvakLookAndFeelMethods::drawPluginFooter (juce::Graphics& g, PluginFooterComponent& footer,
                                                                        juce::TextButton&, juce::TextButton&)
{
    g.fillAll (footer.findColour (ColourIds::barBackground));
    const auto line = footer.findColour (ColourIds::barEdgeLine);

    if (line.isTransparent())
        return;

    const bool hiRes = FrameworkLookAndFeelMethods::isHiResFor (footer);
    // withAlpha() replaces the colour's own alpha, so the line's strength depends on whether the
    // footer is enabled.
    g.setColour (line.withAlpha (footer.isEnabled() ? 1.0f : 0.5f));
    // Half a unit is one physical pixel on a display with a scale of 2.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) footer.getWidth(), hiRes ? 0.5f : 1.0f));
}

//==============================================================================
int PluginFooterComponent::itemIdForMidiPreset (int presetIndex) noexcept
{
    // If presets started at 10 and the channels filled 20 to 36, preset 9 would get id 19 and
    // preset 10 would get 37, the first id after the channels. midiPresetForItemId() undoes
    // exactly this.
    const int id = firstPresetItemId + presetIndex;
    return id < allChannelsItemId ? id : id + numChannelItems;
}

int PluginFooterComponent::midiPresetForItemId (int itemId) noexcept
{
    // Channel ids and everything below the presets give -1, including the 0 of a dismissed menu,
    // and the range check in handleMidiMenuResult() then rejects it.
    if (itemId < firstPresetItemId || (itemId >= allChannelsItemId && itemId <= lastChannelItemId))
        return -1;

    return (itemId < allChannelsItemId ? itemId : itemId - numChannelItems) - firstPresetItemId;
}

//==============================================================================
PluginFooterComponent::PluginFooterComponent (EditorContext& editorToUse, PluginProcessor& processorToUse)
    : processor (processorToUse), editor (editorToUse), midiPresetManager (processorToUse.getMidiPresetManager())
{
    // The order matters: buttons, menu and dialog are built first and the manager's and
    // processor's listeners are added afterwards, because adding those can call straight back into
    // methods that use these objects.
    setName ("footer");
    addAndMakeVisible (tooltipDisplay);

    midiToggle = makeIconButton (TRANS ("Enable MIDI"));
    // The button flips its own state before it reports the click, so buttonClicked() reads the new
    // state from it.
    midiToggle->setClickingTogglesState (true);
    midiToggle->setToggleState (processor.isMidiEnabled(), juce::dontSendNotification);
    freezeButton = makeIconButton (TRANS ("Freeze Parameters") + "...");
    preferencesButton = makeIconButton (TRANS ("Preferences") + "...");

    midiMenuButton = std::make_unique<juce::TextButton>();
    midiMenuButton->setButtonText (midiButtonText);
    stopLearnButton = std::make_unique<juce::TextButton>();
    stopLearnButton->setButtonText (TRANS ("Stop Midi Learn"));

    for (auto* b : { (juce::Button*) midiToggle.get(), (juce::Button*) freezeButton.get(),
                     (juce::Button*) preferencesButton.get(), (juce::Button*) midiMenuButton.get() })
    {
        addAndMakeVisible (*b);
        b->addListener (this);
    }

    // Stays hidden until learn mode starts, unlike the four buttons above.
    addChildComponent (*stopLearnButton);
    stopLearnButton->addListener (this);

    rebuildMidiMenu();

    updateMidiPresetDialog = std::make_unique<ConfirmDialogComponent> (
        TRANS ("Update midi preset with current mapping") + "?", TRANS ("cancel"), TRANS ("ok"));
    updateMidiPresetDialog->addListener (this);
    auto* editorComponent = &editor.getEditorComponent();
    updateMidiPresetWindow = std::make_unique<NonModalTopWindow> (TRANS ("Save Preset"), juce::Colours::lightgrey,
                                                                  updateMidiPresetDialog.get(), editorComponent, false,
                                                                  true, editorComponent);
    // With the window at 300 by 130 these amounts equal its full size, so the constrainer keeps
    // all of it inside the editor.
    updateWindowConstrainer.setMinimumOnscreenAmounts (130, 300, 130, 300);
    updateMidiPresetWindow->setConstrainer (&updateWindowConstrainer);
    updateMidiPresetWindow->setTitleBarButtonsRequired (0, false);
    updateMidiPresetWindow->setSize (300, 130);
    editorComponent->addChildComponent (*updateMidiPresetWindow);

    // Tells at once about a preset that is already loaded.
    if (midiPresetManager != nullptr)
        midiPresetManager->addListener (this);

    updateMidiPresetWindow->setLookAndFeel (&getLookAndFeel());
    midiMenu.setLookAndFeel (&getLookAndFeel());
    refreshColours();

    // Reports the MIDI switch at once, which shows or hides the menu button.
    processor.addListener (this);
    editor.addTickListener (this);
}

PluginFooterComponent::~PluginFooterComponent()
{
    // The timer and all the sources of callbacks are cut off first, so that none of them reaches a
    // half-destroyed footer.
    stopTimer();
    editor.removeTickListener (this);
    processor.removeListener (this);

    if (midiPresetManager != nullptr)
        midiPresetManager->removeListener (this);

    closePopups();
    updateMidiPresetDialog->removeListener (this);

    for (auto* b :
         { (juce::Button*) midiToggle.get(), (juce::Button*) freezeButton.get(), (juce::Button*) preferencesButton.get(),
           (juce::Button*) midiMenuButton.get(), (juce::Button*) stopLearnButton.get() })
        b->removeListener (this);

    updateMidiPresetWindow->setLookAndFeel (nullptr);
    // Destroyed here by hand, ahead of the dialog it displays, which it points to without owning
    // it.
    updateMidiPresetWindow.reset();
    midiMenu.setLookAndFeel (nullptr);
}

void PluginFooterComponent::closePopups()
{
    if (menuShowing)
    {
        menuShowing = false;
        ShownMenus::dismissThoseOpenedWithin (*this);
    }

    if (updateMidiPresetWindow != nullptr)
        updateMidiPresetWindow->setWindowVisible (false);
}

//==============================================================================
void PluginFooterComponent::setMidiLearnMode (bool shouldLearn)
{
    // Set before the editor is told, so that anything called from there already sees the footer's
    // new state.
    learning = shouldLearn;

    // Leaving learn mode closes the learn boxes and ends the processor's learning.
    editor.setMidiLearnActive (shouldLearn);
    updateLearnControls();
}

void PluginFooterComponent::updateLearnControls()
{
    // Has to be read before the visibility is changed below, or the comparison would find no
    // difference.
    const bool changed = stopLearnButton->isVisible() != learning;
    stopLearnButton->setVisible (learning);
    // The two text buttons share the same room, so at most one of them shows: the menu button
    // needs MIDI on and learn mode off.
    midiMenuButton->setVisible (midiToggle->getToggleState() && ! learning);

    if (changed)
        resized(); // the stop button may take room from the tooltip line

    // While learning, the stop button is the footer's one button left to click.
    for (auto* b : { (juce::Button*) midiToggle.get(), (juce::Button*) freezeButton.get(),
                     (juce::Button*) preferencesButton.get(), (juce::Button*) midiMenuButton.get() })
        b->setEnabled (! learning);

    if (learning)
    {
        // This method can run again during learning, and restarting the timer each time would put
        // off the next blink.
        if (! isTimerRunning())
            startTimer (blinkIntervalMs);

        return;
    }

    stopTimer();
    // Learning can end on either colour, so the phase and the ordinary text colour are both put
    // back.
    blinkPhase = false;
    stopLearnButton->setColour (juce::TextButton::textColourOffId, findColour (ColourIds::barPresetNameText));
}

void PluginFooterComponent::blinkStopLearnButton()
{
    // Starting from a false phase, the first call shows the blink colour, the second the ordinary
    // one, and so on in turn.
    stopLearnButton->setColour (juce::TextButton::textColourOffId,
                                findColour (blinkPhase ? ColourIds::barPresetNameText : ColourIds::footerStopLearnBlink));
    blinkPhase = ! blinkPhase;
}

//==============================================================================
void PluginFooterComponent::buttonClicked (juce::Button* button)
{
    if (button == midiMenuButton.get())
    {
        showMidiMenu();
    }
    else if (button == stopLearnButton.get())
    {
        setMidiLearnMode (false);
    }
    else if (button == midiToggle.get())
    {
        const bool on = midiToggle->getToggleState();
        applyMidiEnabled (on);
        processor.setMidiEnabled (on);
        // Program changes follow the same switch: the footer has no separate control for them.
        processor.setProgramChangeEnabled (on);
    }
    else if (button == freezeButton.get())
    {
        editor.showWindow (EditorContext::Window::freezer);
    }
    else if (button == preferencesButton.get())
    {
        editor.showAboutWindow (1);
    }
}

void PluginFooterComponent::applyMidiEnabled (bool enabled)
{
    // Sent without notification: this also shows changes that came from the processor, and these
    // must not be handled as if the user had clicked.
    midiToggle->setToggleState (enabled, juce::dontSendNotification);
    midiToggle->setTooltip (enabled ? TRANS ("Disable MIDI") : TRANS ("Enable MIDI"));

    // Without MIDI nothing can be learnt: learning ends, or the next controller moved after MIDI
    // came back would still remap a parameter.
    if (! enabled && (learning || editor.isMidiLearnActive() || processor.isMidiLearning()))
        setMidiLearnMode (false);
    else
        updateLearnControls();

    resized();
    repaint();
}

//==============================================================================
void PluginFooterComponent::midiEnabledChanged (PluginProcessor*, bool enabled)
{
    // Possibly a host's thread restoring a state: recorded here, shown on the message thread.
    pendingMidiEnabled.store (enabled ? 1 : 0);

    // A flag of its own, because an "on" that follows before the next tick overwrites the pending
    // value and the "off" would be lost.
    if (! enabled)
        midiSwitchedOff.store (true);

    if (juce::MessageManager::existsAndIsCurrentThread())
        applyPendingChanges();
}

void PluginFooterComponent::midiChannelChanged (PluginProcessor*, int channel)
{
    pendingChannel.store (channel);

    // On another thread the value waits for editorTick(), since the menu may be rebuilt on the
    // message thread alone.
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyPendingChanges();
}

void PluginFooterComponent::editorTick()
{
    applyPendingChanges();

    // Learn mode belongs to the editor's widgets; the footer follows whoever switched it.
    if (editor.isMidiLearnActive() != learning)
    {
        // Copies the editor's state instead of calling setMidiLearnMode(), which would send the
        // same state back to it.
        learning = editor.isMidiLearnActive();
        updateLearnControls();
    }
}

void PluginFooterComponent::applyPendingChanges()
{
    // MIDI may have been switched off and on again since the last look: learning still ends.
    const bool switchedOff = midiSwitchedOff.exchange (false);
    // Here -1 means that nothing is waiting, and the exchange hands each report out once. After
    // off and on again this is 1 with the flag set, so "off" is applied first and "on" after it; a
    // plain "off" gives 0 and is applied once, further down.
    const int enabled = pendingMidiEnabled.exchange (-1);

    if (switchedOff && enabled != 0)
        applyMidiEnabled (false);

    if (enabled >= 0)
        applyMidiEnabled (enabled == 1);

    if (const int channel = pendingChannel.exchange (-1); channel >= 0)
    {
        // Channel 0 is a real value, meaning all channels, which is why "nothing waiting" is -1
        // here as well. The menu is rebuilt to move its tick.
        currentMidiChannel = channel;
        rebuildMidiMenu();
    }

    if (const int modified = pendingModified.exchange (-1); modified >= 0)
        applyModifiedMark (modified == 1);
}

//==============================================================================
void PluginFooterComponent::rebuildMidiMenu()
{
    midiMenu.clear();

    juce::PopupMenu channels;
    // Channel 0 takes the first id and channel n the id n above it, so a result minus this id is
    // the channel number.
    channels.addItem (allChannelsItemId, TRANS ("All Channels"), true, currentMidiChannel == 0);

    for (int channel = 1; channel <= 16; ++channel)
        channels.addItem (allChannelsItemId + channel, TRANS ("Channel") + " " + juce::String (channel), true,
                          currentMidiChannel == channel);

    midiMenu.addSubMenu (TRANS ("Input"), channels);
    midiMenu.addSeparator();
    midiMenu.addItem (midiLearnItemId, TRANS ("MIDI Learn") + "...");
    midiMenu.addSeparator();
    midiMenu.addItem (saveItemId, TRANS ("Save"), canUpdateMidiPreset);
    midiMenu.addItem (saveAsItemId, TRANS ("Save as") + "...");
    midiMenu.addSeparator();
    midiMenu.addItem (browseItemId, TRANS ("Browse") + "...");

    // Emptied with the menu, as the preset ids are derived from positions in this list.
    midiPresetMenuFiles.clear();

    if (midiPresetManager == nullptr)
        return;

    // Passing itemIdForMidiPreset() keeps a long preset list clear of the channel ids used in the
    // submenu.
    PresetsMenuListing::addBanks (*midiPresetManager, midiMenu, midiPresetMenuFiles, itemIdForMidiPreset, false);
}

void PluginFooterComponent::showMidiMenu()
{
    // JUCE places a menu on a display and cannot when there is none (no window system).
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    // Files may have come or gone on disk since the last notification.
    rebuildMidiMenu();
    // Lets closePopups() know that there is a menu to dismiss; the callback below clears it again.
    menuShowing = true;

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (midiMenuButton.get())
                             .withMinimumWidth (midiMenuButton->getWidth())
                             .withStandardItemHeight (std::max (10, (int) (0.8 * midiMenuButton->getHeight())))
                             .withParentComponent (&editor.getEditorComponent());

    const ShownMenus::Opening opening (*this);
    midiMenu.showMenuAsync (options,
                            [safe = juce::Component::SafePointer<PluginFooterComponent> (this)] (int result)
                            {
                                // The answer comes later, when the footer may be gone; the pointer
                                // is then null and the result is dropped.
                                if (auto* footer = safe.getComponent())
                                {
                                    footer->menuShowing = false;
                                    footer->handleMidiMenuResult (result);
                                }
                            });
}

void PluginFooterComponent::handleMidiMenuResult (int result)
{
    if (result == midiLearnItemId)
    {
        setMidiLearnMode (true);
    }
    else if (result == saveItemId)
    {
        showUpdateWindow();
    }
    else if (result == saveAsItemId)
    {
        editor.showWindow (EditorContext::Window::saveMidiPreset);
    }
    else if (result == browseItemId)
    {
        editor.showWindow (EditorContext::Window::midiPresetsBrowser);
    }
    else if (result >= allChannelsItemId && result <= lastChannelItemId)
    {
        // The first channel id gives 0 for all channels, the one five above it gives channel 5.
        // The tick in the menu is not moved here but when midiChannelChanged() reports the
        // channel.
        processor.setMidiChannel (result - allChannelsItemId);
    }
    else if (const int index = midiPresetForItemId (result);
             midiPresetManager != nullptr && juce::isPositiveAndBelow (index, midiPresetMenuFiles.size()))
    {
        // No undo manager is passed, so this call hands over none to record the load in.
        midiPresetManager->loadPresetFile (juce::File (midiPresetMenuFiles[index]), nullptr);
    }
}

//==============================================================================
bool PluginFooterComponent::isCurrentMidiPresetWritable() const
{
    if (midiPresetManager == nullptr || currentMidiPresetFile.isEmpty())
        return false;

    const juce::File file (currentMidiPresetFile);
    // The manager must still have the same preset current, or the mapping of another one would be
    // written into this file. The file must also still exist and lie outside the read-only banks.
    return file.existsAsFile() && midiPresetManager->getCurrentPresetPath() == currentMidiPresetFile &&
           ! midiPresetManager->isInReadOnlyBank (file);
}

void PluginFooterComponent::showUpdateWindow()
{
    if (isCurrentMidiPresetWritable())
        updateMidiPresetWindow->setWindowVisible (true);
}

// The dialog's first button is "cancel", so the second one is what saves. Whichever was clicked,
// the window is hidden first.
void PluginFooterComponent::confirmDialogAnswered (ConfirmDialogComponent* dialog, bool firstButtonClicked)
{
    if (dialog != updateMidiPresetDialog.get())
        return;

    updateMidiPresetWindow->setWindowVisible (false);

    // The file may have gone, or another preset been loaded, while the question was open.
    if (! firstButtonClicked && isCurrentMidiPresetWritable())
        midiPresetManager->savePresetToFile (juce::File (currentMidiPresetFile));
}

//==============================================================================
void PluginFooterComponent::presetLoaded (PresetFileManager* manager, const juce::File& file, const juce::String& name)
{
    // The null test is needed besides the comparison: with no MIDI preset manager, a null sender
    // would otherwise count as a match.
    if (manager == nullptr || manager != midiPresetManager)
        return;

    // A state that names no preset file (or one that is gone) leaves no current preset.
    if (file == juce::File())
    {
        clearCurrentMidiPreset();
    }
    else
    {
        // The text is built anew from the name, which also drops a modified mark left from the
        // preset before.
        midiButtonText = "MIDI : " + name;
        midiMenuButton->setButtonText (midiButtonText);
        currentMidiPresetFile = file.getFullPathName();
        canUpdateMidiPreset = ! manager->isInReadOnlyBank (file);
    }

    // Needed in both cases, because "Save" is enabled or greyed out when the menu is built.
    rebuildMidiMenu();
}

void PluginFooterComponent::presetDeleted (PresetFileManager* manager, const juce::File& file, const juce::String&)
{
    if (manager == nullptr || manager != midiPresetManager)
        return;

    // Deleting some other preset leaves the button's text alone and just takes the file out of the
    // menu.
    if (file.getFullPathName() == currentMidiPresetFile)
        clearCurrentMidiPreset();

    rebuildMidiMenu();
}

void PluginFooterComponent::presetDirtyChanged (PresetFileManager* manager, const juce::File&, bool modified)
{
    if (manager == nullptr || manager != midiPresetManager)
        return;

    // A mapping learnt on the audio thread marks the preset there: the text waits for the
    // message thread.
    pendingModified.store (modified ? 1 : 0);

    // Off the message thread the mark waits for the next editor tick; of several reports before
    // it, the last one counts.
    if (juce::MessageManager::existsAndIsCurrentThread())
        applyPendingChanges();
}

void PluginFooterComponent::presetSaved (PresetFileManager* manager, const juce::File&, const juce::String&)
{
    if (manager != nullptr && manager == midiPresetManager)
        rebuildMidiMenu();
}

void PluginFooterComponent::presetNameChanged (PresetFileManager* manager, const juce::File&, const juce::File&)
{
    if (manager != nullptr && manager == midiPresetManager)
        rebuildMidiMenu();
}

void PluginFooterComponent::bankCreated (PresetFileManager* manager, const juce::File&)
{
    if (manager != nullptr && manager == midiPresetManager)
        rebuildMidiMenu();
}

void PluginFooterComponent::applyModifiedMark (bool modified)
{
    // Only the preset the button names carries the mark.
    if (midiPresetManager == nullptr || currentMidiPresetFile.isEmpty() ||
        midiPresetManager->getCurrentPresetPath() != currentMidiPresetFile)
        return;

    // The mark is part of the button's text: "MIDI : Pad" becomes "MIDI : Pad *" and back again.
    // The tests on the ending keep a repeated report from adding a second star.
    auto text = midiButtonText;

    if (modified && ! text.endsWith ("*"))
        text << " *";
    else if (! modified && text.endsWith ("*"))
        text = text.upToLastOccurrenceOf ("*", false, false).trimEnd();

    if (text != midiButtonText)
    {
        midiButtonText = text;
        midiMenuButton->setButtonText (midiButtonText);
    }
}

void PluginFooterComponent::clearCurrentMidiPreset()
{
    midiButtonText = "MIDI...";
    midiMenuButton->setButtonText (midiButtonText);
    currentMidiPresetFile.clear();
    // With no current preset there is nothing to write over, so "Save" is greyed out when the menu
    // is next built; both callers rebuild it straight afterwards.
    canUpdateMidiPreset = false;
}

//==============================================================================
PluginFooterComponent::MirvakLookAndFeelMethods* PluginFooterComponent::getMethods() const
{
    // Null when the current look and feel does not implement these methods; paint() then draws
    // nothing and resized() leaves the children where they are.
    return dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel());
}

void PluginFooterComponent::paint (juce::Graphics& g)
{
    if (auto* methods = getMethods())
        methods->drawPluginFooter (g, *this, *midiMenuButton, *stopLearnButton);
}

void PluginFooterComponent::resized()
{
    if (auto* methods = getMethods())
    {
        // Also called when nothing was resized, since the layout depends on the stop button's
        // visibility and on the look and feel.
        const auto layout = methods->layoutPluginFooter (*this);
        tooltipDisplay.setBounds (layout.tooltipDisplay);
        preferencesButton->setBounds (layout.preferencesButton);
        freezeButton->setBounds (layout.freezeButton);
        midiToggle->setBounds (layout.midiToggle);
        midiMenuButton->setBounds (layout.midiMenuButton);
        stopLearnButton->setBounds (layout.stopLearnButton);
    }
}

void PluginFooterComponent::enablementChanged()
{
    // The edge line is drawn at half strength while the footer is disabled.
    repaint();
}

void PluginFooterComponent::colourChanged()
{
    refreshColours();
}

void PluginFooterComponent::lookAndFeelChanged()
{
    // The menu is no component and the window is a child of the editor, so neither picks up the
    // footer's look and feel by itself.
    midiMenu.setLookAndFeel (&getLookAndFeel());

    if (updateMidiPresetWindow != nullptr)
        updateMidiPresetWindow->setLookAndFeel (&getLookAndFeel());

    // The colours come from the look and feel the footer has now.
    refreshColours();
}

void PluginFooterComponent::refreshColours()
{
    // Setting the footer's own colour below calls colourChanged again.
    if (refreshingColours || midiToggle == nullptr)
        return;

    // Goes back to false on return. Without it, the setColour() call below would lead through
    // colourChanged() into this method again without end.
    const juce::ScopedValueSetter<bool> refreshing (refreshingColours, true);
    setColour (juce::TextButton::textColourOnId, findColour (ColourIds::barMain));

    const auto background = findColour (ColourIds::barBackground);

    for (auto* b : { midiMenuButton.get(), stopLearnButton.get() })
    {
        b->setColour (juce::TextButton::textColourOffId, findColour (ColourIds::barPresetNameText));
        // Shifted slightly away from the bar's background, so that the buttons stand out from it
        // whether it is dark or light.
        b->setColour (juce::TextButton::buttonColourId, background.contrasting (0.05f));
        b->setColour (juce::TextButton::buttonOnColourId, background);
    }

    blinkPhase = false; // the stop button starts its blinking from the first colour again

    // The colours are fixed in the images when these are made, so a new colour scheme needs new
    // images.
    setIconImages (*midiToggle, FrameworkIcons::midiIcon(), *this);
    setIconImages (*freezeButton, FrameworkIcons::freezeIcon(), *this);
    setIconImages (*preferencesButton, FrameworkIcons::preferencesIcon(), *this);

    repaint();
    // A new look and feel may place the children differently, so they are laid out again as well.
    resized();
}

} // namespace mirvak
