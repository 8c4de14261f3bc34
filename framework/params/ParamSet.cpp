/*
 * Keeps parameters in creation order and turns their values into XML attributes and back. addParam
 * fills ids and params in step, so one index serves both, and getParamById is a search of ids
 * followed by getParam. Loading goes through Param::setValue, and a value that really changes
 * comes back through paramValueChanged as a state change.
 */
#include "ParamSet.h"
#include "../base/NumberText.h"

#include <charconv>

namespace mirvak
{

ParamSet::ParamSet (const juce::String& rootTagName) : PresetStateManager (rootTagName, {})
{
}

ParamSet::~ParamSet()
{
    for (auto& p : params)
        p->removeListener (this);

    // Destroys in reverse creation order, which clearing the vector would not promise.
    while (! params.empty())
        params.pop_back();
}

void ParamSet::addParam (Param* param)
{
    jassert (param != nullptr && indexOf (param) < 0);
    // Taken before the append, so the first parameter gets 0 and the index equals its position in
    // params, as indexOf requires.
    param->indexInSet = size();
    ids.add (param->getId());
    params.emplace_back (param);
    // addListener calls straight back with the current value, so adding a parameter also sends a
    // state change.
    param->addListener (this);
}

Param* ParamSet::getParam (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, size()) ? params[(size_t) index].get() : nullptr;
}

Param* ParamSet::getParamById (const juce::String& id) const noexcept
{
    const int index = ids.indexOf (id, false);
    return getParam (index);
}

int ParamSet::indexOf (const Param* param) const noexcept
{
    // Each parameter knows its place, so the audio thread's lookups do not search.
    return param != nullptr && getParam (param->indexInSet) == param ? param->indexInSet : -1;
}

juce::String ParamSet::formatValue (double value)
{
    // to_chars ignores the C locale, so a host running with a decimal comma cannot corrupt presets.
    char text[400];
    // The largest double has 309 digits before the point; with sign, point and 20 decimals that is
    // 331 characters.
    auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed, 20);

    if (result.ec != std::errc())
        return "0";

    return juce::String (text, (size_t) (result.ptr - text));
}

double ParamSet::parseValue (const juce::String& text)
{
    return NumberText::leadingDouble (text);
}

void ParamSet::saveState (juce::XmlElement& element)
{
    for (auto& p : params)
        if (p->isStoredInState())
            element.setAttribute (p->getId(), formatValue (p->getValue()));
}

void ParamSet::loadState (const juce::XmlElement& element)
{
    constexpr double missingMetaValue = -999.0; // clamps to the parameter's minimum

    for (int pass = 0; pass < 2; ++pass)
    {
        const bool metaPass = pass == 0;

        for (auto& p : params)
        {
            if (p->isMeta() != metaPass || ! p->isStoredInState() || p->isFrozen())
                continue;

            double v = metaPass ? missingMetaValue : p->getDefault();

            // Narrowed to float as in setDefaultValuesFrom, so one text gives the same number for
            // both.
            if (element.hasAttribute (p->getId()))
                v = (double) (float) parseValue (element.getStringAttribute (p->getId()));

            // Restore lets differences below a quarter step through; an equal value notifies
            // nobody.
            p->setValue (v, ChangeSource::Restore, nullptr);
        }
    }
}

void ParamSet::setDefaultValuesFrom (const juce::XmlElement& element)
{
    for (auto& p : params)
    {
        if (! p->isStoredInState())
            continue;

        double v = p->getDefault();

        if (element.hasAttribute (p->getId()))
            v = parseValue (element.getStringAttribute (p->getId()));

        p->setDefault ((double) (float) v);
    }
}

void ParamSet::setFrozenStates (const juce::StringPairArray& states)
{
    const auto& keys = states.getAllKeys();
    const auto& values = states.getAllValues();

    // Ids not in the set are skipped.
    for (int i = 0; i < keys.size(); ++i)
        if (auto* p = getParamById (keys[i]))
            p->setFrozen (values[i] == "1");
}

void ParamSet::paramValueChanged (Param*, double, double, int)
{
    sendStateChanged();
}

} // namespace mirvak
