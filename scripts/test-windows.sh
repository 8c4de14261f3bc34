#!/usr/bin/env bash
# The Windows build under Wine: builds it when needed (scripts/build-windows.sh), then, in a
# private Wine prefix of a temporary folder and under a virtual X server, runs the Windows builds
# of the DSP, parameter, processor, state, preset, services and MIDI suites, the host test (the
# Windows VST3 loaded by a Windows build of JUCE's VST3 hosting: audio, state, editor), and the
# render comparison of grolt-render.exe against the Linux grolt-render of build/ (built when
# missing) on a table of settings, within 1e-6, the Standalone's editor on a display of its own
# (tests/windows/standalone-editor.py), and the installer's silent install, run and uninstall.
#
#   ./scripts/test-windows.sh
#
# GROLT_BUILD_LOCK names a lock file that every build command takes (flock) on a shared machine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WIN_BUILD_DIR="${GROLT_WINDOWS_BUILD_DIR:-$ROOT_DIR/build-windows}"
WINE="${WINE:-/usr/lib/wine/wine64}"

# The suites that run as they are on Windows; the Linux-only ones (LV2, JACK, X11, Ardour, dlopen)
# are not built for it.
WINDOWS_SUITES=(grolt_dsp_tests mirvak_params_tests mirvak_processor_tests mirvak_state_tests
    mirvak_services_tests grolt_plugin_tests grolt_midi_program_tests)

# Left out under Wine, by suite (gtest patterns, ':' between them), each for its reason. Wine looks
# each new file's name up case-insensitively through the whole folder, so the test that fills one
# folder with 100 000 files takes hours there (3 s on Linux, which runs it).
declare -A WINE_LEAVES_OUT=(
    [mirvak_state_tests]="PresetBankScan.StopsAfterTheBoundOnEntries"
)

locked() {
    if [ -n "${GROLT_BUILD_LOCK:-}" ]; then
        flock "$GROLT_BUILD_LOCK" "$@"
    else
        "$@"
    fi
}

windows_path() {
    printf 'Z:%s' "$(realpath "$1" | tr '/' '\\')"
}

# The files of the folders an install touches, relative to drive C:.
installed_state() {
    (cd "$WINEPREFIX/drive_c" && find "Program Files" ProgramData users/*/AppData/Roaming -type f 2>/dev/null \
        | grep -v '/Microsoft/' | sort)
}

# Installs silently into this prefix, runs the installed grolt-render.exe, uninstalls silently, and
# checks that the files the user made in the meantime, and only those, are left of it all.
installer_round_trip() {
    local setup c="$WINEPREFIX/drive_c" user
    setup="$(ls "$WIN_BUILD_DIR"/Grolt-*-win64-setup.exe 2>/dev/null | head -n 1)"
    [ -n "$setup" ] || { echo "no installer in $WIN_BUILD_DIR" >&2; return 1; }

    installed_state > "$WINEPREFIX/before.txt"
    "$WINE" "$(windows_path "$setup")" /S
    wineserver -w

    local expected=(
        "Program Files/Common Files/VST3/Grolt.vst3/Contents/x86_64-win/Grolt.vst3"
        "Program Files/VSTPlugins/Grolt.dll"
        "Program Files/Pelmor/Grolt/Grolt.exe"
        "Program Files/Pelmor/Grolt/grolt-render.exe"
        "Program Files/Pelmor/Grolt/Uninstall.exe"
        "Program Files/Pelmor/Grolt/licences/copyright.txt"
        "ProgramData/Pelmor/Grolt/presets/Drive and Saturation/Tube Crunch.pmpreset"
        "ProgramData/VST3 Presets/Pelmor/Grolt"
        "ProgramData/Microsoft/Windows/Start Menu/Programs/Pelmor/Grolt.lnk"
    )
    local f missing=0
    for f in "${expected[@]}"; do
        [ -e "$c/$f" ] || { echo "not installed: C:\\$f" >&2; missing=1; }
    done
    [ "$missing" -eq 0 ] || return 1
    ls "$c/ProgramData/VST3 Presets/Pelmor/Grolt/"*.vstpreset >/dev/null || { echo "no VST3 presets installed" >&2; return 1; }
    "$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelmor Grolt' /v DisplayName \
        | grep -q Grolt || { echo "no entry in Apps & features" >&2; return 1; }

    # The installed renderer, started as a user would, on the installed factory bank.
    local work
    work="$(mktemp -d)"
    "$BUILD_DIR/bin/grolt-make-demo" "$work/in.wav" >/dev/null
    "$WINE" "C:\\Program Files\\Pelmor\\Grolt\\grolt-render.exe" --quiet \
        --preset "C:\\ProgramData\\Pelmor\\Grolt\\presets\\Drive and Saturation\\Tube Crunch.pmpreset" \
        "$(windows_path "$work/in.wav")" "$(windows_path "$work")\\out.wav"
    [ -s "$work/out.wav" ] || { echo "the installed grolt-render wrote nothing" >&2; rm -rf "$work"; return 1; }
    rm -rf "$work"

    # What the user makes is theirs: settings, a preset of their own, one saved beside the factory banks.
    user="$(ls -d "$c"/users/*/AppData/Roaming | grep -v '/Public/' | head -n 1)"
    mkdir -p "$user/Pelmor/Grolt/presets/Mine" "$c/ProgramData/Pelmor/Grolt/DesignersPresets"
    echo '<Grolt/>' > "$user/Pelmor/Grolt/Grolt.settings"
    echo '<Grolt/>' > "$user/Pelmor/Grolt/presets/Mine/Own.pmpreset"
    echo '<Grolt/>' > "$c/ProgramData/Pelmor/Grolt/DesignersPresets/Shared.pmpreset"
    {
        cat "$WINEPREFIX/before.txt"
        printf '%s\n' "${user#"$c/"}/Pelmor/Grolt/Grolt.settings" "${user#"$c/"}/Pelmor/Grolt/presets/Mine/Own.pmpreset" \
            "ProgramData/Pelmor/Grolt/DesignersPresets/Shared.pmpreset"
    } | sort -u > "$WINEPREFIX/expected.txt"

    "$WINE" "C:\\Program Files\\Pelmor\\Grolt\\Uninstall.exe" /S
    wineserver -w   # the uninstaller runs on from a copy of itself

    installed_state > "$WINEPREFIX/after.txt"
    if ! diff -u "$WINEPREFIX/expected.txt" "$WINEPREFIX/after.txt"; then
        echo "the uninstaller left other files, or took the user's" >&2
        return 1
    fi
    if "$WINE" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelmor Grolt' >/dev/null 2>&1; then
        echo "the Apps & features entry stayed" >&2
        return 1
    fi
    say "installed, ran and uninstalled: only the user's own files are left"
}

# Everything below runs inside xvfb-run, in the Wine prefix made by the outer part.
run_under_wine() {
    local status=0 failed=()

    say "Wine $("$WINE" --version 2>/dev/null || echo '?'), prefix $WINEPREFIX"
    # The first start makes the prefix; later ones reuse it.
    "$WINE" wineboot --init >/dev/null 2>&1 || true

    local suite filter
    for suite in "${WINDOWS_SUITES[@]}" grolt_windows_host_tests; do
        filter="${WINE_LEAVES_OUT[$suite]:-}"
        say "under Wine: $suite${filter:+ (leaving out $filter)}"
        if ! (cd "$WIN_BUILD_DIR/tests" && timeout 900 "$WINE" "./$suite.exe" --gtest_brief=1 ${filter:+"--gtest_filter=-$filter"}); then
            failed+=("$suite")
            status=1
        fi
    done

    say "render comparison: grolt-render.exe against the Linux grolt-render"
    local work
    work="$(mktemp -d)"
    "$BUILD_DIR/bin/grolt-make-demo" "$work/input.wav" >/dev/null
    if ! python3 "$ROOT_DIR/tests/windows/render-compare.py" "$BUILD_DIR/bin/grolt-render" \
        "$WIN_BUILD_DIR/bin/grolt-render.exe" "$work/input.wav" "$ROOT_DIR/assets/presets/factory" "$work/out"; then
        failed+=(render-comparison)
        status=1
    fi
    rm -rf "$work"

    say "the Standalone's window holds the editor at 750 x 316"
    local shot
    shot="$(mktemp -d)"
    if ! python3 "$ROOT_DIR/tests/windows/standalone-editor.py" --no-drag \
        "$WIN_BUILD_DIR/Grolt_artefacts/Release/Standalone/Grolt.exe" "$shot/editor.png"; then
        failed+=(standalone-editor)
        status=1
    fi
    rm -rf "$shot"

    say "installer: silent install, the installed grolt-render, silent uninstall"
    if ! installer_round_trip; then
        failed+=(installer)
        status=1
    fi

    if [ "$status" -ne 0 ]; then
        echo "failed under Wine: ${failed[*]}" >&2
    fi
    return "$status"
}

if [ "${1:-}" = "--inner" ]; then
    run_under_wine
    exit $?
fi

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

if [ ! -x "$WIN_BUILD_DIR/bin/grolt-render.exe" ] || [ ! -f "$WIN_BUILD_DIR/tests/grolt_windows_host_tests.exe" ]; then
    "$ROOT_DIR/scripts/build-windows.sh"
fi

# The Linux renderer the Windows one is compared with: CI's test stage has built it.
if [ ! -x "$BUILD_DIR/bin/grolt-render" ] || [ ! -x "$BUILD_DIR/bin/grolt-make-demo" ]; then
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || configure_test_build
    locked cmake --build "$BUILD_DIR" -j "$JOBS" --target grolt-render --target grolt-make-demo
fi

prefix="$(mktemp -d)"
cleanup() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT

export WINEPREFIX="$prefix" WINEDEBUG=-all WINE
export GROLT_VST3_BINARY
GROLT_VST3_BINARY="$(windows_path "$WIN_BUILD_DIR/Grolt_artefacts/Release/VST3/Grolt.vst3/Contents/x86_64-win/Grolt.vst3")"
export MIRVAK_NO_NETWORK=1

xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner
