#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mirvak
{

/** A read-only panel with a preset's name, bank, author and description, shown below the
    presets tables of the browser. */
class PresetInfoComponent : public juce::Component
{
public:
    /** Drawing and layout; every framework look and feel inherits the defaults. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual void drawPresetInfo (juce::Graphics&, PresetInfoComponent&);
        virtual void layoutPresetInfo (PresetInfoComponent&, juce::Label& nameLabel, juce::TextEditor& nameEditor,
                                       juce::Label& bankLabel, juce::TextEditor& bankEditor, juce::Label& authorLabel,
                                       juce::TextEditor& authorEditor, juce::Label& descriptionLabel,
                                       juce::TextEditor& descriptionEditor);
    };

    PresetInfoComponent();
    ~PresetInfoComponent() override;

    /** The default layout's rows (name, bank, author) and the gaps around them. */
    static constexpr int rowHeight = 20, rowGap = 2;

    /** The height at which the default layout shows all three rows. */
    static constexpr int getIdealHeight() noexcept { return 3 * rowHeight + 4 * rowGap; }

    void setPresetName (const juce::String& text);
    void setBankName (const juce::String& text);
    void setAuthor (const juce::String& text);
    void setDescription (const juce::String& text);

    /** Fills all four fields from a preset file; empties them for a missing file. */
    void showPreset (const juce::File& file, const juce::String& author, const juce::String& description);
    void clear();

    juce::String getPresetName() const { return nameEditor.getText(); }
    juce::String getBankName() const { return bankEditor.getText(); }
    juce::String getAuthor() const { return authorEditor.getText(); }
    juce::String getDescription() const { return descriptionEditor.getText(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;

private:
    MirvakLookAndFeelMethods& methods();

    juce::Label nameLabel { "nameLabel" }, bankLabel { "bankLabel" }, authorLabel { "authorLabel" },
        descriptionLabel { "desctriptionLabel" };
    juce::TextEditor nameEditor { "presetNameEditor" }, bankEditor { "presetNameEditor" },
        authorEditor { "presetAuthorEditor" }, descriptionEditor { "presetDescriptionEditor" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetInfoComponent)
};

} // namespace mirvak
