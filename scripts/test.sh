#!/usr/bin/env bash
# The whole test suite, quickly: installs what the build and the tests need, builds everything
# (plugins, tools, tests) in Release and runs every test through ctest, under a virtual X server
# for the editor tests. The sanitizer and fuzz stages are scripts/sanitize.sh and scripts/fuzz.sh
# (.ci/run runs all three).
# Run as root, or as a normal user who can use sudo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
configure_test_build
build_targets all

say "running the tests"
(cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$JOBS" --timeout 600)
