#!/usr/bin/env bash
# Installs what the tests need, builds everything (plugins, tools, tests) in Release and runs the
# whole suite through ctest, under a virtual X server for the editor tests; then the sanitizer
# builds (ASan + UBSan suite, TSan stress test) and a short fuzzing run.
# Run as root, or as a normal user who can use sudo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
configure_build -DGROLT_BUILD_TESTS=ON -DGROLT_LOG_JUCE_ASSERTIONS=ON
build_targets all

say "running the tests"
(cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$JOBS" --timeout 600)

# The sanitizer builds and a short fuzzing run; GROLT_SKIP_SANITIZERS=1 leaves them out locally.
if [ "${GROLT_SKIP_SANITIZERS:-0}" != "1" ]; then
    "$ROOT_DIR/scripts/sanitize.sh"
    FUZZ_RUNS="${FUZZ_RUNS:-5000}" "$ROOT_DIR/scripts/fuzz.sh"
fi
