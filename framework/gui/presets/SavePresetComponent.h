#pragma once

#include "CreateBankComponent.h"
#include "PresetsBanksTreeComponent.h"
#include "SavePresetComponentListener.h"

#include "../../base/ListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class PresetFileManager;

/** The form of the save-preset window: the new preset's name, the bank it goes into (a folder
    of the manager's user presets tree), its author and description, and buttons to save, cancel
    and make a new bank. Saving under a name the bank already holds asks before replacing;
    saving with no usable bank explains what to do; a failed write says so and keeps the form
    and its texts. Only one of these groups shows at a time (the mode).

    Names a user types become one legal file or folder name inside the chosen bank, so a name
    can never reach another folder. The same form, bound to the MIDI preset manager, saves MIDI
    presets. Listeners hear savePresetComponentClosed after a successful save or a cancel.
*/
class SavePresetComponent : public juce::Component,
                            public juce::Button::Listener,
                            public juce::TextEditor::Listener,
                            private PresetsBanksTreeComponent::Listener
{
public:
    /** Where the form's fields, labels and buttons go. */
    struct FormLayout
    {
        juce::Rectangle<int> nameLabel, nameEditor, bankLabel, bankTree, authorLabel, authorEditor,
            descriptionLabel, descriptionEditor, saveButton, cancelButton, addBankButton;
    };

    /** Where the replace question's two lines and its buttons go. */
    struct ReplaceLayout
    {
        juce::Rectangle<int> confirmLabel, confirmLabel2, cancelReplaceButton, replaceButton;
    };

    /** Where a message's two lines and its button go: the no-bank and the save-failure messages. */
    struct MessageLayout
    {
        juce::Rectangle<int> label, helpLabel, okButton;
    };

    /** Layout of the three groups and the height of the create-bank panel. Every framework look
        and feel inherits these defaults; the form uses them as they are with any other look and
        feel. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        /** The default puts each label above its field; in a form lower than lowHeight the
            name's and bank's go beside theirs, which leaves the bank tree room for several rows.
            The messages below are stacked in the middle of a low form instead of at fixed
            heights. */
        virtual FormLayout layoutSavePresetForm (SavePresetComponent&);
        virtual ReplaceLayout layoutReplaceConfirmation (SavePresetComponent&);

        /** Also lays out the save-failure message, which has the same shape. */
        virtual MessageLayout layoutNoBankMessage (SavePresetComponent&);
        virtual int getCreateBankPanelHeight();
    };

    /** Which group shows: the form, the replace question, the no-bank message, or the message
        that the preset could not be written. */
    enum class Mode
    {
        form = 1,
        replaceQuestion = 2,
        noBank = 3,
        saveFailed = 4
    };

    /** Below this height the default layouts are those of a low form. */
    static constexpr int lowHeight = 200;

    /** kind is the tree style (2 presets, 3 MIDI presets). The manager outlives the component. */
    SavePresetComponent (PresetFileManager& manager, int kind);
    ~SavePresetComponent() override;

    void addListener (SavePresetComponentListener* l) { listeners.add (l); }
    void removeListener (SavePresetComponentListener* l) { listeners.remove (l); }

    Mode getMode() const noexcept { return mode; }

    /** Back to the form with the create-bank panel closed at once; the typed texts stay. */
    void showForm();

    /** Gives the name field the keyboard focus when it is on screen. */
    void focusNameEditor();

    void openCreateBankPanel();
    void closeCreateBankPanel();

    /** Makes a bank of that name (made one legal folder name) inside the bank selected in the
        tree and selects it; an existing folder of that name is selected as it is. The panel
        closes in every case; a failure leaves the selection as it was. */
    void createNewBank (const juce::String& name);

    /** Whether the create-bank panel is open or opening. */
    bool isCreateBankPanelOpen() const noexcept { return createBankPanelOpen; }

    /** The bank a save would go into now (the tree's selection, or a bank just created whose
        selection the tree has not caught up with yet). */
    juce::File getSelectedBankFolder() const;

    /** The file the replace question is about. */
    const juce::File& getPendingFile() const noexcept { return pendingFile; }

    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::TextEditor& getAuthorEditor() noexcept { return authorEditor; }
    juce::TextEditor& getDescriptionEditor() noexcept { return descriptionEditor; }
    juce::TextButton& getSaveButton() noexcept { return saveButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getAddBankButton() noexcept { return addBankButton; }
    juce::TextButton& getReplaceButton() noexcept { return replaceButton; }
    juce::TextButton& getCancelReplaceButton() noexcept { return cancelReplaceButton; }
    juce::TextButton& getNoBankOkButton() noexcept { return noBankOkButton; }
    juce::TextButton& getSaveFailedOkButton() noexcept { return failedOkButton; }
    juce::Label& getSaveFailedLabel() noexcept { return failedLabel; }
    juce::Label& getSaveFailedReasonLabel() noexcept { return failedReasonLabel; }
    PresetsBanksTreeComponent& getBankTree() noexcept { return bankTree; }
    CreateBankComponent& getCreateBankPanel() noexcept { return createBankPanel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;

    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    void bankSelected (PresetsBanksTreeComponent*, const juce::File& folder) override;

    MirvakLookAndFeelMethods& getMethods();
    bool hasUsableName() const;
    bool isUsableBank (const juce::File& folder) const;
    void updateSaveButton();
    void setMode (Mode newMode);
    void save();
    void replacePending();
    void writePreset (const juce::File& target);
    void showSaveFailure (const juce::File& target);
    void closeCreateBankPanelNow();
    void placeCreateBankPanel();
    void updateHintText();

    ListenerArray<SavePresetComponentListener> listeners;
    PresetFileManager& manager;
    const juce::File userRoot;

    juce::Label nameLabel { "presetNameLabel" };
    juce::TextEditor nameEditor { "presetNameEditor" };
    juce::Label bankLabel { "presetBankLabel" };
    PresetsBanksTreeComponent bankTree;
    juce::TextButton addBankButton { "addBankButton" };
    juce::TextButton saveButton { "saveButton" };
    juce::TextButton cancelButton { "cancelButton" };
    juce::Label authorLabel { "authorLabel" };
    juce::TextEditor authorEditor { "presetAuthorEditor" };
    juce::Label descriptionLabel { "desctriptionLabel" };
    juce::TextEditor descriptionEditor { "presetDescriptionEditor" };

    juce::Label confirmLabel { "confirmLabel" }, confirmLabel2 { "confirmLabel2" };
    juce::TextButton cancelReplaceButton { "cancelPresetButton" };
    juce::TextButton replaceButton { "overwriteButton" };

    juce::Label noBankLabel { "select bank" }, noBankHelpLabel { "select category2" };
    juce::TextButton noBankOkButton { "overwriteButton" };

    juce::Label failedLabel { "saveFailedLabel" }, failedReasonLabel { "saveFailedReasonLabel" };
    juce::TextButton failedOkButton { "saveFailedOkButton" };

    CreateBankComponent createBankPanel { *this };
    int createBankPanelHeight = 38;
    bool createBankPanelOpen = false;
    juce::ComponentAnimator animator;

    juce::File selectedBankFolder; // the bank the last save or bank creation used
    juce::File createdBankFolder;  // a bank just created, until the tree reports a selection
    juce::File pendingFile;        // the file the replace question is about
    Mode mode = Mode::form;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetComponent)
};

} // namespace mirvak
