#!/usr/bin/env bash
# Draws the pictures of the editor that the README shows (docs/), with grolt-snapshot: the default
# settings and a characterful one, at the size the editor opens at, for 1x and 2x displays.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}"
configure_build
build_targets grolt-snapshot

SNAPSHOT="$BUILD_DIR/bin/grolt-snapshot"
DOCS="$ROOT_DIR/docs"
mkdir -p "$DOCS"

"$SNAPSHOT" --force "$DOCS/editor.png"
"$SNAPSHOT" --force --scale 2 \
    --preset "$ROOT_DIR/assets/presets/factory/Filter and Motion/Pulsing Grit.pmpreset" \
    "$DOCS/editor-pulsing-grit@2x.png"
say "pictures written to $DOCS"
