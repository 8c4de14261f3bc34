#!/usr/bin/env bash
# Sanitizer runs: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, in build-asan, which also holds the fuzz targets for scripts/fuzz.sh), and with
# ThreadSanitizer (gcc, build-tsan, only the targets it runs) the thread stress test, the editor's
# open-and-close tests and the tests where the presets browser's folder scans, the freezer and the
# update checker meet other threads, and a few seeds of the validator's host-like groups on the VST3
# (scripts/validate-seeds.sh; the whole seed run is a CI stage of its own, on build-asan).
#   GROLT_STRESS_SECONDS   duration of the stress test (default 2; use 600 for a long run)
#   GROLT_SKIP_TSAN=1      the ASan + UBSan suite only
#   GROLT_TSAN_SEEDS       seeds of the validator under TSan (default 3)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"

# The LV2 build step runs the plugin once to write its .ttl files; leaks at that exit are JUCE's
# process-lifetime objects, not ours.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT_DIR/tests/stress/lsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT_DIR/tests/stress/tsan.supp"

# The one clang build of our code, so it is also where any warning in it fails the stage.
configure_asan_build -DGROLT_WERROR=ON
cmake --build "$ASAN_DIR" -j "$JOBS"
say "running the test suite under ASan + UBSan"
(cd "$ASAN_DIR" && ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=1" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT_DIR/scripts/with-xsettings.sh" ctest --output-on-failure -j "$JOBS" --timeout 900)

[ "${GROLT_SKIP_TSAN:-0}" = "1" ] && exit 0

TSAN_DIR="$ROOT_DIR/build-tsan"
say "ThreadSanitizer build of the threaded tests in $TSAN_DIR"
cmake -S "$ROOT_DIR" -B "$TSAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
      -DGROLT_BUILD_TESTS=ON -DGROLT_LOG_JUCE_ASSERTIONS=ON -DGROLT_SANITIZERS="thread"
cmake --build "$TSAN_DIR" -j "$JOBS" --target grolt_stress_tests mirvak_gui_tests grolt_plugin_tests mirvak_services_tests \
    Grolt_VST3 grolt-validate
say "running the stress test under TSan for ${GROLT_STRESS_SECONDS:-2} s"
"$TSAN_DIR/tests/grolt_stress_tests"
say "opening and closing the editor under TSan while the host automates; browser scans, the freezer, the bars"
xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT_DIR/scripts/with-xsettings.sh" "$TSAN_DIR/tests/mirvak_gui_tests" \
    --gtest_filter='EditorLifetime.*:EditorFixture.ChangesFromOtherThreads*:FreezerFixture.FlagsChangedElsewhere*:BrowserFixture.ALinkCycle*:BrowserFixture.ABrowserOnFiveThousand*:PresetsBrowserInTheEditor.*:HeaderFixture.TheModifiedMarkFromOtherThreads*:FooterFixture.LearnFromTheMenu*:FooterFixture.EveryWayOutOfLearnMode*'
xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT_DIR/scripts/with-xsettings.sh" "$TSAN_DIR/tests/grolt_plugin_tests" --gtest_filter='GroltEditorLifetime.*'
say "the update checker's thread under TSan: checks, stops during a silent request, editors closing"
xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT_DIR/scripts/with-xsettings.sh" "$TSAN_DIR/tests/mirvak_services_tests" \
    --gtest_filter='CheckerFixture.*:EditorUpdateFixture.*'
say "the validator's host-like groups on the VST3 under TSan, ${GROLT_TSAN_SEEDS:-3} seeds"
GROLT_SEEDS="${GROLT_TSAN_SEEDS:-3}" GROLT_FORMATS=VST3 "$ROOT_DIR/scripts/validate-seeds.sh" "$TSAN_DIR"
