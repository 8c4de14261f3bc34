#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

class SavePresetComponent;

/** The small panel that slides in at the bottom of the save-preset form to make a new bank: a
    name field and "create bank" and "cancel" buttons. It only collects the name; its owner makes
    the folder (inside the bank selected in its tree) and closes the panel. The create button is
    enabled only while the name holds something usable as a folder name.
*/
class CreateBankComponent : public juce::Component,
                            public juce::Button::Listener,
                            public juce::TextEditor::Listener
{
public:
    explicit CreateBankComponent (SavePresetComponent& owner);
    ~CreateBankComponent() override;

    /** Empties the name field (the panel is about to open). */
    void clearName();

    juce::TextEditor& getNameEditor() noexcept { return bankNameEditor; }
    juce::TextButton& getCreateButton() noexcept { return createBankButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelBankCreationButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    bool hasUsableName() const;
    void updateCreateButton();

    juce::Component::SafePointer<SavePresetComponent> owner;
    juce::TextEditor bankNameEditor { "bankNameEditor" };
    juce::TextButton createBankButton { "createBankButton" };
    juce::TextButton cancelBankCreationButton { "cancelBankCreationButton" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreateBankComponent)
};

} // namespace mirvak
