#include "SavePresetComponent.h"

#include "../../base/PlatformFolders.h"
#include "../../state/PresetFileManager.h"
#include "../core/MirvakColourIds.h"

#include <array>
#include <tuple>

namespace mirvak
{

namespace
{
    /** A colour of the look and feel in use, or the fallback where it does not define the id
        (JUCE's own look and feels know nothing of the framework's ids, and asking them asserts). */
    juce::Colour colourOr (const juce::Component& c, int id, juce::Colour fallback)
    {
        return c.isColourSpecified (id) || c.getLookAndFeel().isColourSpecified (id) ? c.findColour (id) : fallback;
    }

    void focusIfShowing (juce::Component& c)
    {
        // Asking for the focus off screen asserts, and the window may be hidden.
        if (c.isShowing())
            c.grabKeyboardFocus();
    }
}

//==============================================================================
SavePresetComponent::FormLayout SavePresetComponent::MirvakLookAndFeelMethods::layoutSavePresetForm (SavePresetComponent& c)
{
    const int width = c.getWidth(), height = c.getHeight();
    const int half = juce::roundToInt (width * 0.5);
    const int w = half - 16;
    FormLayout layout;

    if (height < lowHeight)
    {
        // The name's and bank's labels beside their fields, so that the tree gets the height
        // they would take above, and the left column more of the width; the author's and the
        // description's stay above theirs, on a narrower column that has height to spare.
        int labelWidth = 0;

        for (auto* label : { &c.nameLabel, &c.bankLabel })
            labelWidth = std::max (labelWidth, label->getFont().getStringWidth (label->getText()) +
                                                   label->getBorderSize().getLeftAndRight() + 2);

        const int left = juce::roundToInt (width * 0.55), bottom = height - 40;
        layout.nameLabel = { 5, 6, labelWidth, 22 };
        layout.nameEditor = { 5 + labelWidth, 6, left - 10 - labelWidth, 22 };
        layout.bankLabel = { 5, 34, labelWidth, 22 };
        layout.bankTree = { 5 + labelWidth, 34, left - 10 - labelWidth, std::max (22, bottom - 34) };

        const int x = left + 3, rightWidth = width - x - 8;
        layout.authorLabel = { x, 2, rightWidth, 15 };
        layout.authorEditor = { x + 3, 17, rightWidth - 3, 22 };
        layout.descriptionLabel = { x, 41, rightWidth, 15 };
        layout.descriptionEditor = { x + 3, 56, rightWidth - 3, std::max (22, bottom - 56) };
    }
    else
    {
        layout.nameLabel = { 5, 8, w, 15 };
        layout.nameEditor = { 8, 24, w, 22 };
        layout.bankLabel = { 5, 53, w, 15 };
        layout.bankTree = { 8, 69, w, height - 109 };
        layout.authorLabel = { half + 5, 8, half - 16, 15 };
        layout.authorEditor = { half + 8, 24, w, 22 };
        layout.descriptionLabel = { half + 5, 53, w, 15 };
        layout.descriptionEditor = { half + 8, 69, w, height - 109 };
    }

    // The 40 pixels below the tree, less 8 on every side.
    auto row = juce::Rectangle<int> (0, height - 40, width, 40).reduced (8);
    layout.saveButton = row.removeFromRight (c.saveButton.getBestWidthForHeight (26));
    row.removeFromRight (4);
    layout.cancelButton = row.removeFromRight (c.cancelButton.getBestWidthForHeight (26));
    layout.addBankButton = row.removeFromLeft (c.addBankButton.getBestWidthForHeight (26));
    return layout;
}

SavePresetComponent::ReplaceLayout
    SavePresetComponent::MirvakLookAndFeelMethods::layoutReplaceConfirmation (SavePresetComponent& c)
{
    const int width = c.getWidth(), height = c.getHeight();
    const int middle = juce::roundToInt (width * 0.5);

    // In a low form the two lines and the buttons stand together in the middle, clear of each other.
    const int top = height < lowHeight ? std::max (0, (height - 86) / 2) : 48;
    const int y = height < lowHeight ? top + 56 : juce::roundToInt (height * 0.5);

    ReplaceLayout layout;
    layout.confirmLabel = { 0, top, width, 16 };
    layout.confirmLabel2 = { 0, top + (height < lowHeight ? 24 : 32), width, 16 };

    const int cancelWidth = c.cancelReplaceButton.getBestWidthForHeight (26);
    layout.cancelReplaceButton = { middle - 8 - cancelWidth, y, cancelWidth, 26 };
    layout.replaceButton = { middle + 8, y, c.replaceButton.getBestWidthForHeight (26), 26 };
    return layout;
}

SavePresetComponent::MessageLayout SavePresetComponent::MirvakLookAndFeelMethods::layoutNoBankMessage (SavePresetComponent& c)
{
    const int width = c.getWidth(), height = c.getHeight();

    if (height < lowHeight)
    {
        const int top = std::max (0, (height - 96) / 2);
        return { { 10, top, width - 10, 16 },
                 { 10, top + 24, width - 20, 32 },
                 { juce::roundToInt (width * 0.5 - 30.0), top + 64, 60, 24 } };
    }

    return { { 10, 48, width - 10, 16 },
             { 40, 80, width - 80, 32 },
             { juce::roundToInt (width * 0.5 - 30.0), juce::roundToInt (height * 0.7), 60, 24 } };
}

int SavePresetComponent::MirvakLookAndFeelMethods::getCreateBankPanelHeight()
{
    // Two pixels less than the default form's 40 pixel button row, so the open panel covers the
    // buttons without reaching the tree. A look and feel with another form layout may need another
    // height.
    return 38;
}

//==============================================================================
SavePresetComponent::SavePresetComponent (PresetFileManager& managerToUse, int kind)
    : manager (managerToUse),
      userRoot (managerToUse.getUserFolders().isEmpty() ? juce::File() : managerToUse.getUserFolders().getFirst()),
      bankTree (userRoot, kind)
{
    nameLabel.setText (TRANS ("Name") + ":", juce::dontSendNotification);
    bankLabel.setText (TRANS ("Bank") + ":", juce::dontSendNotification);
    authorLabel.setText (TRANS ("Author") + ":", juce::dontSendNotification);
    descriptionLabel.setText (TRANS ("Description") + ":", juce::dontSendNotification);
    addBankButton.setButtonText (TRANS ("new bank") + "...");
    saveButton.setButtonText (TRANS ("save"));
    cancelButton.setButtonText (TRANS ("cancel"));

    confirmLabel.setText (TRANS ("A preset with this name already exists!"), juce::dontSendNotification);
    confirmLabel2.setText (TRANS ("Do you want to replace it?"), juce::dontSendNotification);
    cancelReplaceButton.setButtonText (TRANS ("cancel"));
    replaceButton.setButtonText (TRANS ("replace"));

    noBankLabel.setText (TRANS ("No presets bank selected!"), juce::dontSendNotification);
    noBankHelpLabel.setText (
        // The translation tables key this text with its line break; English shows it on one line.
        TRANS ("Please select an existing one if any, or create\na new one with the \"new bank\" button."),
        juce::dontSendNotification);
    noBankOkButton.setButtonText (TRANS ("OK"));

    failedLabel.setText (TRANS ("The preset could not be saved."), juce::dontSendNotification);
    failedOkButton.setButtonText (TRANS ("OK"));

    for (auto* label : { &confirmLabel, &confirmLabel2, &noBankLabel, &noBankHelpLabel, &failedLabel, &failedReasonLabel })
        label->setJustificationType (juce::Justification::centred);

    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);

    // All are added hidden; setMode() below decides which group appears. A new control has to be
    // added here and to its group in setMode(), or it stays invisible.
    for (auto* c : std::initializer_list<juce::Component*> { &nameLabel,        &nameEditor,          &bankLabel,
                                                             &bankTree,         &addBankButton,       &saveButton,
                                                             &cancelButton,     &authorLabel,         &authorEditor,
                                                             &descriptionLabel, &descriptionEditor,   &confirmLabel,
                                                             &confirmLabel2,    &cancelReplaceButton, &replaceButton,
                                                             &noBankLabel,      &noBankHelpLabel,     &noBankOkButton,
                                                             &failedLabel,      &failedReasonLabel,   &failedOkButton })
        addChildComponent (c);

    for (auto* b : { &addBankButton, &saveButton, &cancelButton, &cancelReplaceButton, &replaceButton, &noBankOkButton,
                     &failedOkButton })
        b->addListener (this);

    nameEditor.addListener (this);
    bankTree.addListener (this);

    // Last, so that it slides in over the form's button row.
    addChildComponent (createBankPanel);

    saveButton.setEnabled (false);
    setMode (Mode::form);
    lookAndFeelChanged(); // hint text, panel height, colours and layout
}

SavePresetComponent::~SavePresetComponent()
{
    // False leaves a sliding panel where it is instead of moving it to its final position.
    animator.cancelAllAnimations (false);
    bankTree.removeListener (this);
    nameEditor.removeListener (this);

    for (auto* b : { &addBankButton, &saveButton, &cancelButton, &cancelReplaceButton, &replaceButton, &noBankOkButton,
                     &failedOkButton })
        b->removeListener (this);
}

// Asked again at each use rather than stored, so a changed look and feel takes effect at once. The
// fallback object is shared by all instances and must stay free of per-component state.
SavePresetComponent::MirvakLookAndFeelMethods& SavePresetComponent::getMethods()
{
    if (auto* methods = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
        return *methods;

    static MirvakLookAndFeelMethods defaults;
    return defaults;
}

//==============================================================================
void SavePresetComponent::paint (juce::Graphics& g)
{
    g.fillAll (colourOr (*this, ColourIds::savePresetBackground, juce::Colours::transparentWhite));
}

void SavePresetComponent::resized()
{
    animator.cancelAnimation (&createBankPanel, false);
    placeCreateBankPanel();

    auto& methods = getMethods();
    const auto form = methods.layoutSavePresetForm (*this);
    nameLabel.setBounds (form.nameLabel);
    nameEditor.setBounds (form.nameEditor);
    bankLabel.setBounds (form.bankLabel);
    bankTree.setBounds (form.bankTree);
    authorLabel.setBounds (form.authorLabel);
    authorEditor.setBounds (form.authorEditor);
    descriptionLabel.setBounds (form.descriptionLabel);
    descriptionEditor.setBounds (form.descriptionEditor);
    saveButton.setBounds (form.saveButton);
    cancelButton.setBounds (form.cancelButton);
    addBankButton.setBounds (form.addBankButton);

    const auto replace = methods.layoutReplaceConfirmation (*this);
    confirmLabel.setBounds (replace.confirmLabel);
    confirmLabel2.setBounds (replace.confirmLabel2);
    cancelReplaceButton.setBounds (replace.cancelReplaceButton);
    replaceButton.setBounds (replace.replaceButton);

    // The save-failure message has the no-bank message's shape.
    const auto message = methods.layoutNoBankMessage (*this);

    for (auto [label, help, ok] : { std::make_tuple (&noBankLabel, &noBankHelpLabel, &noBankOkButton),
                                    std::make_tuple (&failedLabel, &failedReasonLabel, &failedOkButton) })
    {
        label->setBounds (message.label);
        help->setBounds (message.helpLabel);
        ok->setBounds (message.okButton);
    }
}

void SavePresetComponent::colourChanged()
{
    // An opaque component promises to cover its whole area, so this is claimed only when the
    // colour that paint() fills with is solid. Both must use the same id and fallback; the
    // transparent fallback gives a non-opaque component.
    setOpaque (colourOr (*this, ColourIds::savePresetBackground, juce::Colours::transparentWhite).isOpaque());
    const auto text = colourOr (*this, ColourIds::savePresetLabelText, juce::Colours::black);

    for (auto* label : { &nameLabel, &bankLabel, &authorLabel, &descriptionLabel, &confirmLabel, &confirmLabel2,
                         &noBankLabel, &noBankHelpLabel, &failedLabel, &failedReasonLabel })
        label->setColour (juce::Label::textColourId, text);
}

void SavePresetComponent::lookAndFeelChanged()
{
    // Must come before resized(), which places an open panel by this height.
    createBankPanelHeight = getMethods().getCreateBankPanelHeight();
    updateHintText();
    colourChanged(); // the colours come from the new look and feel
    resized();
}

void SavePresetComponent::updateHintText()
{
    // The editor takes the hint's colour together with its text, so a new look and feel means
    // setting both again.
    const auto hint = colourOr (*this, ColourIds::valueFill, juce::Colours::grey).darker (0.2f);
    nameEditor.setTextToShowWhenEmpty (TRANS ("new preset"), hint);
}

//==============================================================================
bool SavePresetComponent::hasUsableName() const
{
    // The cleaned name is judged, not the typed one: text of which toSafeFileName() leaves nothing
    // counts as no name.
    return PlatformFolders::toSafeFileName (nameEditor.getText()).isNotEmpty();
}

// The root itself and folders at any depth below it qualify, provided they exist on disk now.
// Without a user folder the root is an empty File, so no folder qualifies and both saving and
// creating a bank end in the missing bank message.
bool SavePresetComponent::isUsableBank (const juce::File& folder) const
{
    // Only folders of the user presets tree take new presets.
    return folder != juce::File() && folder.isDirectory() && (folder == userRoot || folder.isAChildOf (userRoot));
}

// A bank just created takes precedence over the tree, which may still report the earlier
// selection, until bankSelected() clears it.
juce::File SavePresetComponent::getSelectedBankFolder() const
{
    return createdBankFolder != juce::File() ? createdBankFolder : bankTree.getSelectedFolder();
}

void SavePresetComponent::bankSelected (PresetsBanksTreeComponent*, const juce::File&)
{
    // From now on the tree's selection (the user's click, or the new bank arriving) holds.
    createdBankFolder = juce::File();
}

// The button depends on the name alone; a missing bank is left for save() to explain.
void SavePresetComponent::updateSaveButton()
{
    saveButton.setEnabled (hasUsableName());
}

void SavePresetComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &nameEditor)
        updateSaveButton();
}

void SavePresetComponent::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Judged from the text itself: the button's state follows the text a message later.
    if (&editor == &nameEditor && mode == Mode::form && hasUsableName())
        save();
}

// Cancel only tells the listeners, who do the closing: the typed texts stay in the editors. The
// buttons of the question and the two messages lead back to the form without writing anything.
void SavePresetComponent::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        save();
    else if (button == &cancelButton)
        listeners.call ([this] (SavePresetComponentListener* l) { l->savePresetComponentClosed (this); });
    else if (button == &addBankButton)
        openCreateBankPanel();
    else if (button == &replaceButton)
        replacePending();
    else if (button == &cancelReplaceButton || button == &noBankOkButton || button == &failedOkButton)
        setMode (Mode::form);
}

//==============================================================================
void SavePresetComponent::setMode (Mode newMode)
{
    mode = newMode;

    // Shut at once rather than with a slide, so that the form comes back later with its buttons
    // uncovered.
    if (mode != Mode::form)
        closeCreateBankPanelNow();

    // The bank panel counts as part of the form even while closed: it is then visible but has no
    // height.
    const std::array<juce::Component*, 12> form { &nameLabel,        &nameEditor,        &bankLabel,
                                                  &bankTree,         &addBankButton,     &cancelButton,
                                                  &saveButton,       &authorLabel,       &authorEditor,
                                                  &descriptionLabel, &descriptionEditor, &createBankPanel };

    for (auto* c : form)
        c->setVisible (mode == Mode::form);

    for (auto* c :
         std::initializer_list<juce::Component*> { &confirmLabel, &confirmLabel2, &cancelReplaceButton, &replaceButton })
        c->setVisible (mode == Mode::replaceQuestion);

    for (auto* c : std::initializer_list<juce::Component*> { &noBankLabel, &noBankHelpLabel, &noBankOkButton })
        c->setVisible (mode == Mode::noBank);

    for (auto* c : std::initializer_list<juce::Component*> { &failedLabel, &failedReasonLabel, &failedOkButton })
        c->setVisible (mode == Mode::saveFailed);

    if (mode == Mode::form)
    {
        // Forgotten on each return to the form, so a later replace cannot write to a file from an
        // earlier question.
        pendingFile = juce::File();
        updateSaveButton();
        focusNameEditor();
    }
}

void SavePresetComponent::showForm()
{
    setMode (Mode::form);
    // Needed as well as setMode(), which leaves an open panel alone when the new mode is the form.
    closeCreateBankPanelNow();
}

void SavePresetComponent::focusNameEditor()
{
    focusIfShowing (nameEditor);
}

void SavePresetComponent::save()
{
    // Checked here too because the button's enabled state can lag behind the text.
    if (mode != Mode::form || ! hasUsableName())
        return;

    selectedBankFolder = getSelectedBankFolder();

    if (! isUsableBank (selectedBankFolder))
    {
        setMode (Mode::noBank);
        return;
    }

    // One legal file name directly inside the bank, whatever was typed; the replace question
    // compares that name, so names that map to the same file are asked about.
    const auto target = manager.presetFileFor (selectedBankFolder, nameEditor.getText());

    if (target == juce::File())
        return;

    // Only a file raises the question. A folder with the target's name goes on to writePreset(),
    // and if the save fails, showSaveFailure() has a reason for it.
    if (target.existsAsFile())
    {
        setMode (Mode::replaceQuestion);
        pendingFile = target;
        return;
    }

    writePreset (target);
}

void SavePresetComponent::replacePending()
{
    // With no target there is nothing to replace, so the form simply returns.
    if (pendingFile == juce::File())
    {
        setMode (Mode::form);
        return;
    }

    // The bank may have gone while the question was up: saving must not bring it back.
    if (! isUsableBank (pendingFile.getParentDirectory()))
    {
        setMode (Mode::noBank);
        return;
    }

    writePreset (pendingFile);
}

void SavePresetComponent::writePreset (const juce::File& target)
{
    // No empty file is made first: the manager writes beside the target and renames, so a
    // failed save leaves no empty preset and never damages the one being replaced.
    const auto previousDescription = manager.getCurrentDescription();
    const auto previousAuthor = manager.getCurrentAuthor();
    // savePresetToFile() is given only the file, so both texts have to be in the manager before
    // the call; the values read above allow them to be put back.
    manager.setDescription (descriptionEditor.getText());
    manager.setAuthor (authorEditor.getText());

    if (! manager.savePresetToFile (target))
    {
        // The current preset keeps its own author and description.
        manager.setDescription (previousDescription);
        manager.setAuthor (previousAuthor);
        showSaveFailure (target);
        return;
    }

    // Coming from replacePending(), target is a reference to pendingFile, which this call empties,
    // so target must not be read from here on. The listeners then get the same call as for cancel.
    setMode (Mode::form);
    listeners.call ([this] (SavePresetComponentListener* l) { l->savePresetComponentClosed (this); });
}

void SavePresetComponent::showSaveFailure (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    juce::String reason;

    // The first match wins, and the order matters: the other checks mean little once the folder is
    // gone. The disk is examined after the failure, so when none of the conditions holds the
    // reason stays empty and only the general message shows.
    if (! folder.isDirectory())
        reason = TRANS ("The bank folder no longer exists.");
    else if (target.isDirectory())
        reason = TRANS ("A folder of this name is in the way.");
    else if (! folder.hasWriteAccess())
        reason = TRANS ("The bank folder is read-only.");

    failedReasonLabel.setText (reason, juce::dontSendNotification);
    // The modes merely hide the editors, so after OK the user finds the name, author and
    // description as typed and can try again.
    setMode (Mode::saveFailed);
}

//==============================================================================
void SavePresetComponent::openCreateBankPanel()
{
    if (mode != Mode::form)
        return;

    selectedBankFolder = getSelectedBankFolder();

    // A click that could do nothing explains itself instead.
    if (! isUsableBank (selectedBankFolder))
    {
        setMode (Mode::noBank);
        return;
    }

    // Set before the slide starts, so that a resize during it places the panel at full height.
    createBankPanelOpen = true;
    createBankPanel.clearName();
    // The slide starts from the panel's present bounds. In a component 300 high with a 38 pixel
    // panel, it grows from y 300 with no height to y 262 with height 38 in 200 milliseconds.
    animator.animateComponent (&createBankPanel,
                               { 0, getHeight() - createBankPanelHeight, getWidth(), createBankPanelHeight }, 1.0f, 200,
                               false, 1.0, 1.0);
    focusIfShowing (createBankPanel.getNameEditor());
}

// The animated way to close, used once a bank name has been handled. The flag is cleared first, so
// a resize during the slide finishes the closing instead of reopening the panel.
void SavePresetComponent::closeCreateBankPanel()
{
    createBankPanelOpen = false;
    animator.animateComponent (&createBankPanel, { 0, getHeight(), getWidth(), 0 }, 1.0f, 200, false, 1.0, 1.0);
    focusNameEditor();
}

void SavePresetComponent::closeCreateBankPanelNow()
{
    // Stopped before placing, or the running slide would go on moving the panel afterwards.
    animator.cancelAnimation (&createBankPanel, false);
    createBankPanelOpen = false;
    placeCreateBankPanel();
}

void SavePresetComponent::placeCreateBankPanel()
{
    // Placed by the open flag, not the current height, so that a resize in the middle of the
    // slide neither closes an opening panel nor opens a closing one.
    const int height = createBankPanelOpen ? createBankPanelHeight : 0;
    createBankPanel.setBounds (0, getHeight() - height, getWidth(), height);
}

void SavePresetComponent::createNewBank (const juce::String& name)
{
    // The bank selected now: the user may have picked another one while the panel was open.
    const auto parent = getSelectedBankFolder();
    const auto folder = PresetFileManager::bankFolderFor (parent, name);

    if (folder != juce::File() && isUsableBank (parent))
    {
        // A bank that already exists is simply selected, as if it had just been created. A plain
        // file of that name blocks creation, because exists() is true while isDirectory() is
        // false, so ready stays false.
        bool ready = folder.isDirectory();

        // Success is confirmed on disk as well as by the manager's answer, because the folder is
        // selected next and has to be there.
        if (! ready && ! folder.exists())
            ready = manager.createBank (folder) && folder.isDirectory();

        if (ready)
        {
            // The tree reads the disk again first, so that the new folder can be found when it is
            // selected.
            bankTree.refresh();
            bankTree.selectFolder (folder);
            selectedBankFolder = folder;
            createdBankFolder = folder; // after selectFolder, which may report the old selection
        }
    }

    // The panel closes whatever the outcome; if no bank came about, the earlier selection still
    // holds.
    closeCreateBankPanel();
}

} // namespace mirvak
