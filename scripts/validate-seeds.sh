#!/usr/bin/env bash
# grolt-validate the way hosts behave, over many seeds: the groups in an order drawn from each seed,
# editors opened and closed during processing, the library unloaded and loaded again, two copies of
# the plugin visible at once, host calls from background threads, restores right after linked
# drags; short runs (level 1), each
# in folders of its own, several at a time. Prints every failing seed with the command that repeats
# it and the end of its output. Builds nothing: run it after the build it names.
#   ./scripts/validate-seeds.sh [BUILD_DIR]   (default: build-asan, as scripts/sanitize.sh leaves it)
#   GROLT_SEEDS=50           seeds per format (1..N, from GROLT_FIRST_SEED, default 1)
#   GROLT_FORMATS="VST3 LV2" the formats
#   GROLT_VALIDATE_LEVEL=1   the strictness level of each run
#   GROLT_VALIDATE_GROUPS    the groups (default editor,reload,two-copies,threads,editor-automation)
set -euo pipefail

# The editors need a display: the whole run under one virtual X server.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$(dirname "${BASH_SOURCE[0]}")/with-xsettings.sh" "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DIR="${1:-$ASAN_DIR}"
SEEDS="${GROLT_SEEDS:-50}"
FIRST="${GROLT_FIRST_SEED:-1}"
FORMATS="${GROLT_FORMATS:-VST3 LV2}"
LEVEL="${GROLT_VALIDATE_LEVEL:-1}"
GROUPS_TO_RUN="${GROLT_VALIDATE_GROUPS:-editor,reload,two-copies,threads,editor-automation}"
LV2_URI="https://plugins.pelmor.audio/grolt"

VALIDATOR="$DIR/bin/grolt-validate"
# The artefacts folder is named after the build type (Release, RelWithDebInfo).
VST3="$(find "$DIR/Grolt_artefacts" -maxdepth 3 -name Grolt.vst3 -type d 2>/dev/null | head -n 1 || true)"
LV2="$(find "$DIR/Grolt_artefacts" -maxdepth 3 -name Grolt.lv2 -type d 2>/dev/null | head -n 1 || true)"

for need in "grolt-validate:$VALIDATOR" "VST3:$VST3" "LV2:$LV2"; do
    name="${need%%:*}" path="${need#*:}"

    if [ "$name" = grolt-validate ] || [[ " $FORMATS " == *" $name "* ]]; then
        if [ -z "$path" ] || [ ! -e "$path" ]; then
            echo "error: $DIR has no $name build; build it first" >&2
            exit 1
        fi
    fi
done

# Sanitizer builds stop at the first error; the suite's own options when the caller sets none.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT_DIR/tests/stress/lsan.supp}"
export MIRVAK_NO_NETWORK=1

WORK="$(mktemp -d "${TMPDIR:-/tmp}/grolt-validate-seeds.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

# One run: its own settings, data and temporary folders; its output kept only when it fails.
run_one() {
    local format="$1" seed="$2"
    local home="$WORK/$format-$seed"
    mkdir -p "$home/tmp"
    local args=(--level "$LEVEL" --seed "$seed" --random-order --groups "$GROUPS_TO_RUN" --group-timeout 120)

    if [ "$format" = VST3 ]; then
        args+=("$VST3")
    else
        args+=(--lv2-bundle "$LV2" "$LV2_URI")
    fi

    if MIRVAK_COMMON_DATA_DIR="$home/common" XDG_CONFIG_HOME="$home/config" TMPDIR="$home/tmp" \
        timeout 900 "$VALIDATOR" "${args[@]}" >"$home.log" 2>&1; then
        rm -rf "$home" "$home.log"
        printf '.'
    else
        printf '\nFAILED %s seed %s: %s %s\n' "$format" "$seed" "$VALIDATOR" "${args[*]}"
        grep -v '^JUCE Assertion failure\|^lilv_world_add_plugin' "$home.log" | tail -n 25 | sed 's/^/    /'
        rm -rf "$home"
        return 1
    fi
}
export -f run_one
export WORK LEVEL GROUPS_TO_RUN VALIDATOR VST3 LV2 LV2_URI

say "grolt-validate at level $LEVEL over seeds $FIRST..$((FIRST + SEEDS - 1)) for $FORMATS ($JOBS at a time), from $DIR"
start=$(date +%s)
status=0

for format in $FORMATS; do
    seq "$FIRST" "$((FIRST + SEEDS - 1))" | sed "s/^/$format /"
done | xargs -P "$JOBS" -L 1 bash -c 'run_one "$0" "$1"' || status=$?

echo
failed=$(find "$WORK" -maxdepth 1 -name '*.log' | sed 's|.*/||; s|\.log$||' | sort -t- -k1,1 -k2,2n | tr '\n' ' ')
say "$((SEEDS * $(wc -w <<<"$FORMATS"))) runs in $(( $(date +%s) - start )) s; failing: ${failed:-none}"
exit $status
