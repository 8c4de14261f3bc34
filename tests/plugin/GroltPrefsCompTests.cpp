// The About window's Preferences and Tips tabs: the language choice with its notice, the update
// check switch, the tips text, and the footer button that opens them.

#include "framework/gui/bars/PluginFooterComponent.h"
#include "framework/gui/windows/NonModalTopWindow.h"
#include "framework/gui/editor/PluginWindows.h"
#include "framework/gui/windows/TipsComponent.h"
#include "plugin/GroltProcessor.h"
#include "plugin/editor/GroltEditor.h"
#include "plugin/editor/GroltPrefsComp.h"
#include "support/IsolatedFolders.h"
#include "support/JuceAssertionCatcher.h"
#include "support/MessagePump.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

namespace
{
    // Runs the panel inside a real processor and editor, with the settings kept in temporary
    // folders. A test that calls close() and then open() plays a user who shuts the plugin window
    // and opens it again: the processor and its settings live on, while the editor and its panels
    // are built anew.
    struct PrefsFixture : ::testing::Test
    {
        PrefsFixture()
        {
            // Both values go in before initialise(), so the processor starts with them. The switch
            // test relies on the "1", as it expects the toggle to begin switched on.
            processor.getSettings().setValue ("checkVersionOnStartup", "1");
            processor.getSettings().setValue ("lastVersionCheck", juce::String (juce::Time::currentTimeMillis()));
            processor.initialise();
            open();
        }

        ~PrefsFixture() override { close(); }

        void open()
        {
            // createEditorIfNeeded() hands back the active editor if there is one, and reset()
            // would then delete the very object it was given. So a second open() needs a close()
            // before it.
            editor.reset (dynamic_cast<GroltEditor*> (processor.createEditorIfNeeded()));
            // A plain pointer into the editor, valid until close(). Each open() sets it again.
            prefs = &editor->getPrefsPanel();
            prefs->setSize (350, 220);
        }

        void close()
        {
            // JUCE asserts in the editor's destructor if the processor still holds it as the
            // active one, so the processor is told first.
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            messagepump::drain();
        }

        juce::String stored (const char* key) { return processor.getSettings().getValue (key); }

        // The order matters: the locale and the folders are in place before the processor is
        // built, and they outlast it when the members are destroyed in reverse.
        ScopedLanguage locale { "en_US.UTF-8" };
        IsolatedFolders folders;
        JuceAssertionCatcher assertions;
        GroltProcessor processor;
        std::unique_ptr<GroltEditor> editor;
        GroltPrefsComp* prefs = nullptr;
    };
} // namespace

TEST_F (PrefsFixture, ChoosingALanguageStoresItAndSaysSoInThatLanguage)
{
    struct Case
    {
        int id;
        const char *code, *notice;
    };

    // Starts away from English and ends on it twice. A ComboBox sends no change for the id it
    // already shows, so the last row checks that the setting and the notice stay as they were.
    const Case cases[] = {
        { 3, "fr", "La langue sera mise \xc3\xa0 jour \xc3\xa0 la prochaine ouverture de Grolt" },
        { 4, "pt", "O idioma ser\xc3\xa1 alterado quando Grolt for reciniciado" },
        { 2, "es", "El idioma cambiar\xc3\xa1 cuando se reiniciar\xc3\xa1 Grolt" },
        { 1, "en", "The language will change when Grolt will be restarted" },
        { 1, "en", "The language will change when Grolt will be restarted" }, // the current one again
    };

    EXPECT_FALSE (prefs->getRestartLabel().isVisible());

    for (const auto& c : cases)
    {
        // The synchronous notification runs the listeners before the call returns, so the checks
        // need no message pump.
        prefs->getLanguageBox().setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (stored ("language"), c.code);
        EXPECT_EQ (processor.getLocalisedStringsManager().getLanguage(), c.code);
        EXPECT_TRUE (prefs->getRestartLabel().isVisible());
        EXPECT_EQ (prefs->getRestartLabel().getText(), juce::String (juce::CharPointer_UTF8 (c.notice)));
    }
}

TEST_F (PrefsFixture, ANewLanguageShowsInWindowsOpenedAfterTheChange)
{
    // auto makes a copy here, which is still there to compare with after close() has deleted the
    // editor.
    const auto englishTips = editor->getTipsPanel().getTips();
    prefs->getLanguageBox().setSelectedId (3, juce::sendNotificationSync); // Français

    // The open editor keeps its texts.
    EXPECT_EQ (editor->getWindows().getAboutTabs()->getTabNames()[0], "About");
    EXPECT_EQ (editor->getTipsPanel().getTips(), englishTips);

    close();
    open();

    const auto tabs = editor->getWindows().getAboutTabs()->getTabNames();
    EXPECT_EQ (tabs[0], "A propos");
    // TRANS gives back its own argument when there is no translation, so the next check is needed
    // to prove that the tab really changed.
    EXPECT_EQ (tabs[1], TRANS ("Preferences"));
    EXPECT_NE (tabs[1], "Preferences");
    EXPECT_NE (editor->getTipsPanel().getTips()[0], englishTips[0]);
    EXPECT_EQ (prefs->getLanguageBox().getSelectedId(), 3);
}

TEST_F (PrefsFixture, OpensWithTheCurrentLanguageSelected)
{
    EXPECT_EQ (prefs->getLanguageBox().getSelectedId(), 1);
    EXPECT_EQ (prefs->getLanguageBox().getNumItems(), 4);

    // Set behind the open panel's back: the editor opened next has to take its selection from the
    // manager.
    processor.getLocalisedStringsManager().setLanguage ("es");
    close();
    open();
    EXPECT_EQ (prefs->getLanguageBox().getText(), juce::String (juce::CharPointer_UTF8 ("Espa\xc3\xb1ol")));
}

TEST_F (PrefsFixture, TheQualityRowsSetTheInstancesModesAndShowThemWhenReopened)
{
    EXPECT_EQ (prefs->getQualityBox().getText(), "Standard");
    EXPECT_EQ (prefs->getRenderQualityBox().getText(), "As live");

    // The ids are positions in each list, not factors: 4x is id 3 in the first box, and 8x is id 5
    // in the second.
    prefs->getQualityBox().setSelectedId (3, juce::sendNotificationSync);       // 4x
    prefs->getRenderQualityBox().setSelectedId (5, juce::sendNotificationSync); // 8x
    EXPECT_EQ (processor.getQuality(), GroltProcessor::x4);
    EXPECT_EQ (processor.getRenderQuality(), GroltProcessor::x8);

    // In the instance's preferences, not the settings file that every instance shares.
    EXPECT_EQ (processor.getPreferencesManager().getValue (GroltProcessor::qualityKey), "4x");
    EXPECT_TRUE (stored (GroltProcessor::qualityKey).isEmpty());

    close();
    open();
    EXPECT_EQ (prefs->getQualityBox().getText(), "4x");
    EXPECT_EQ (prefs->getRenderQualityBox().getText(), "8x");
}

TEST_F (PrefsFixture, TheUpdateSwitchWritesTheSettingAtOnce)
{
    auto& toggle = prefs->getCheckVersionToggle();
    EXPECT_TRUE (toggle.getButtonText().startsWith (" "));
    EXPECT_EQ (toggle.getButtonText().substring (1), TRANS ("Automatically check for new versions"));
    EXPECT_TRUE (toggle.getToggleState());

    toggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (stored ("checkVersionOnStartup"), "0");

    close();
    open();
    EXPECT_FALSE (editor->getCheckVersionOnStartup());
    EXPECT_FALSE (prefs->getCheckVersionToggle().getToggleState());

    prefs->getCheckVersionToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (stored ("checkVersionOnStartup"), "1");
}

TEST_F (PrefsFixture, TheTipsAreOneBulletedParagraphEach)
{
    const auto& tips = editor->getTipsPanel();
    // Fatal on failure, because the lines below index up to [5].
    ASSERT_EQ (tips.getTips().size(), 6);
    EXPECT_TRUE (tips.getTips()[0].startsWith ("The interface is fully resizable"));
    EXPECT_TRUE (tips.getTips()[5].startsWith ("In the presets browser"));

    juce::String expected;

    // The bytes e2 80 a2 are the bullet in UTF-8. The last tip ends with a blank line too.
    for (auto& tip : tips.getTips())
        expected << juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa2  ")) << tip << "\n\n";

    EXPECT_EQ (editor->getTipsPanel().getDisplay().getText(), expected);

    mirvak::TipsComponent more;
    // An empty tip is dropped: the six built-in ones and "Seventh" make 7, not 8.
    more.addTip ({});
    more.addTip ("Seventh");
    EXPECT_EQ (more.getTips().size(), 7);
    EXPECT_TRUE (
        more.getDisplay().getText().endsWith (juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa2  Seventh\n\n"))));
}

TEST_F (PrefsFixture, TheFooterButtonOpensThePreferencesTab)
{
    // triggerClick() posts the click as a message, so nothing has opened yet when it returns and
    // the test has to pump messages.
    editor->getFooter().getPreferencesButton().triggerClick();
    messagepump::until ([&] { return editor->getWindows().getAboutWindow()->isVisible(); });

    EXPECT_TRUE (editor->getWindows().getAboutWindow()->isVisible());
    EXPECT_EQ (editor->getWindows().getAboutTabs()->getCurrentContentComponent(), (juce::Component*) prefs);
}
