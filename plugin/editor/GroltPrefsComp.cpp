/*
 * Fills a settings panel from the language manager, the editor and four optional quality
 * callbacks, then writes each user change straight back through them. The constructor selects the
 * current values without notification, so opening the panel writes nothing. Later changes arrive
 * in buttonClicked() and comboBoxChanged(), which tell the controls apart by address. The quality
 * rows exist only when all four callbacks are set, and resized() relies on their null pointers to
 * know this.
 */
#include "GroltPrefsComp.h"

#include "framework/gui/core/EditorContext.h"
#include "framework/services/LocalisedStringsManager.h"
#include "framework/services/UpdateChecker.h"

// The row only borrows the control: addAndMakeVisible() makes it a child without taking ownership,
// so the caller must keep it alive as long as the row.
GroltPrefsComp::SettingComp::SettingComp (const juce::String& labelText, float proportion, juce::Component& controlToUse)
    : control (controlToUse), controlProportion (proportion)
{
    label.setText (labelText, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (label);
    addAndMakeVisible (control);
}

void GroltPrefsComp::SettingComp::resized()
{
    // The labels end at the same place in every row; the longest ("Rendu hors ligne :") fits.
    auto b = getLocalBounds();
    // The right part is 55% of the width, and the control takes its share of that from the left.
    // At 200 pixels and a proportion of 0.85 the label gets 90, the control 93, and the last 17
    // stay empty.
    auto right = b.removeFromRight ((int) ((float) b.getWidth() * 0.55f));
    control.setBounds (right.removeFromLeft ((int) ((float) right.getWidth() * controlProportion)));
    label.setBounds (b);
}

GroltPrefsComp::GroltPrefsComp (mirvak::LocalisedStringsManager& stringsToUse, mirvak::EditorContext& editorToUse,
                                QualityAccess qualityToUse)
    : strings (stringsToUse), editor (editorToUse), quality (std::move (qualityToUse))
{
    // Each language is named in itself, so a user who cannot read the current one finds theirs.
    languageNames = { "English", juce::String (juce::CharPointer_UTF8 ("Espa\xc3\xb1ol")),
                      juce::String (juce::CharPointer_UTF8 ("Fran\xc3\xa7"
                                                            "ais")),
                      juce::String (juce::CharPointer_UTF8 ("Portugu\xc3\xaas (br)")) };

    // Item ids start at 1 because JUCE keeps 0 for "nothing selected"; the name at index i has id
    // i + 1.
    languageBox.addItemList (languageNames, 1);
    languageBox.addListener (this);

    languageRow = std::make_unique<SettingComp> (TRANS ("Language") + " :", 0.85f, languageBox);
    addAndMakeVisible (*languageRow);

    restartLabel.setJustificationType (juce::Justification::centredBottom);
    restartLabel.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    restartLabel.setFont (restartLabel.getFont().withHeight (12.0f));
    // Hidden until comboBoxChanged() has a notice to show.
    addChildComponent (restartLabel);

    const auto code = strings.getLanguage();
    // The position in the supported languages is used as a position in languageNames, so both
    // lists must keep the same order. A code that is not in the list gives -1 and leaves the box
    // without a selection.
    const int index = mirvak::LocalisedStringsManager::getSupportedLanguages().indexOf (code);

    if (index >= 0)
        languageBox.setSelectedId (index + 1, juce::dontSendNotification);

    checkVersionToggle = std::make_unique<juce::ToggleButton> (" " + TRANS ("Automatically check for new versions"));
    checkVersionToggle->setToggleState (editor.getCheckVersionOnStartup(), juce::dontSendNotification);
    checkVersionToggle->addListener (this);

    // The quality modes: ids are the mode + 1 (live) and the mode + 2 (render, "as live" first).
    const juce::StringArray modes { TRANS ("Standard"), "2x", "4x", "8x" };
    qualityBox.addItemList (modes, 1);
    renderQualityBox.addItem (TRANS ("As live"), 1);
    renderQualityBox.addItemList (modes, 2);

    // Calling an empty std::function throws, so a partial set of callbacks is treated like none.
    if (quality.getLive && quality.getRender && quality.setLive && quality.setRender)
    {
        qualityBox.setSelectedId (quality.getLive() + 1, juce::dontSendNotification);
        // A render mode of -1 becomes id 1, "As live", and 2 becomes id 4, "4x".
        renderQualityBox.setSelectedId (quality.getRender() + 2, juce::dontSendNotification);
        qualityBox.addListener (this);
        renderQualityBox.addListener (this);
        qualityRow = std::make_unique<SettingComp> (TRANS ("Quality") + " :", 0.85f, qualityBox);
        renderQualityRow = std::make_unique<SettingComp> (TRANS ("Offline render") + " :", 0.85f, renderQualityBox);
        addAndMakeVisible (*qualityRow);
        addAndMakeVisible (*renderQualityRow);
    }

    // A build without the update check has nothing to switch.
    if (mirvak::UpdateChecker::isAvailable)
        addAndMakeVisible (*checkVersionToggle);
    else
        addChildComponent (*checkVersionToggle);
}

GroltPrefsComp::~GroltPrefsComp()
{
    languageBox.removeListener (this);
    // The quality boxes may never have been given this listener; JUCE ignores the removal then.
    qualityBox.removeListener (this);
    renderQualityBox.removeListener (this);
    checkVersionToggle->removeListener (this);
}

juce::String GroltPrefsComp::getRestartNotice (const juce::String& code)
{
    // Written in their own language on purpose: the tables of the new language are not the ones
    // this panel was made with.
    if (code == "en")
        return "The language will change when Grolt will be restarted";
    if (code == "es")
        return juce::String (juce::CharPointer_UTF8 ("El idioma cambiar\xc3\xa1 cuando se reiniciar\xc3\xa1 Grolt"));
    if (code == "fr")
        return juce::String (
            juce::CharPointer_UTF8 ("La langue sera mise \xc3\xa0 jour \xc3\xa0 la prochaine ouverture de Grolt"));
    if (code == "pt")
        return juce::String (juce::CharPointer_UTF8 ("O idioma ser\xc3\xa1 alterado quando Grolt for reciniciado"));
    return {};
}

void GroltPrefsComp::resized()
{
    // Rows of 20 pixels (three, five with the quality modes); the gaps above and between them
    // shrink in a small editor first, then the rows, all alike, so no row is crushed alone.
    auto r = getLocalBounds().reduced (4);
    // The notice has its row even while hidden, so showing it moves nothing.
    const int rows = qualityRow != nullptr ? 5 : 3;
    const int row = juce::jlimit (1, 20, r.getHeight() / rows);
    // With five rows and 110 pixels inside the margin, row is 20 and spare 10, so both gaps are 5.
    // With 80 pixels row is 16 and both gaps vanish.
    const int spare = std::max (0, r.getHeight() - row * rows);
    const int topGap = std::min (30, spare / 2);
    r.removeFromTop (topGap);
    languageRow->setBounds (r.removeFromTop (row));
    restartLabel.setBounds (r.removeFromTop (row));

    if (qualityRow != nullptr)
    {
        qualityRow->setBounds (r.removeFromTop (row));
        renderQualityRow->setBounds (r.removeFromTop (row));
    }

    r.removeFromTop (std::min (20, spare - topGap));
    checkVersionToggle->setBounds (r.removeFromTop (row).withTrimmedLeft ((int) ((float) r.getWidth() * 0.1f)));
}

void GroltPrefsComp::buttonClicked (juce::Button* button)
{
    if (button == checkVersionToggle.get())
        editor.setCheckVersionOnStartup (checkVersionToggle->getToggleState());
}

void GroltPrefsComp::comboBoxChanged (juce::ComboBox* box)
{
    // Id 0 means no selection and would pass on -1, which is not a live mode.
    if (box == &qualityBox && qualityBox.getSelectedId() > 0)
        quality.setLive (qualityBox.getSelectedId() - 1);

    if (box == &renderQualityBox && renderQualityBox.getSelectedId() > 0)
        quality.setRender (renderQualityBox.getSelectedId() - 2);

    if (box != &languageBox)
        return;

    const auto name = languageNames[languageBox.getSelectedId() - 1]; // empty when nothing is selected
    const auto lower = name.toLowerCase();
    // The first two letters of the Portuguese name would give "po"; the other names give "en",
    // "es" and "fr" that way.
    const auto code = lower.startsWith ("port") ? juce::String ("pt") : lower.substring (0, 2);

    strings.setLanguage (code);

    const auto notice = getRestartNotice (code);

    if (notice.isNotEmpty())
    {
        restartLabel.setText (notice, juce::dontSendNotification);
        restartLabel.setVisible (true);
    }

    resized();
}
