#!/usr/bin/env bash
# Draws the pictures of the editor that the README shows (docs/), with grolt-snapshot: the default
# settings and a characterful one, at the size the editor opens at, for 1x and 2x displays, and the
# presets browser, save and freezer windows, the presets and MIDI menus and the MIDI learn panel.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" xvfb xauth
configure_build
build_targets grolt-snapshot

# English unless a picture names its language, whatever this machine's locale.
SNAPSHOT_BIN="$BUILD_DIR/bin/grolt-snapshot"
SNAPSHOT=("$SNAPSHOT_BIN" --language en)
DOCS="$ROOT_DIR/docs"
mkdir -p "$DOCS"

"${SNAPSHOT[@]}" --force "$DOCS/editor.png"
"${SNAPSHOT[@]}" --force --scale 2 \
    --preset "$ROOT_DIR/assets/presets/factory/Filter and Motion/Pulsing Grit.pmpreset" \
    "$DOCS/editor-pulsing-grit@2x.png"
# The windows, over banks prepared here so that the pictures do not depend on this machine: the
# factory presets as installed, and a small user bank.
BANKS="$(mktemp -d)"
trap 'rm -rf "$BANKS"' EXIT
FACTORY="$ROOT_DIR/assets/presets/factory"
mkdir -p "$BANKS/common/Pelmor/Grolt" "$BANKS/config/Pelmor/Grolt/presets/My Drums/Snares" \
         "$BANKS/config/Pelmor/Grolt/presets/Live Set"
cp -r "$FACTORY" "$BANKS/common/Pelmor/Grolt/presets"
cp "$FACTORY/Drive and Saturation/Tube Crunch.pmpreset" "$BANKS/config/Pelmor/Grolt/presets/My Drums/Crunchy Snare.pmpreset"
cp "$FACTORY/Lo-Fi and Crush/Bit Rot.pmpreset" "$BANKS/config/Pelmor/Grolt/presets/My Drums/Snares/Rimshot Dirt.pmpreset"
cp "$FACTORY/Filter and Motion/Slow Sweep.pmpreset" "$BANKS/config/Pelmor/Grolt/presets/Live Set/Breakdown Sweep.pmpreset"

for window in browser save freezer; do
    XDG_CONFIG_HOME="$BANKS/config" MIRVAK_COMMON_DATA_DIR="$BANKS/common" \
        "${SNAPSHOT[@]}" --force --show "$window" \
        --preset "$FACTORY/Filter and Motion/Pulsing Grit.pmpreset" "$DOCS/editor-$window.png"
done

# The header's presets menu over the same banks, a user preset loaded; the MIDI menu and the
# learn panel of the drive knob. Menus are placed on a display, so these run under a virtual one.
XDG_CONFIG_HOME="$BANKS/config" MIRVAK_COMMON_DATA_DIR="$BANKS/common" \
    xvfb-run -a "${SNAPSHOT[@]}" --force --show presets-menu \
    --preset "$BANKS/config/Pelmor/Grolt/presets/My Drums/Crunchy Snare.pmpreset" "$DOCS/editor-presets-menu.png"
for popup in midi-menu midi-learn; do
    XDG_CONFIG_HOME="$BANKS/config" MIRVAK_COMMON_DATA_DIR="$BANKS/common" \
        xvfb-run -a "${SNAPSHOT[@]}" --force --show "$popup" \
        --preset "$FACTORY/Filter and Motion/Pulsing Grit.pmpreset" "$DOCS/editor-$popup.png"
done

# The Preferences in each language; the release notes of an example update.
for code in en fr es pt; do
    "$SNAPSHOT_BIN" --language "$code" --force --show prefs "$DOCS/editor-prefs-$code.png"
done
"${SNAPSHOT[@]}" --force --show change-log "$DOCS/editor-change-log.png"

say "pictures written to $DOCS"
