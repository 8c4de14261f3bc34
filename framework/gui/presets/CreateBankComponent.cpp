/*
 * Gathers a bank name and passes it to the owning save form. Return and both buttons end in one of
 * two owner calls, creating the bank or closing the panel, and both go through a safe pointer, so
 * nothing happens once the owner is gone. One test of the name sets the create button's state and
 * is repeated at the moment of action.
 */
#include "CreateBankComponent.h"
#include "SavePresetComponent.h"

#include "../../base/PlatformFolders.h"
#include "../core/MirvakColourIds.h"
#include "../core/FrameworkLookAndFeelMethods.h"

namespace mirvak
{

CreateBankComponent::CreateBankComponent (SavePresetComponent& ownerToUse) : owner (&ownerToUse)
{
    createBankButton.setButtonText (TRANS ("create bank"));
    cancelBankCreationButton.setButtonText (TRANS ("cancel"));
    // The name field starts empty; typing a usable name enables the button.
    createBankButton.setEnabled (false);

    addAndMakeVisible (bankNameEditor);
    addAndMakeVisible (createBankButton);
    addAndMakeVisible (cancelBankCreationButton);

    bankNameEditor.addListener (this);
    createBankButton.addListener (this);
    cancelBankCreationButton.addListener (this);
    // JUCE does not call this on construction, so the hint text and outline colour are set here
    // for the first time.
    lookAndFeelChanged();
}

CreateBankComponent::~CreateBankComponent()
{
    bankNameEditor.removeListener (this);
    createBankButton.removeListener (this);
    cancelBankCreationButton.removeListener (this);
}

void CreateBankComponent::clearName()
{
    // Clearing the editor sends no text-change message, so the button must be updated by hand or
    // it would stay enabled from the previous name.
    bankNameEditor.clear();
    updateCreateButton();
}

bool CreateBankComponent::hasUsableName() const
{
    // A name that leaves nothing once made a legal folder name counts as empty.
    return PlatformFolders::toSafeFileName (bankNameEditor.getText()).isNotEmpty();
}

void CreateBankComponent::updateCreateButton()
{
    createBankButton.setEnabled (hasUsableName());
}

void CreateBankComponent::textEditorTextChanged (juce::TextEditor&)
{
    updateCreateButton();
}

void CreateBankComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // The same as clicking the create button, judged from the text itself (the button's state
    // follows the text a message later).
    if (auto* o = owner.getComponent())
    {
        // The owner receives the text as typed, not the legalised name that was tested. Return on
        // an unusable name closes the panel, like cancel.
        if (hasUsableName())
            o->createNewBank (bankNameEditor.getText());
        else
            o->closeCreateBankPanel();
    }
}

void CreateBankComponent::buttonClicked (juce::Button* button)
{
    auto* o = owner.getComponent();

    if (o == nullptr)
        return;

    if (button == &createBankButton && hasUsableName())
        o->createNewBank (bankNameEditor.getText());
    else if (button == &createBankButton || button == &cancelBankCreationButton)
        o->closeCreateBankPanel();
}

//==============================================================================
void CreateBankComponent::resized()
{
    auto row = getLocalBounds().reduced (5, 0);
    row = row.withSizeKeepingCentre (row.getWidth(), 26);
    // Taken from the right, so cancel sits outermost, create beside it, and the name field gets
    // whatever width is left.
    cancelBankCreationButton.setBounds (row.removeFromRight (cancelBankCreationButton.getBestWidthForHeight (26)));
    createBankButton.setBounds (row.removeFromRight (createBankButton.getBestWidthForHeight (26)));
    bankNameEditor.setBounds (row);
}

void CreateBankComponent::paint (juce::Graphics& g)
{
    if (getHeight() <= 0 || getWidth() <= 0)
        return;

    // The outline is centred on its path, so insetting by half its thickness keeps the whole
    // stroke inside the component.
    const float thickness = FrameworkLookAndFeelMethods::isHiResFor (*this) ? 0.5f : 1.0f;
    const auto area = getLocalBounds().toFloat().reduced (thickness * 0.5f);
    // Caps the radius while the panel is very low: at height 6 with a 1-pixel line the area is 5
    // high, giving a corner of 2.5 instead of 4.
    const float corner = juce::jmin (4.0f, area.getHeight() * 0.5f, area.getWidth() * 0.5f);

    g.setColour (juce::Colours::lightgrey.darker (0.1f));
    g.fillRoundedRectangle (area, corner);
    g.setColour (juce::Colours::lightgrey.darker (0.3f));
    g.drawRoundedRectangle (area, corner, thickness);
}

void CreateBankComponent::lookAndFeelChanged()
{
    // Looking up a colour that nobody has set asserts in JUCE and yields black, so grey stands in
    // when neither this component nor its look and feel specifies one.
    const int hintId = ColourIds::valueFill;
    const auto hint = isColourSpecified (hintId) || getLookAndFeel().isColourSpecified (hintId) ? findColour (hintId)
                                                                                                : juce::Colours::grey;
    bankNameEditor.setTextToShowWhenEmpty (TRANS ("new bank name"), hint.darker (0.2f));

    // Darkened from the look and feel's outline each time, not from the last darkened one.
    bankNameEditor.removeColour (juce::TextEditor::outlineColourId);
    bankNameEditor.setColour (juce::TextEditor::outlineColourId,
                              bankNameEditor.findColour (juce::TextEditor::outlineColourId).darker (0.4f));
}

} // namespace mirvak
