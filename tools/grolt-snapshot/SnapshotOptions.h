#pragma once

#include "RenderOptions.h"

/** What grolt-snapshot was asked to draw: the processor set up as grolt-render sets it up
    (--preset, --state, --set), the editor's size and scale, a framework window to show open in
    it, and the PNG to write. */
struct SnapshotOptions
{
    RenderOptions settings; // only the preset, state and --set parts are used
    juce::String outputPath;
    int width = 0, height = 0; // 0: the editor's own size
    float scale = 1.0f;
    bool force = false;
    bool help = false, version = false;
    juce::String show;     // a framework window to draw open inside the editor (one of getSnapshotWindowNames())
    juce::String language; // "en", "fr", "es" or "pt"; empty: the system's, as the plugin chooses it
};

/** The names --show takes: the windows, the About window's tabs, the release notes, the menus. */
juce::StringArray getSnapshotWindowNames();

/** Parses the arguments (without the program name). */
CliResult parseSnapshotOptions (const juce::StringArray& args, SnapshotOptions& options);

/** The usage text printed by --help. */
juce::String getSnapshotUsage();
