#!/usr/bin/env python3
"""Checks that the editor code's includes point one way, down (framework/gui/README.md).

Reads every #include of framework/** and plugin/editor/** and fails, naming the file, the line
and the include, on any that runs upward:
  - a framework/gui folder including a folder above it in GUI_LAYERS (or one the table lacks);
  - framework code including plugin code;
  - a Grolt editor file other than GroltEditor itself including GroltEditor.h or the editor frame
    (framework/gui/editor/): panels get what they need handed in.
An include is resolved as the compiler does for quoted names: beside the including file first,
then from the source root; what resolves to no file of the tree (JUCE, the system, generated
headers) is not looked at.

Usage: gui-includes-point-down.py SOURCE_ROOT
"""

import os
import re
import sys

# framework/gui's folders, bottom to top. A folder includes its own files and those of the folders
# before it, never one after it.
GUI_LAYERS = [
    "core",  # colour ids, the editor and look-and-feel interfaces, the window watcher
    "icons",  # vector icons
    "tooltips",  # tooltip line, value bubbles, text box
    "widgets",  # parameter widgets, their MIDI-learn panel, buttons and menus
    "windows",  # framework dialog windows, About, the change log
    "presets",  # presets browser, save window, freezer
    "bars",  # header, footer and their menus
    "lookandfeel",  # the look and feels, implementing every part's methods
    "editor",  # the editor frame and its windows, assembling it all
]

# The only Grolt editor files that may include the frame or GroltEditor.h.
GROLT_EDITOR_FILES = {"plugin/editor/GroltEditor.h", "plugin/editor/GroltEditor.cpp"}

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

    for candidate in candidates:
        path = os.path.normpath(candidate).replace(os.sep, "/")
        if not path.startswith("../") and os.path.isfile(os.path.join(root, path)):
            return path

    return None


def gui_folder(path):
    """The framework/gui folder a path lies in, "" for a file directly in framework/gui, None outside."""
    parts = path.split("/")
    if parts[:2] != ["framework", "gui"] or len(parts) < 3:
        return None
    return parts[2] if len(parts) > 3 else ""


def rank(folder):
    return GUI_LAYERS.index(folder) if folder in GUI_LAYERS else None


def upward_reason(including, included):
    """Why an include runs upward, or None when it points down or sideways within a folder."""
    if including.startswith("framework/") and included.startswith("plugin/"):
        return "the framework includes plugin code"

    source, target = gui_folder(including), gui_folder(included)

    if source is not None and target is not None and source != target:
        for folder in (source, target):
            if rank(folder) is None:
                return f"framework/gui/{folder} is not in the layer table" if folder else "framework/gui itself is no layer"
        if rank(target) > rank(source):
            return f"{source} lies below {target}"

    if including.startswith("plugin/editor/") and including not in GROLT_EDITOR_FILES:
        if included in GROLT_EDITOR_FILES or target == "editor":
            return "a plugin panel reaches up to its editor: hand it what it needs"

    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2

    root = sys.argv[1]
    files = list(source_files(root, "framework")) + list(source_files(root, "plugin/editor"))
    problems = []

    if not any(gui_folder(f) for f in files):
        print(f"no framework/gui sources under {root}", file=sys.stderr)
        return 2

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
        print(f"{len(problems)} upward include(s) in {len(files)} files", file=sys.stderr)
        return 1

    print(f"{len(files)} files: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
