#include "Param.h"
#include "ParamSet.h"

#include <cmath>

namespace mirvak
{

Param::Param (Kind kindToUse, const juce::String& idToUse, const juce::String& nameToUse, ParamSet*, double defaultValueToUse,
              double minToUse, double maxToUse, double stepToUse, const juce::String& unitsToUse, bool isAutomatable)
    : value (defaultValueToUse),
      automatable (isAutomatable),
      id (idToUse),
      name (nameToUse),
      units (unitsToUse),
      minValue (minToUse),
      maxValue (maxToUse),
      step (stepToUse),
      range (maxToUse - minToUse),
      defaultValue (defaultValueToUse),
      kind (kindToUse)
{
}

void Param::addToSet (ParamSet* set)
{
    if (set != nullptr)
        set->addParam (this);
}

int Param::roundToEvenInt (double v) noexcept
{
    // So 2.5 gives 2 and 3.5 gives 4.
    return (int) std::nearbyint (v); // the default rounding mode rounds halves to even
}

void Param::setValue (double newValue, int source, juce::UndoManager* undoManager)
{
    const double lo = std::min (minValue, maxValue);
    const double hi = std::max (minValue, maxValue);
    double clamped = newValue;

    // clang-format off
    if (clamped < lo)      clamped = lo;
    else if (clamped > hi) clamped = hi;
    else if (std::isnan (clamped)) clamped = lo; // a NaN from outside must never become the value
    // clang-format on

    const double previous = getValue();

    // A request within a quarter step is jitter (a host's rounding, a knob's noise) and changes
    // nothing, unless it flips a switch (a switch keeps the host's 0..1 value, and 0.45 -> 0.55
    // turns it on) or restores a stored value, which must come back exactly as it was saved.
    const bool flipsSwitch = kind == Kind::Bool && roundToEvenInt (clamped) != roundToEvenInt (previous);

    if (clamped == previous
        || (std::abs (clamped - previous) <= step * 0.25 && ! flipsSwitch && source != ChangeSource::Restore))
        return;

    if (! ChangeSource::isRecorded (source) || undoManager == nullptr)
    {
        storeAndNotify (clamped, source);
        return;
    }

    // Listeners hear the change once, with the caller's source; performing the action afterwards
    // sets the same value again with UndoRedo, which the quarter-step rule discards.
    setValue (newValue, source, nullptr);
    undoManager->perform (new ModifyParamAction (*this, newValue, previous));
}

void Param::storeAndNotify (double clampedValue, int source)
{
    // Stored before the listeners run, so getValue() inside a callback already returns the new
    // value.
    value.store (clampedValue, std::memory_order_relaxed);
    const double normalised = convertToNormalised (clampedValue);

    listeners.call ([&] (Listener* l) { l->paramValueChanged (this, clampedValue, normalised, source); });
}

void Param::setValueFromMidi (int controllerValue, int source)
{
    // MIDI input passed on as a gesture reaches only meta parameters; other sources, such as the
    // mapper's Midi, always pass.
    if (source == ChangeSource::Gesture && ! meta)
        return;

    // 0 maps to normalised 0.0, 127 to 1.0 and 64 to about 0.504. No undo manager is given, so
    // nothing is recorded.
    setValue (convertFromNormalised (controllerValue / 127.0), source, nullptr);
}

juce::String Param::getText (float plainValue, int maximumLength) const
{
    // The label of the nearest whole number wins over the numeric text: 1.4 shows the label of 1
    // if there is one. An empty label counts as none.
    const auto label = getValueLabel (roundToEvenInt (plainValue));

    if (label.isNotEmpty())
        return label;

    return valueToText (plainValue, maximumLength);
}

void Param::setValueLabel (int plainValue, const juce::String& label)
{
    valueLabels[plainValue] = label;
}

juce::String Param::getValueLabel (int plainValue) const
{
    auto it = valueLabels.find (plainValue);
    return it != valueLabels.end() ? it->second : juce::String();
}

std::optional<int> Param::findValueForLabel (const juce::String& text, bool ignoreCase) const
{
    if (text.isEmpty())
        return std::nullopt;

    // Labels on values outside the range are skipped, so a result can be set without being
    // clamped.
    const double lo = std::min (minValue, maxValue), hi = std::max (minValue, maxValue);

    for (const auto& [labelledValue, label] : valueLabels)
        if (labelledValue >= lo && labelledValue <= hi && (ignoreCase ? label.equalsIgnoreCase (text) : label == text))
            return labelledValue;

    return std::nullopt;
}

void Param::addListener (Listener* listener)
{
    jassert (listener != nullptr);

    if (listener == nullptr)
        return;

    // Added before the direct call below, so that a change made in between is not missed. That
    // call is made even if the listener was already in the list.
    listeners.add (listener);
    const double v = getValue();
    listener->paramValueChanged (this, v, convertToNormalised (v), ChangeSource::Restore);
}

void Param::removeListener (Listener* listener)
{
    // This may wait for callbacks running on other threads, so the caller must not hold a lock
    // that such a callback needs.
    listeners.remove (listener);
}

void Param::setFrozen (bool shouldBeFrozen)
{
    if (! freezable || isFrozen() == shouldBeFrozen)
        return;

    frozen.store (shouldBeFrozen, std::memory_order_relaxed);
    listeners.call ([&] (Listener* l) { l->paramFrozenChanged (this, shouldBeFrozen); });
}

int Param::getNumSteps() const
{
    if (kind == Kind::Bool)
        return 2;

    // A step of zero means a continuous parameter, reported as the largest int. Otherwise both
    // ends count: 0 to 1 in steps of 0.25 gives 4 + 1 = 5.
    if (step <= 0.0)
        return 0x7fffffff;

    // A small tolerance keeps 100 / 0.1 from landing just below 1000.
    return (int) std::floor (range / step + 1.0e-9) + 1;
}

//==============================================================================
bool Param::ModifyParamAction::perform()
{
    param.setValue (newValue, ChangeSource::UndoRedo, nullptr);
    return true;
}

bool Param::ModifyParamAction::undo()
{
    param.setValue (oldValue, ChangeSource::UndoRedo, nullptr);
    return true;
}

juce::UndoableAction* Param::ModifyParamAction::createCoalescedAction (juce::UndoableAction* nextAction)
{
    // Successive changes of the same parameter merge into one action with the first old value and
    // the last new one: 0.2 to 0.3, then 0.3 to 0.5, undoes straight back to 0.2. Returning
    // nullptr keeps the actions separate.
    if (auto* next = dynamic_cast<ModifyParamAction*> (nextAction))
        if (&next->param == &param)
            return new ModifyParamAction (param, next->newValue, oldValue);

    return nullptr;
}

} // namespace mirvak
