// The Standalone application: JUCE's standalone window around the plugin, as JUCE's own
// application class makes it (settings in ~/.config/<name>.settings), with one difference on
// Linux. JUCE opens the first audio system that has devices, which is ALSA; with a JACK server
// running (JACK itself, or PipeWire's), ALSA's JACK plugin then makes the application two clients
// of that server, with their own latency and no transport. So on the first start, with no audio
// device chosen yet, the application takes JACK when a server answers. A choice the user made
// in the audio settings is kept as it is.

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
    /** The audio set-up to start with: JACK's default ports when a JACK server is running, else
        nothing (JUCE's own choice). Asking never starts a server. */
    std::unique_ptr<juce::XmlElement> jackSetupIfRunning()
    {
       #if JUCE_JACK
        std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());

        if (jack == nullptr)
            return {};

        jack->scanForDevices();
        const auto outputs = jack->getDeviceNames (false), inputs = jack->getDeviceNames (true);

        if (outputs.isEmpty())
            return {};

        auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
        setup->setAttribute ("deviceType", jack->getTypeName());
        setup->setAttribute ("audioOutputDeviceName", outputs[juce::jmax (0, jack->getDefaultDeviceIndex (false))]);

        if (! inputs.isEmpty())
            setup->setAttribute ("audioInputDeviceName", inputs[juce::jmax (0, jack->getDefaultDeviceIndex (true))]);

        return setup;
       #else
        return {};
       #endif
    }

    class StandaloneApp : public juce::JUCEApplication
    {
    public:
        StandaloneApp()
        {
            juce::PropertiesFile::Options options;
            options.applicationName = getApplicationName();
            options.filenameSuffix = ".settings";
            options.osxLibrarySubFolder = "Application Support";
           #if JUCE_LINUX || JUCE_BSD
            options.folderName = "~/.config";
           #endif
            appProperties.setStorageParameters (options);
        }

        const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
        const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override { return true; }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            auto* settings = appProperties.getUserSettings();

            // The window reads the audio set-up from the settings when it opens the device.
            if (settings != nullptr && ! settings->containsKey ("audioSetup"))
                if (auto jack = jackSetupIfRunning())
                    settings->setValue ("audioSetup", jack.get());

            mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
                getApplicationName(),
                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                settings, false);
            mainWindow->setVisible (true);
        }

        void shutdown() override
        {
            mainWindow = nullptr;
            appProperties.saveIfNeeded();
        }

        void systemRequestedQuit() override
        {
            if (mainWindow != nullptr)
                mainWindow->pluginHolder->savePluginState();

            if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            {
                juce::Timer::callAfterDelay (100, []
                {
                    if (auto* app = juce::JUCEApplicationBase::getInstance())
                        app->systemRequestedQuit();
                });
            }
            else
            {
                quit();
            }
        }

    private:
        juce::ApplicationProperties appProperties;
        std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new StandaloneApp(); }
