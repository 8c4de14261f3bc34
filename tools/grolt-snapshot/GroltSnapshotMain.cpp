// grolt-snapshot: draws Grolt's editor, with one of its windows open if asked, into a PNG picture
// without showing a window on screen, for the README and for reviews.

#include "OfflineRenderer.h"
#include "SnapshotOptions.h"

#include "framework/gui/bars/PluginFooterComponent.h"
#include "framework/gui/bars/PluginHeaderComponent.h"
#include "framework/gui/editor/PluginEditor.h"
#include "framework/gui/widgets/PluginWidget.h"
#include "framework/gui/presets/PresetsBanksTreeComponent.h"
#include "framework/gui/presets/SavePresetWindow.h"
#include "framework/gui/windows/NonModalTopWindow.h"
#include "framework/gui/editor/PluginWindows.h"
#include "plugin/GroltProcessor.h"
#include "plugin/editor/GroltEditor.h"
#include "plugin/editor/GroltMainComponent.h"
#include "tools/common/DispatchNextMessage.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
    int fail (const CliResult& r)
    {
        std::fprintf (stderr, "grolt-snapshot: %s\n", r.message.toRawUTF8());
        return r.exitCode;
    }

    /** Lets the editor's timers run once or twice, as they would before a first look. */
    void settle (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (2);
    }

    /** Opens the framework window --show names, as the editor's menus would. */
    mirvak::NonModalTopWindow* showWindow (mirvak::PluginWindows& windows, const juce::String& name)
    {
        // The About window's tabs: About, then the plugin's Preferences and Tips.
        if (name == "about" || name == "prefs" || name == "tips")
        {
            windows.showAboutWindow (name == "about" ? 0 : name == "prefs" ? 1 : 2);
            return windows.getAboutWindow();
        }

        mirvak::NonModalTopWindow* window = nullptr;

        if (name == "browser")
            window = windows.getBrowserWindow();
        else if (name == "save")
            window = windows.getSavePresetWindow();
        else if (name == "freezer")
            window = windows.getFreezerWindow();
        else if (name == "midi-browser")
            window = windows.getMidiBrowserWindow();
        else if (name == "midi-save")
            window = windows.getSaveMidiPresetWindow();

        if (window != nullptr)
            window->setWindowVisible (true);

        return window;
    }

    /** Opens the menu or learn panel --show names, as a click would; false for other names. */
    bool showPopup (mirvak::PluginEditor& editor, mirvak::PluginProcessor& processor, const juce::String& name)
    {
        if ((name.endsWith ("-menu") || name == "period-grid") && juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            return false;

        if (name == "presets-menu")
            editor.getHeader().showPresetsMenu();
        else if (name == "clipboard-menu")
            editor.getHeader().showClipboardMenu();
        else if (name == "midi-menu")
        {
            processor.setMidiEnabled (true); // the menu's button shows only while MIDI is on
            editor.getFooter().showMidiMenu();
        }
        else if (name == "change-log")
        {
            // What a user sees when the daily check finds a newer version.
            editor.getChangeLog().setChangeLogText (
                "Grolt 1.2.0\n\n"
                "- The LFO can follow the host's tempo in dotted and triplet values.\n"
                "- The presets browser remembers its column widths.\n"
                "- Lower CPU use with the filter switched on.\n"
                "- Fixed: the crush depth ignored MIDI learn after a preset change.");
            editor.showChangeLog (true);
        }
        else if (name == "midi-learn")
        {
            // The panel of the drive knob, with a controller assigned so that it shows one.
            mirvak::PluginWidget* drive = nullptr;

            for (auto* widget : editor.getWidgets())
                if (auto* param = widget->getParam(); param != nullptr && param->getId() == "drive")
                    drive = widget;

            if (drive == nullptr)
                return false;

            processor.setMidiEnabled (true);
            processor.getMidiMapper().mapController (74, "drive");
            editor.getFooter().setMidiLearnMode (true);
            drive->openMidiLearnBox();
            return drive->getMidiLearnBox() != nullptr;
        }
        else if (name == "period-grid")
        {
            // The grid a click on the period knob opens; it shows only in sync mode.
            auto* grolt = dynamic_cast<GroltEditor*> (&editor);

            if (grolt == nullptr)
                return false;

            processor.getParamById ("lfoSyncOrFree")->setValue (1.0, mirvak::ChangeSource::Host, nullptr);
            auto& lfo = grolt->getMainPanel().getLfoPanel();
            editor.refreshWidgets();
            lfo.update();
            auto& display = lfo.getPeriodDisplay();
            display.getPopupMenu().show (display, display.getWidth(), display.getHeight()); // as its click does
        }
        else
            return false;

        return true;
    }

    bool isAnyTreeScanning (juce::Component& component)
    {
        if (auto* tree = dynamic_cast<mirvak::PresetsBanksTreeComponent*> (&component);
            tree != nullptr && tree->isStillScanning())
            return true;

        for (auto* child : component.getChildren())
            if (isAnyTreeScanning (*child))
                return true;

        return false;
    }

    /** Lets a window's bank trees finish their scans (on their own threads) and show them, within
        a deadline: a picture of a half-filled tree would mislead. */
    void settleWindow (juce::Component& window)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;

        while (isAnyTreeScanning (window) && juce::Time::getMillisecondCounter() < deadline)
            settle (20);

        settle (150); // the trees take in the scans' results on the message thread
    }

    CliResult writePng (const juce::Image& image, const juce::File& file)
    {
        juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);

        {
            juce::FileOutputStream out (temp.getFile());

            if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
                return CliResult::runtime ("cannot write '" + file.getFullPathName() + "'");
        }

        if (! temp.overwriteTargetFileWithTemporary())
            return CliResult::runtime ("cannot write '" + file.getFullPathName() + "': renaming the finished file failed");

        return CliResult::ok();
    }
}

int main (int argc, char* argv[])
{
    juce::StringArray args;

    if (auto r = argumentsFromCommandLine (argc, argv, args); r.failed())
        return fail (r);

    SnapshotOptions options;

    if (auto r = parseSnapshotOptions (args, options); r.failed())
        return fail (r);

    if (options.help)
    {
        std::printf ("%s", getSnapshotUsage().toRawUTF8());
        return 0;
    }

    if (options.version)
    {
        std::printf ("grolt-snapshot %s\n", JucePlugin_VersionString);
        return 0;
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath);

    if (output.isDirectory())
        return fail (CliResult::runtime ("cannot write '" + options.outputPath + "': it is a folder"));

    if (output.exists() && ! options.force)
        return fail (CliResult::runtime ("'" + options.outputPath + "' exists; use --force to overwrite it"));

    if (! output.getParentDirectory().isDirectory())
        return fail (CliResult::runtime ("cannot write '" + options.outputPath + "': its folder does not exist"));

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Set up exactly as grolt-render does, from the command line only; a picture never asks the
    // network for updates.
    GroltProcessor processor (GroltProcessor::SettingsAccess::none);
    processor.getSettings().setValue ("checkVersionOnStartup", "0");

    if (options.language.isNotEmpty())
        processor.getLocalisedStringsManager().setLanguage (options.language);

    processor.initialise();

    OfflineRenderer renderer (processor, options.settings);

    if (auto r = renderer.applySettings(); r.failed())
        return fail (r);

    // The editor opens at the stored size, kept within its limits and ratio.
    if (options.width > 0)
        processor.setEditorSize (options.width, options.height);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    if (editor == nullptr)
        return fail (CliResult::runtime ("the editor could not be created"));

    settle (150);

    auto* frame = dynamic_cast<mirvak::PluginEditor*> (editor.get());

    if (frame != nullptr)
        frame->refreshWidgets();

    if (frame != nullptr && showPopup (*frame, processor, options.show))
    {
        // A menu is drawn as it opens: it closes itself soon after, since the editor is not on
        // screen. The learn panel stays; its label follows the mapper at the panel's next tick.
        if (options.show == "midi-learn")
            settle (100);
    }
    else if (options.show.isNotEmpty())
    {
        auto* window = frame != nullptr ? showWindow (frame->getWindows(), options.show) : nullptr;

        if (window == nullptr)
        {
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            return fail (CliResult::runtime (options.show.endsWith ("-menu") || options.show == "period-grid"
                                                 ? "the " + options.show + " needs a display to open on (run under xvfb-run)"
                                                 : "the " + options.show + " window could not be opened"));
        }

        settleWindow (*window);
    }

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, options.scale);
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    if (auto r = writePng (image, output); r.failed())
        return fail (r);

    return 0;
}
