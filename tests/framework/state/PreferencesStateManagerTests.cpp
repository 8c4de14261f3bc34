#include "framework/state/PreferencesStateManager.h"

#include <gtest/gtest.h>

using namespace mirvak;

TEST (PreferencesStateManager, LoadingMergesAndSavingKeepsOrder)
{
    PreferencesStateManager prefs;
    prefs.setValue ("zoom", "2");
    prefs.loadState (*juce::parseXML (R"(<INSTANCEPREFS theme="dark" ZOOM="3"/>)"));

    EXPECT_EQ (prefs.getValue ("zoom"), "3"); // keys ignore case
    EXPECT_EQ (prefs.getValue ("theme"), "dark");

    juce::XmlElement root ("Grolt");
    prefs.saveInto (root);
    auto* e = root.getChildByName ("INSTANCEPREFS");
    ASSERT_EQ (e->getNumAttributes(), 2);
    EXPECT_EQ (e->getAttributeName (0), "zoom");
    EXPECT_EQ (e->getAttributeName (1), "theme");
}

TEST (PreferencesStateManager, KeepsTheKnownKeysAndAFewUnknownOnes)
{
    PreferencesStateManager prefs ({ "zoom" });
    prefs.setValue ("mine", "set here"); // the instance's own keys are kept, known or not

    // A state padded with forty thousand keys once took seconds to restore and to save again.
    juce::MemoryOutputStream text;
    text << "<INSTANCEPREFS";

    for (int i = 0; i < 40000; ++i)
        text << " k" << i << "=\"v\"";

    text << " zoom=\"2\"/>";
    auto xml = juce::parseXML (text.toString());
    ASSERT_NE (xml, nullptr);
    prefs.loadState (*xml);

    EXPECT_EQ (prefs.getValue ("zoom"), "2");
    EXPECT_EQ (prefs.getValue ("mine"), "set here");
    EXPECT_EQ (prefs.getValue ("k62"), "v");
    EXPECT_EQ (prefs.getValue ("k63"), "");      // "mine" holds one of the unknown places
    EXPECT_EQ (prefs.getAll().size(), 1 + PreferencesStateManager::maxUnknownKeys);

    // A second state adds no more unknown keys, but those held take its values.
    prefs.loadState (*juce::parseXML (R"(<INSTANCEPREFS k0="w" other="x"/>)"));
    EXPECT_EQ (prefs.getValue ("k0"), "w");
    EXPECT_EQ (prefs.getValue ("other"), "");

    juce::XmlElement root ("Grolt");
    prefs.saveInto (root);
    EXPECT_EQ (root.getChildByName ("INSTANCEPREFS")->getNumAttributes(), 1 + PreferencesStateManager::maxUnknownKeys);
}
