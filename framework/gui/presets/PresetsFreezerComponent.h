#pragma once

#include "../../params/Param.h"
#include "../windows/ButtonsListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace mirvak
{

class PluginProcessor;

/** The freezer panel: one check box per parameter that can be frozen (a frozen parameter keeps
    its value when presets load), buttons to store the checked set as the default, recall it and
    unfreeze everything, and "Close" when the panel sits in a framework window.

    The rows mirror the parameters' frozen flags, which a state or preset load may change on any
    thread: those notifications only set a flag, and the rows follow on the message thread (at
    once when the change was made there, otherwise within a poll while the panel is on screen).
    Row i always stands for the i-th freezable parameter, so two parameters with the same name
    keep rows of their own.
*/
class PresetsFreezerComponent : public juce::Component,
                                public juce::Button::Listener,
                                public Param::Listener,
                                public ButtonsListBox::Listener,
                                private juce::Timer,
                                private juce::ComponentListener
{
public:
    /** Where the panel's children go, and whether the explanation shows. */
    struct Layout
    {
        bool explanationShown = true;
        juce::Rectangle<int> explanationLabel, list, saveDefaultButton, recallDefaultButton, clearButton, closeButton;
    };

    /** Layout; every framework look and feel inherits the default: the explanation on top, the
        list, and the buttons below it in two columns, or in one row where they fit. A panel too
        low to show three rows of the list under the explanation leaves the explanation out. */
    class MirvakLookAndFeelMethods
    {
    public:
        virtual ~MirvakLookAndFeelMethods() = default;
        virtual Layout layoutFreezer (PresetsFreezerComponent&);
    };

    static constexpr int pollIntervalMs = 100;

    explicit PresetsFreezerComponent (PluginProcessor& processor);
    ~PresetsFreezerComponent() override;

    /** The parameter identifiers and display names, one per row, in row order. */
    const juce::StringArray& getIds() const noexcept { return ids; }
    const juce::StringArray& getNames() const noexcept { return names; }

    ButtonsListBox& getList() noexcept { return list; }
    juce::TextButton& getSaveDefaultButton() noexcept { return saveDefaultButton; }
    juce::TextButton& getRecallDefaultButton() noexcept { return recallDefaultButton; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }

    /** Brings the rows in line with flags changed off the message thread (the poll does it too). */
    void updateRowsIfNeeded();

    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void buttonClicked (juce::Button*) override;

    void paramValueChanged (Param*, double, double, int) override {}
    void paramFrozenChanged (Param*, bool frozen) override;

    void buttonsListSelectionChanged (ButtonsListBox*, const juce::StringArray& items,
                                      const juce::Array<bool>& selectedFlags) override;

private:
    void timerCallback() override;
    void componentVisibilityChanged (juce::Component&) override;

    /** Starts polling while the panel and all its parents are visible, stops it otherwise. */
    void updatePolling();
    void watchParents();

    /** Shows the close button only inside a window; true when that changed its visibility. */
    bool updateCloseButton();

    PluginProcessor& processor;
    juce::Label explanationLabel { "explanationLabel" };
    juce::TextButton saveDefaultButton { "saveFrozenAsDefault" };
    juce::TextButton recallDefaultButton { "recallFrozenDefault" };
    juce::TextButton clearButton { "clearFrozen" };
    juce::TextButton closeButton { "cancelFrozen" };
    ButtonsListBox list;
    juce::StringArray names, ids;
    juce::Array<Param*> params;   // the rows' parameters (they outlive every editor)
    juce::Array<bool> shownFlags; // the frozen flags the rows last showed, one per row
    juce::Array<juce::Component::SafePointer<juce::Component>> watchedParents;
    std::atomic<bool> rowsNeedUpdate { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsFreezerComponent)
};

} // namespace mirvak
