#pragma once

#include "ChangeSource.h"
#include "../base/ListenerArray.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <map>
#include <optional>

namespace mirvak
{

class ParamSet;

/** A value that the user, the host, MIDI or a preset can change, in its own unit.

    A parameter owns its current value, its range and display data and its listeners. Every change
    goes through setValue(), which clamps into the range, ignores requests within a quarter step of
    the current value (except a switch's flip and a restore), records an undoable action for the sources that are recorded, and tells every
    listener (last-added first) which source made the change. The host's 0..1 view and the preset
    view (plain values) are both derived from this object. Subclasses only supply the normalised
    conversions and the numeric text.
*/
class Param
{
public:
    enum class Kind : int
    {
        Float = 0,
        Int = 1,
        Bool = 2
    };

    /** Receives every value change of the parameters it listens to, on the thread that made it. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void paramValueChanged (Param* param, double value, double normalisedValue, int source) = 0;
        virtual void paramVisibilityChanged (Param*, bool /*visible*/) {}
        virtual void paramFrozenChanged (Param*, bool /*frozen*/) {}
    };

    /** The undoable record of one recorded change; changes of one parameter within one
        transaction coalesce into a single step.
    */
    class ModifyParamAction : public juce::UndoableAction
    {
    public:
        ModifyParamAction (Param& p, double newValueToUse, double oldValueToUse)
            : param (p), newValue (newValueToUse), oldValue (oldValueToUse)
        {
        }

        bool perform() override;
        bool undo() override;
        int getSizeInUnits() override { return 10; }
        juce::UndoableAction* createCoalescedAction (juce::UndoableAction* nextAction) override;

        Param& getParam() const noexcept { return param; }

    private:
        Param& param;
        double newValue, oldValue;
    };

    virtual ~Param() = default;

    /** Requests a change; see the class comment. */
    void setValue (double newValue, int source, juce::UndoManager* undoManager);

    double getValue() const noexcept { return value.load (std::memory_order_relaxed); }
    double getNormalisedValue() const { return convertToNormalised (getValue()); }

    /** Applies a 7-bit controller value (0..127) over the whole range. */
    virtual void setValueFromMidi (int controllerValue, int source);

    virtual double convertToNormalised (double plainValue) const = 0;
    virtual double convertFromNormalised (double normalisedValue) const = 0;

    /** The text shown for a value: its label when one is stored for the nearest integer,
        otherwise the numeric text cut to maximumLength (when above 0). */
    juce::String getText (float plainValue, int maximumLength) const;
    virtual juce::String valueToText (float plainValue, int maximumLength) const = 0;

    void setValueLabel (int plainValue, const juce::String& label);
    juce::String getValueLabel (int plainValue) const;
    bool hasValueLabels() const noexcept { return ! valueLabels.empty(); }

    /** The value whose label is the given text ("hipass", "1/4"), or nullopt when no label in the
        parameter's range matches. An empty text matches nothing. */
    std::optional<int> findValueForLabel (const juce::String& text, bool ignoreCase) const;

    /** Adds the listener unless present, then delivers the current value with source Restore. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setFrozen (bool shouldBeFrozen);
    bool isFrozen() const noexcept { return frozen.load (std::memory_order_relaxed); }
    bool canBeFrozen() const noexcept { return freezable; }
    void setCanBeFrozen (bool shouldBeFreezable) noexcept { freezable = shouldBeFreezable; }

    void setMeta (bool shouldBeMeta) noexcept { meta = shouldBeMeta; }
    bool isMeta() const noexcept { return meta; }
    bool isAutomatable() const noexcept { return automatable; }
    bool isStoredInState() const noexcept { return storedInState; }
    bool isMidiLearnable() const noexcept { return midiLearnable; }

    const juce::String& getId() const noexcept { return id; }
    const juce::String& getName() const noexcept { return name; }
    const juce::String& getUnits() const noexcept { return units; }
    double getMin() const noexcept { return minValue; }
    double getMax() const noexcept { return maxValue; }
    double getStep() const noexcept { return step; }
    double getRange() const noexcept { return range; }
    double getDefault() const noexcept { return defaultValue.load (std::memory_order_relaxed); }
    double getSkew() const noexcept { return skew; }
    Kind getKind() const noexcept { return kind; }

    /** Replaces the default value; used once, at initialisation, by ParamSet::setDefaultValuesFrom. */
    void setDefault (double newDefault) noexcept { defaultValue.store (newDefault, std::memory_order_relaxed); }

    /** Number of host steps: 2 for a switch, otherwise floor (range / step) + 1. */
    int getNumSteps() const;

    /** Rounds to the nearest integer, ties to even, as every integer display and lookup does. */
    static int roundToEvenInt (double v) noexcept;

protected:
    Param (Kind kindToUse, const juce::String& idToUse, const juce::String& nameToUse, ParamSet* set, double defaultValueToUse,
           double minToUse, double maxToUse, double stepToUse, const juce::String& unitsToUse, bool isAutomatable);

    /** Adds the finished parameter to its set; called last by each concrete constructor. */
    void addToSet (ParamSet* set);

    double skew = 1.0;

private:
    friend class ParamSet;

    void storeAndNotify (double clampedValue, int source);

    int indexInSet = -1; // position in the owning ParamSet, kept by it

    std::atomic<double> value;
    ListenerArray<Listener> listeners;
    const bool automatable;
    bool storedInState = true;
    bool midiLearnable = true;
    bool meta = false;
    bool freezable = true;
    std::atomic<bool> frozen { false };
    const juce::String id, name, units;
    const double minValue, maxValue, step, range;
    std::atomic<double> defaultValue;
    const Kind kind;
    std::map<int, juce::String> valueLabels;

    JUCE_DECLARE_NON_COPYABLE (Param)
};

} // namespace mirvak
