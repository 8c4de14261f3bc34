#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan, in the build-asan folder that
# scripts/sanitize.sh also builds the test suite in) and runs each one from its seed corpus.
#   FUZZ_SECONDS   time per target (default 10; use 600 or more for a real campaign)
#   FUZZ_RUNS      a fixed number of inputs per target with a fixed seed instead (what CI uses,
#                  so its result does not depend on chance)
# New inputs go to build-asan/corpus, crashes to build-asan/findings; the seeds in the source tree
# are never changed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"

FUZZ_DIR="$ASAN_DIR"
SECONDS_EACH="${FUZZ_SECONDS:-10}"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

configure_asan_build
cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzz_StateChunk fuzz_PresetText fuzz_SettingsFile fuzz_Midi fuzz_RenderArgs

mkdir -p "$FUZZ_DIR/findings"
status=0

# Target:seed folder:longest input. The text targets reach far past the reader's nesting bound
# (128 elements, under 1 KB of markup), where libFuzzer's default length would stop short of what
# a hostile file holds. 0 leaves libFuzzer's own choice.
for entry in StateChunk:state:65536 PresetText:preset:65536 SettingsFile:settings:65536 Midi:midi:0 RenderArgs:render-args:0; do
    IFS=: read -r target seeds maxLength <<< "$entry"
    corpus="$FUZZ_DIR/corpus/$seeds"
    mkdir -p "$corpus"
    cp -n "$ROOT_DIR/tests/fuzz/corpus/$seeds/"* "$corpus/" 2>/dev/null || true
    say "fuzzing $target"
    if [ -n "${FUZZ_RUNS:-}" ]; then
        limits=(-runs="$FUZZ_RUNS" -seed=1)
    else
        limits=(-max_total_time="$SECONDS_EACH")
    fi
    if ! "$FUZZ_DIR/fuzz/fuzz_$target" "${limits[@]}" -max_len="$maxLength" -timeout=10 -rss_limit_mb=4096 \
            -artifact_prefix="$FUZZ_DIR/findings/$target-" -print_final_stats=1 "$corpus" 2> "$FUZZ_DIR/fuzz_$target.log"; then
        echo "fuzz_$target found a failure; see $FUZZ_DIR/fuzz_$target.log and $FUZZ_DIR/findings" >&2
        tail -40 "$FUZZ_DIR/fuzz_$target.log" >&2
        status=1
    fi
    grep -E 'stat::number_of_executed_units|stat::new_units_added' "$FUZZ_DIR/fuzz_$target.log" || true
done

exit $status
