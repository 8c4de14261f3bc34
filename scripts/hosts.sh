#!/usr/bin/env bash
# The built LV2 plugin in real hosts: installs them (HOST_PACKAGES, large, so not part of the test
# command), builds the plugin and its presets in the test build and runs the host tests, which
# the test command skips where the hosts are missing.
# Run as root, or as a normal user who can use sudo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${HOST_PACKAGES[@]}"
configure_test_build
build_targets Grolt_HostPresets

say "running the host tests"
(cd "$BUILD_DIR" && ctest --output-on-failure -R '^Ardour\.' --timeout 600)
