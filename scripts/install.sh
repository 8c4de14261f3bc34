#!/usr/bin/env bash
# Quick start: installs the system packages, builds Grolt in Release, installs the plugins where
# Linux hosts look for them and renders a demo through a characterful setting.
# Run as root, or as a normal user who can use sudo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}"
configure_build
build_targets Grolt_All grolt-render grolt-make-demo

# Under sudo the plugins belong in the invoking user's home, not root's.
TARGET_USER="${SUDO_USER:-$(id -un)}"
TARGET_HOME="$(getent passwd "$TARGET_USER" | cut -d: -f6)"
TARGET_HOME="${TARGET_HOME:-$HOME}"

ARTEFACTS="$BUILD_DIR/Grolt_artefacts/Release"
VST3_DIR="$TARGET_HOME/.vst3"
VST3_PRESETS_DIR="$VST3_DIR/presets/Pelmor/Grolt"
LV2_DIR="$TARGET_HOME/.lv2"
VST_DIR="$TARGET_HOME/.vst"
BIN_DIR="$TARGET_HOME/.local/bin"

# The factory banks go to the shared data folder every instance reads (/opt/Pelmor/Grolt, or
# $MIRVAK_COMMON_DATA_DIR when set).
COMMON_DIR="${MIRVAK_COMMON_DATA_DIR:-/opt}/Pelmor/Grolt"

# The Debian package puts Grolt in the system's plugin folders: hosts would then find two copies.
if is_installed grolt; then
    cat >&2 <<WARN
warning: the grolt package is installed too (/usr/lib/vst3, /usr/lib/lv2, /usr/lib/vst).
         Hosts will find both copies: LV2 hosts load the one in $LV2_DIR, VST3 and VST 2 hosts
         may list Grolt twice. Keep one of them: 'sudo apt remove grolt', or remove the copies
         this script installs (README, "Install").
WARN
fi

say "installing plugins for $TARGET_USER"
mkdir -p "$VST3_DIR" "$LV2_DIR" "$VST_DIR" "$BIN_DIR"
rm -rf "$VST3_DIR/Grolt.vst3" "$LV2_DIR/Grolt.lv2"
cp -R "$ARTEFACTS/VST3/Grolt.vst3" "$VST3_DIR/"
cp -R "$ARTEFACTS/LV2/Grolt.lv2" "$LV2_DIR/"
install -m 755 "$ARTEFACTS/VST/Grolt.so" "$VST_DIR/Grolt.so"
install -m 755 "$ARTEFACTS/Standalone/Grolt" "$BIN_DIR/Grolt"
install -m 755 "$BUILD_DIR/bin/grolt-render" "$BIN_DIR/grolt-render"

# The factory bank in the hosts' preset menus: the LV2 bundle's presets and VST3 preset files,
# whose states name the presets where this script installs the bank. Other files in the VST3
# preset folder (presets saved from a host) are left alone.
say "writing the factory presets for the hosts' preset menus"
"$BUILD_DIR/bin/grolt-host-presets" --bank "$ROOT_DIR/assets/presets/factory" --installed-bank "$COMMON_DIR/presets" \
    --lv2-bundle "$LV2_DIR/Grolt.lv2" --vst3-folder "$VST3_PRESETS_DIR"

say "installing the factory presets into $COMMON_DIR"
as_root mkdir -p "$COMMON_DIR/presets" "$COMMON_DIR/midi"
as_root cp -R "$ROOT_DIR/assets/presets/factory/." "$COMMON_DIR/presets/"
as_root cp -R "$ROOT_DIR/assets/presets/midi/." "$COMMON_DIR/midi/"
as_root chmod -R a+rX "$COMMON_DIR"

DEMO_DIR="$BUILD_DIR/demo"
mkdir -p "$DEMO_DIR"
say "rendering the demo"
"$BUILD_DIR/bin/grolt-make-demo" "$DEMO_DIR/grolt-demo-dry.wav"
DEMO_PRESET="$COMMON_DIR/presets/Filter and Motion/Dub Wobble.pmpreset"
"$BUILD_DIR/bin/grolt-render" --force --quiet --preset "$DEMO_PRESET" --set crush=20 \
    "$DEMO_DIR/grolt-demo-dry.wav" "$DEMO_DIR/grolt-demo.wav"

if [ -n "${SUDO_USER:-}" ] && [ "$(id -u)" -eq 0 ]; then
    chown -R "$SUDO_USER": "$VST3_DIR/Grolt.vst3" "$VST3_DIR/presets/Pelmor" "$LV2_DIR/Grolt.lv2" "$VST_DIR/Grolt.so" \
        "$BIN_DIR/Grolt" "$BIN_DIR/grolt-render" "$DEMO_DIR"
fi

cat <<DONE

Grolt is installed:
  VST3        $VST3_DIR/Grolt.vst3 (factory presets in $VST3_PRESETS_DIR)
  LV2         $LV2_DIR/Grolt.lv2 (factory presets in the bundle)
  VST 2       $VST_DIR/Grolt.so
  Standalone  $BIN_DIR/Grolt
  renderer    $BIN_DIR/grolt-render
  factory     $COMMON_DIR/presets (24 presets in 3 banks), $COMMON_DIR/midi (MIDI mappings)
Demo:
  input       $DEMO_DIR/grolt-demo-dry.wav
  rendered    $DEMO_DIR/grolt-demo.wav  (factory preset "Dub Wobble" with a little crush)
DONE
