#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace mirvak
{

/** A read-only panel with a preset's name, bank, author and description, shown below the
    presets tables of the browser. */
class PresetInfoComponent : public juce::Component
{
public:
    /** Where the labels and fields go. The description's label has no place: it keeps its
        bounds unless a look and feel gives it some. */
    struct Layout
    {
        juce::Rectangle<int> nameLabel, nameEditor, bankLabel, bankEditor, authorLabel, authorEditor,
            descriptionEditor;
        std::optional<juce::Rectangle<int>> descriptionLabel;
    };

    /** Drawing and layout; every framework look and feel inherits the defaults. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual void drawPresetInfo (juce::Graphics&, PresetInfoComponent&);
        virtual Layout layoutPresetInfo (PresetInfoComponent&);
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
