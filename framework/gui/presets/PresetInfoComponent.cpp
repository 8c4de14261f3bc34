/*
 * Displays a preset's four texts in fields that are filled from code. Background and positions
 * come from the current look and feel when it implements the nested drawing interface, otherwise
 * from a built-in default: painting and resizing both ask for that object first, and resizing then
 * applies the returned rectangles to the children. Colours set on the panel are pushed down into
 * its labels and editors whenever they change.
 */
#include "PresetInfoComponent.h"
#include "../core/MirvakColourIds.h"

namespace mirvak
{

//==============================================================================
void PresetInfoComponent::MirvakLookAndFeelMethods::drawPresetInfo (juce::Graphics& g, PresetInfoComponent& panel)
{
    g.fillAll (panel.findColour (ColourIds::presetInfoBackground).darker (0.04f));
}

// Splits the panel into three label and editor rows on the left and the description on the right.
// At 300 by 68, the left half is 150 wide with rows at y 2, 24 and 46, and the description starts
// at x 152, 148 wide and 64 high.
PresetInfoComponent::Layout PresetInfoComponent::MirvakLookAndFeelMethods::layoutPresetInfo (PresetInfoComponent& panel)
{
    constexpr int gap = rowGap;
    Layout layout;

    auto area = panel.getLocalBounds().withTrimmedTop (gap).withTrimmedBottom (gap);
    auto left = area.removeFromLeft (area.getWidth() / 2);
    area.removeFromLeft (gap);

    // The widest of the three translated labels, each measured in its own font, sets one column
    // width so the editors line up.
    int labelWidth = 0;

    for (auto* label : { &panel.nameLabel, &panel.bankLabel, &panel.authorLabel })
        labelWidth = std::max (labelWidth, label->getFont().getStringWidth (label->getText()));

    // Breathing room between text and editor: a widest label of 40 pixels makes a column of 50.
    labelWidth += 10;

    // The pairs hold pointers into the layout, so the assignments in the loop fill its fields
    // directly.
    for (auto [label, editor] : { std::make_pair (&layout.nameLabel, &layout.nameEditor),
                                  std::make_pair (&layout.bankLabel, &layout.bankEditor),
                                  std::make_pair (&layout.authorLabel, &layout.authorEditor) })
    {
        // Removing more than is left yields only the remainder, so in a panel that is too low the
        // last rows shrink, down to nothing, rather than overlap.
        auto row = left.removeFromTop (rowHeight);
        left.removeFromTop (gap);
        *label = row.removeFromLeft (labelWidth);
        *editor = row;
    }

    // The description needs no label beside it: its label keeps no bounds.
    layout.descriptionEditor = area;
    return layout;
}

//==============================================================================
PresetInfoComponent::PresetInfoComponent()
{
    nameLabel.setText (TRANS ("Name") + ":", juce::dontSendNotification);
    bankLabel.setText (TRANS ("Bank") + ":", juce::dontSendNotification);
    authorLabel.setText (TRANS ("Author") + ":", juce::dontSendNotification);
    descriptionLabel.setText (TRANS ("Description") + ":", juce::dontSendNotification);

    // Multi-line with word wrap, as a description may be longer than its field is wide.
    descriptionEditor.setMultiLine (true, true);

    for (auto* label : { &nameLabel, &bankLabel, &authorLabel, &descriptionLabel })
        addAndMakeVisible (*label);

    // The panel only shows: none of the fields takes input.
    for (auto* editor : { &nameEditor, &bankEditor, &authorEditor, &descriptionEditor })
    {
        editor->setReadOnly (true);
        editor->setEnabled (false);
        addAndMakeVisible (*editor);
    }

    // Run once by hand, since JUCE does not call it on construction and the children would keep
    // their own default colours.
    colourChanged();
}

PresetInfoComponent::~PresetInfoComponent() = default;

PresetInfoComponent::MirvakLookAndFeelMethods& PresetInfoComponent::methods()
{
    // A look and feel that does not implement the interface is still usable: the panel then falls
    // back to one default object, which holds no state and is shared by all panels.
    if (auto* lf = dynamic_cast<MirvakLookAndFeelMethods*> (&getLookAndFeel()))
        return *lf;

    static MirvakLookAndFeelMethods defaults;
    return defaults;
}

//==============================================================================
void PresetInfoComponent::setPresetName (const juce::String& text)
{
    // Passing false keeps the editor from sending a text-change message; the other setters do the
    // same.
    nameEditor.setText (text, false);
}

void PresetInfoComponent::setBankName (const juce::String& text)
{
    bankEditor.setText (text, false);
}

void PresetInfoComponent::setAuthor (const juce::String& text)
{
    authorEditor.setText (text, false);
}

void PresetInfoComponent::setDescription (const juce::String& text)
{
    descriptionEditor.setText (text, false);
}

void PresetInfoComponent::showPreset (const juce::File& file, const juce::String& author, const juce::String& description)
{
    // A folder fails this test as well as a missing file. The author and description passed in are
    // then ignored, so no details appear without a preset.
    if (file == juce::File() || ! file.existsAsFile())
    {
        clear();
        return;
    }

    setPresetName (file.getFileNameWithoutExtension());
    // The bank is just the nearest folder: a file "Warm" with some extension in "Synth/Pads" shows
    // name "Warm" and bank "Pads".
    setBankName (file.getParentDirectory().getFileName());
    setAuthor (author);
    setDescription (description);
}

void PresetInfoComponent::clear()
{
    for (auto* editor : { &nameEditor, &bankEditor, &authorEditor, &descriptionEditor })
        editor->setText ({}, false);
}

//==============================================================================
void PresetInfoComponent::paint (juce::Graphics& g)
{
    methods().drawPresetInfo (g, *this);
}

void PresetInfoComponent::resized()
{
    const auto layout = methods().layoutPresetInfo (*this);

    nameLabel.setBounds (layout.nameLabel);
    nameEditor.setBounds (layout.nameEditor);
    bankLabel.setBounds (layout.bankLabel);
    bankEditor.setBounds (layout.bankEditor);
    authorLabel.setBounds (layout.authorLabel);
    authorEditor.setBounds (layout.authorEditor);
    descriptionEditor.setBounds (layout.descriptionEditor);

    // Without a rectangle the label is left alone; under the default layout it stays at the empty
    // size it was created with and so is not seen.
    if (layout.descriptionLabel.has_value())
        descriptionLabel.setBounds (*layout.descriptionLabel);
}

void PresetInfoComponent::colourChanged()
{
    // Read from the panel but set on the children only; setting a colour on the panel itself would
    // trigger this method again.
    const auto labelText = findColour (ColourIds::presetInfoLabelText);
    const auto editorText = findColour (ColourIds::presetInfoEditorText);

    for (auto* label : { &nameLabel, &bankLabel, &authorLabel, &descriptionLabel })
        label->setColour (juce::Label::textColourId, labelText);

    // Text already shown keeps the colour it was inserted with unless it is recoloured.
    for (auto* editor : { &nameEditor, &bankEditor, &authorEditor, &descriptionEditor })
    {
        editor->setColour (juce::TextEditor::textColourId, editorText);
        editor->applyColourToAllText (editorText, true);
    }

    repaint();
}

void PresetInfoComponent::lookAndFeelChanged()
{
    // A new look and feel may bring other colours and another layout. Resizing is called directly
    // because the panel's size has not changed, so JUCE would not do it.
    colourChanged();
    resized();
}

} // namespace mirvak
