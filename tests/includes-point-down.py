#!/usr/bin/env python3
"""Checks that the includes of framework/ and plugin/ point one way, down (framework/README.md).

Reads every #include of framework/** and plugin/** and fails, naming the file, the line and the
include, on any that runs upward:
  - a framework folder including one above it in LAYERS, or one beside it on the same layer;
  - framework code including plugin code;
  - one of Grolt's DSP files (everything in plugin/ but the editor and PLUGIN_PROCESSOR_FILES)
    including the editor, the processor, or framework code above the dsp layer;
  - a Grolt editor file other than GroltEditor itself including GroltEditor.h or the editor frame
    (framework/gui/editor/): panels get what they need handed in;
  - a framework test (tests/framework/**) or a shared test helper (tests/support/**, which
    framework tests include) including plugin code: the framework is tested on its own, through
    the test processor and editor of tests/support.
It also fails when a framework folder holding sources is missing from LAYERS, or when a file the
tables name is gone, since a rule would then quietly stop applying. Before reading the tree it
runs its own table of cases (CASES), so a rule that stopped catching anything fails too.

An include is resolved as the compiler does for quoted names: beside the including file first,
then from the source root (and, for test files, from tests/, the tests' include folder); what
resolves to no file of the tree (JUCE, the system, generated headers) is not looked at.

Usage: includes-point-down.py SOURCE_ROOT
"""

import os
import re
import sys

# The framework's folders, bottom to top; folders on one line share a layer and never include each
# other. A folder includes its own files and those of lower layers, never a higher one. The gui
# folders are gui's own layers (framework/gui/README.md).
LAYERS = [
    ["base"],  # the number and XML readers, the platform folders, the listener array
    ["params"],  # parameters and their set, change sources, state managers' base
    ["dsp", "midi"],  # DSP units and the dry/wet mix; controller mapping and MIDI learn
    ["state"],  # settings file, preset files and banks, frozen and A/B states, MIDI programs
    ["processor"],  # the processor, its host parameters, the format entry points
    ["services"],  # interface language and translations, the update check
    ["gui/core"],  # colour ids, the editor and look-and-feel interfaces, the window watcher
    ["gui/icons"],  # vector icons
    ["gui/tooltips"],  # tooltip line, value bubbles, text box
    ["gui/widgets"],  # parameter widgets, their MIDI-learn panel, buttons and menus
    ["gui/windows"],  # framework dialog windows, About, the change log
    ["gui/presets"],  # presets browser, save window, freezer
    ["gui/bars"],  # header, footer and their menus
    ["gui/lookandfeel"],  # the look and feels, implementing every part's methods
    ["gui/editor"],  # the editor frame and its windows, assembling it all
]

# Grolt's files that are neither DSP nor editor: the processor, its factory and its translations.
# They may include anything of Grolt's (the processor creates the editor).
PLUGIN_PROCESSOR_FILES = {
    "plugin/GroltProcessor.h",
    "plugin/GroltProcessor.cpp",
    "plugin/GroltPluginFactory.cpp",
    "plugin/GroltLocalisedStringsManager.h",
    "plugin/GroltLocalisedStringsManager.cpp",
}

# The highest framework layer Grolt's DSP files may include.
PLUGIN_DSP_CEILING = "dsp"

# The only Grolt editor files that may include the frame or GroltEditor.h.
GROLT_EDITOR_FILES = {"plugin/editor/GroltEditor.h", "plugin/editor/GroltEditor.cpp"}

# The test folders that stand on the framework alone: its tests and the helpers they share.
FRAMEWORK_TEST_FOLDERS = ("tests/framework/", "tests/support/")

# The tests' own include folder, searched after the source root for test files.
TESTS_INCLUDE_ROOT = "tests"

# (including file, included file, a word of the expected reason, or None where it points down).
CASES = [
    ("framework/base/XmlInput.cpp", "framework/params/Param.h", "lies below"),
    ("framework/params/Param.h", "framework/state/GlobalSettings.h", "lies below"),
    ("framework/dsp/DryWetProcessor.h", "framework/midi/ParamsMidiMapper.h", "side by side"),
    ("framework/state/PresetFileManager.cpp", "framework/processor/PluginProcessor.h", "lies below"),
    ("framework/processor/PluginProcessor.cpp", "framework/gui/editor/PluginEditor.h", "lies below"),
    ("framework/gui/widgets/Fader.h", "framework/gui/bars/PluginHeaderComponent.h", "lies below"),
    ("framework/newfolder/Thing.h", "framework/base/XmlInput.h", "not in the layer table"),
    ("framework/gui/Loose.h", "framework/gui/core/EditorContext.h", "no layer"),
    ("framework/params/ParamSet.cpp", "plugin/GroltProcessor.h", "plugin code"),
    ("plugin/Lfo.h", "plugin/GroltProcessor.h", "processor"),
    ("plugin/RateReducer.cpp", "plugin/editor/GroltArtwork.h", "editor"),
    ("plugin/DriveStage.cpp", "framework/processor/PluginProcessor.h", "above dsp"),
    ("plugin/DriveStage.cpp", "framework/gui/widgets/Fader.h", "editor"),
    ("plugin/Lfo.cpp", "framework/state/GlobalSettings.h", "above dsp"),
    ("plugin/editor/FilterComp.cpp", "plugin/editor/GroltEditor.h", "panel"),
    ("plugin/editor/FilterComp.cpp", "framework/gui/editor/PluginEditor.h", "panel"),
    ("framework/state/PresetFileManager.cpp", "framework/base/XmlInput.h", None),
    ("framework/processor/PluginProcessor.cpp", "framework/dsp/SampleGuard.h", None),
    ("framework/services/UpdateChecker.cpp", "framework/processor/PluginProcessor.h", None),
    ("framework/gui/editor/PluginEditor.h", "framework/services/UpdateChecker.h", None),
    ("framework/gui/core/EditorContext.h", "framework/gui/core/MirvakColourIds.h", None),
    ("plugin/DriveStage.h", "framework/dsp/GainSmoother.h", None),
    ("plugin/GroltProcessor.cpp", "plugin/editor/GroltEditor.h", None),
    ("plugin/GroltLocalisedStringsManager.h", "framework/services/LocalisedStringsManager.h", None),
    ("plugin/editor/GroltEditor.cpp", "framework/gui/editor/PluginWindows.h", None),
    ("tests/framework/gui/PluginEditorTests.cpp", "plugin/GroltProcessor.h", "framework test"),
    ("tests/framework/state/GlobalSettingsTests.cpp", "plugin/editor/GroltEditor.h", "framework test"),
    ("tests/support/TestProcessor.h", "plugin/Lfo.h", "framework test"),
    ("tests/framework/gui/PluginEditorTests.cpp", "tests/support/TestProcessor.h", None),
    ("tests/framework/gui/PluginEditorTests.cpp", "framework/gui/editor/PluginEditor.h", None),
    ("tests/plugin/GroltEditorTests.cpp", "plugin/editor/GroltEditor.h", None),
    ("tests/plugin/GroltEditorTests.cpp", "tests/support/TestEditor.h", None),
]

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".mm")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def source_files(root, folder):
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def resolve(root, including, name, quoted):
    """The included file as a path from the root, or None when it is not a file of the tree."""
    candidates = [os.path.join(os.path.dirname(including), name)] if quoted else []
    candidates.append(name)
    if including.startswith(TESTS_INCLUDE_ROOT + "/"):
        candidates.append(os.path.join(TESTS_INCLUDE_ROOT, name))

    for candidate in candidates:
        path = os.path.normpath(candidate).replace(os.sep, "/")
        if not path.startswith("../") and os.path.isfile(os.path.join(root, path)):
            return path

    return None


def framework_folder(path):
    """The layer folder of a framework path ("state", "gui/widgets"); "" for a file that lies in
    no folder of the table's depth (framework/ or framework/gui/ itself); None outside framework/."""
    parts = path.split("/")
    if parts[0] != "framework":
        return None
    depth = 3 if parts[1:2] == ["gui"] else 2
    return "/".join(parts[1:depth]) if len(parts) > depth else ""


def rank(folder):
    for index, layer in enumerate(LAYERS):
        if folder in layer:
            return index
    return None


def unknown_folder_reason(folder):
    return f"framework/{folder} is not in the layer table" if folder else "a file there lies in no layer"


def plugin_part(path):
    """"editor", "processor" or "dsp" for a file of plugin/, None outside it."""
    if not path.startswith("plugin/"):
        return None
    if path.startswith("plugin/editor/"):
        return "editor"
    return "processor" if path in PLUGIN_PROCESSOR_FILES else "dsp"


def upward_reason(including, included):
    """Why an include runs upward, or None when it points down or stays within a folder."""
    source, target = framework_folder(including), framework_folder(included)

    if including.startswith(FRAMEWORK_TEST_FOLDERS) and plugin_part(included):
        return "a framework test or its shared helpers include plugin code"

    if source is not None and plugin_part(included):
        return "the framework includes plugin code"

    if source is not None and target is not None and source != target:
        for folder in (source, target):
            if rank(folder) is None:
                return unknown_folder_reason(folder)
        if rank(target) > rank(source):
            return f"{source} lies below {target}"
        if rank(target) == rank(source):
            return f"{source} and {target} lie side by side"

    part = plugin_part(including)

    if part == "dsp":
        if plugin_part(included) == "editor" or target is not None and target.startswith("gui"):
            return "a DSP file includes the editor"
        if plugin_part(included) == "processor":
            return "a DSP file includes the processor"
        if target is not None and (rank(target) is None or rank(target) > rank(PLUGIN_DSP_CEILING)):
            return f"a DSP file includes framework/{target}, above {PLUGIN_DSP_CEILING}"

    if part == "editor" and including not in GROLT_EDITOR_FILES:
        if included in GROLT_EDITOR_FILES or target == "gui/editor":
            return "a plugin panel reaches up to its editor: hand it what it needs"

    return None


def failed_cases():
    failures = []
    for including, included, expected in CASES:
        reason = upward_reason(including, included)
        if (reason is None) != (expected is None) or (expected and expected not in reason):
            failures.append(f"case {including} -> {included}: expected {expected!r}, got {reason!r}")
    return failures


def stale_table_entries(root, files):
    problems = []
    for path in sorted(PLUGIN_PROCESSOR_FILES | GROLT_EDITOR_FILES):
        if not os.path.isfile(os.path.join(root, path)):
            problems.append(f"{path}: named by the checker's tables but gone")
    for folder in sorted({framework_folder(f) for f in files if framework_folder(f) is not None}):
        if rank(folder) is None:
            problems.append(f"framework/{folder}: holds sources but {unknown_folder_reason(folder)}")
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2

    case_failures = failed_cases()
    for failure in case_failures:
        print(failure)
    if case_failures:
        print(f"{len(case_failures)} of the checker's own cases failed", file=sys.stderr)
        return 1

    root = sys.argv[1]
    files = list(source_files(root, "framework")) + list(source_files(root, "plugin"))
    test_files = [f for folder in FRAMEWORK_TEST_FOLDERS for f in source_files(root, folder.rstrip("/"))]

    if not any(framework_folder(f) for f in files) or not any(plugin_part(f) for f in files) or not test_files:
        print(f"no framework, plugin or framework test sources under {root}", file=sys.stderr)
        return 2

    problems = stale_table_entries(root, files)
    files += test_files

    for including in files:
        with open(os.path.join(root, including), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if match is None:
                    continue

                included = resolve(root, including, match.group(2), match.group(1) == '"')
                reason = included and upward_reason(including, included)

                if reason:
                    problems.append(f"{including}:{number}: includes {match.group(2)} ({reason})")

    for problem in problems:
        print(problem)

    if problems:
        print(f"{len(problems)} problem(s) in {len(files)} files", file=sys.stderr)
        return 1

    print(f"{len(files)} files: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
