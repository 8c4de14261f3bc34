#!/usr/bin/env bash
# The long validator run on the VST3 and LV2 builds: level 10 (all rates, all block sizes, the
# most automation and state rounds). Builds first when needed.
#   ./scripts/validate.sh [LEVEL] [SEED]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

LEVEL="${1:-10}"
SEED="${2:-1}"
install_packages "${BUILD_PACKAGES[@]}"
configure_build
build_targets Grolt_VST3 Grolt_LV2 grolt-validate

ARTEFACTS="$BUILD_DIR/Grolt_artefacts/Release"
export MIRVAK_COMMON_DATA_DIR="$BUILD_DIR/test-tmp/common" XDG_CONFIG_HOME="$BUILD_DIR/test-tmp/config"
"$BUILD_DIR/bin/grolt-validate" --level "$LEVEL" --seed "$SEED" "$ARTEFACTS/VST3/Grolt.vst3"
"$BUILD_DIR/bin/grolt-validate" --level "$LEVEL" --seed "$SEED" --lv2-bundle "$ARTEFACTS/LV2/Grolt.lv2" \
    "https://plugins.pelmor.audio/grolt"
