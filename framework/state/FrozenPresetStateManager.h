#pragma once

#include "../params/ParamSet.h"

namespace mirvak
{

/** Saves and restores the frozen flags of every parameter as the "FROZENPARAMS" element of the
    host state. A frozen parameter keeps its value when a preset or state loads. It holds no data
    of its own: the flags live in the parameters.
*/
class FrozenPresetStateManager : public PresetStateManager
{
public:
    explicit FrozenPresetStateManager (ParamSet& paramsToUse)
        : PresetStateManager ("frozenParams", {}), params (paramsToUse)
    {
    }

    /** One attribute per parameter, in index order: "1" frozen, "0" not. */
    void saveState (juce::XmlElement& element) override;

    /** Takes each parameter's flag from its attribute when present (true for 1, t, T, y, Y). */
    void loadState (const juce::XmlElement& element) override;

    /** Unfreezes every parameter, in index order. */
    void clearFrozen();

private:
    ParamSet& params;
};

} // namespace mirvak
