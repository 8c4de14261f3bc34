#pragma once

#include "Param.h"
#include "PresetStateManager.h"

#include <memory>
#include <vector>

namespace mirvak
{

/** Owns every parameter of a plugin and saves their values as the attributes of one element.

    The creation order is the host's parameter index and the attribute order. Loading restores meta
    parameters first, then all others, skipping frozen ones, so a switch that adjusts other
    parameters has settled before their stored values are applied. Every value change of any
    parameter is passed on to the set's own listeners as a state change.
*/
class ParamSet : public PresetStateManager,
                 public Param::Listener
{
public:
    explicit ParamSet (const juce::String& tagName);
    ~ParamSet() override;

    /** Takes ownership of the parameter and listens to it; called by every parameter constructor. */
    void addParam (Param* param);

    int size() const noexcept { return (int) params.size(); }
    Param* getParam (int index) const noexcept;
    Param* getParamById (const juce::String& id) const noexcept;
    int indexOf (const Param* param) const noexcept;
    const juce::StringArray& getIds() const noexcept { return ids; }

    void saveState (juce::XmlElement& element) override;
    void loadState (const juce::XmlElement& element) override;

    /** Makes the stored values of the element the parameters' defaults, without changing values. */
    void setDefaultValuesFrom (const juce::XmlElement& element);

    /** Freezes each parameter whose value in states is exactly "1", unfreezes the others named. */
    void setFrozenStates (const juce::StringPairArray& states);

    /** The attribute text a value is saved as: fixed point with 20 decimals. */
    static juce::String formatValue (double value);

    /** Parses an attribute as loadState does: the leading number of the text, 0 when none. */
    static double parseValue (const juce::String& text);

    void paramValueChanged (Param* param, double value, double normalisedValue, int source) override;

private:
    juce::StringArray ids;
    std::vector<std::unique_ptr<Param>> params;
};

} // namespace mirvak
