/*
 * Checks how frozen flags travel to and from XML. One ParamSet, holding a parameter that refuses
 * freezing and two ordinary ones, is saved into an element, and then hand-written FROZENPARAMS
 * elements are loaded over the same set. The set keeps its flags from one load to the next, so
 * each case starts from the state the last one left.
 */
#include "framework/params/ParamFloat.h"
#include "framework/state/FrozenPresetStateManager.h"

#include <gtest/gtest.h>

using namespace mirvak;

namespace
{
    /** A parameter that refuses to be frozen. */
    struct Unfreezable : ParamFloat
    {
        // The base gets no set; the parameter is added by hand once it is already marked as not
        // freezable.
        Unfreezable (ParamSet* set) : ParamFloat ("dry", "Dry", nullptr, 0.0, -48.0, 18.0, 0.1, "dB", true)
        {
            setCanBeFrozen (false);
            set->addParam (this);
        }
    };
}

TEST (FrozenPresetStateManager, WritesEveryParameterAndReadsTheUsualBooleans)
{
    ParamSet set ("PARAMS");
    new Unfreezable (&set);
    auto* drive = new ParamFloat ("drive", "Drive", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
    auto* crush = new ParamFloat ("crush", "Crush", &set, 0.0, 0.0, 100.0, 0.1, "%", true);
    FrozenPresetStateManager frozen (set);
    drive->setFrozen (true);

    juce::XmlElement root ("Grolt");
    frozen.saveInto (root);
    auto* e = root.getChildByName ("FROZENPARAMS");
    ASSERT_NE (e, nullptr);
    ASSERT_EQ (e->getNumAttributes(), 3);
    EXPECT_EQ (e->getAttributeName (0), "dry");
    EXPECT_EQ (e->getStringAttribute ("drive"), "1");
    EXPECT_EQ (e->getStringAttribute ("crush"), "0");

    struct Case
    {
        const char* text;
        bool frozen;
    };
    // A number other than 1 does not count as true, hence "2" giving false.
    const Case cases[] = { { "true", true },   { "yes", true }, { "Y", true }, { "1", true },
                           { "false", false }, { "no", false }, { "", false }, { "2", false } };

    for (const auto& c : cases)
    {
        // The bogus attribute matches no parameter and must do no harm.
        auto xml = juce::parseXML (juce::String ("<FROZENPARAMS dry=\"1\" bogus=\"1\" crush=\"") + c.text + "\"/>");
        frozen.loadState (*xml);
        EXPECT_EQ (crush->isFrozen(), c.frozen) << c.text;
        EXPECT_FALSE (set.getParamById ("dry")->isFrozen()); // cannot be frozen
        EXPECT_TRUE (drive->isFrozen());                     // no attribute: unchanged
    }

    frozen.clearFrozen();
    EXPECT_FALSE (drive->isFrozen());
}
