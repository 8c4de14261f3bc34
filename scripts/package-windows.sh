#!/usr/bin/env bash
# The Windows installer and zip from the Windows build (scripts/build-windows.sh calls this at its
# end): stages the files in build-windows/package/stage, then makes
# build-windows/Grolt-<version>-win64-setup.exe with NSIS (packaging/windows/Grolt.nsi) and
# build-windows/Grolt-<version>-win64.zip of the same files. The factory bank's VST3 presets are
# written by the Linux grolt-host-presets of build/ (built when missing): they are the same bytes
# on every system.
#
# GROLT_BUILD_LOCK names a lock file that every build command takes (flock) on a shared machine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WIN_BUILD_DIR="${GROLT_WINDOWS_BUILD_DIR:-$ROOT_DIR/build-windows}"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WIN_BUILD_DIR/CMakeCache.txt")"
[ -n "$version" ] || { echo "error: $WIN_BUILD_DIR is not configured" >&2; exit 1; }

locked() {
    if [ -n "${GROLT_BUILD_LOCK:-}" ]; then
        flock "$GROLT_BUILD_LOCK" "$@"
    else
        "$@"
    fi
}

if [ ! -x "$BUILD_DIR/bin/grolt-host-presets" ]; then
    [ -f "$BUILD_DIR/CMakeCache.txt" ] || configure_test_build
    locked cmake --build "$BUILD_DIR" -j "$JOBS" --target grolt-host-presets
fi

artefacts="$WIN_BUILD_DIR/Grolt_artefacts/Release"
stage="$WIN_BUILD_DIR/package/stage"
rm -rf "$WIN_BUILD_DIR/package"
mkdir -p "$stage/Grolt" "$stage/VST" "$stage/VST3" "$stage/ProgramData" "$stage/licences"

cp -r "$artefacts/VST3/Grolt.vst3" "$stage/VST3/"
cp "$artefacts/VST/Grolt.dll" "$stage/VST/"
cp "$artefacts/Standalone/Grolt.exe" "$WIN_BUILD_DIR/bin/grolt-render.exe" "$stage/Grolt/"
x86_64-w64-mingw32-strip "$stage/VST3/Grolt.vst3/Contents/x86_64-win/Grolt.vst3" "$stage/VST/Grolt.dll" \
    "$stage/Grolt/Grolt.exe" "$stage/Grolt/grolt-render.exe"

cp -r "$ROOT_DIR/assets/presets/factory" "$stage/ProgramData/presets"
cp -r "$ROOT_DIR/assets/presets/midi" "$stage/ProgramData/midi"
cp "$ROOT_DIR/packaging/copyright" "$stage/licences/copyright.txt"
cp "$ROOT_DIR/assets/fonts/DejaVu-LICENSE.txt" "$stage/licences/"

"$BUILD_DIR/bin/grolt-host-presets" --bank "$ROOT_DIR/assets/presets/factory" \
    --installed-bank "/ProgramData/Pelmor/Grolt/presets" --vst3-folder "$stage/VST3 Presets" >/dev/null

# The uninstaller deletes the factory files one by one and then the folders left empty, so that
# presets a user saved beside them stay.
{
    (cd "$stage/ProgramData" && find . -type f | sort) | while read -r f; do
        printf '    Delete "$APPDATA\\Pelmor\\Grolt\\%s"\n' "$(printf '%s' "${f#./}" | tr '/' '\\')"
    done
    (cd "$stage/ProgramData" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
        printf '    RMDir "$APPDATA\\Pelmor\\Grolt\\%s"\n' "$(printf '%s' "${d#./}" | tr '/' '\\')"
    done
    printf '    RMDir "$APPDATA\\Pelmor\\Grolt\\DesignersPresets"\n'
    printf '    RMDir "$APPDATA\\Pelmor\\Grolt"\n'
    printf '    RMDir "$APPDATA\\Pelmor"\n'
} > "$stage/uninstall-data.nsh"

setup="$WIN_BUILD_DIR/Grolt-$version-win64-setup.exe"
zip="$WIN_BUILD_DIR/Grolt-$version-win64.zip"
say "making $(basename "$setup")"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" "$ROOT_DIR/packaging/windows/Grolt.nsi"

say "making $(basename "$zip")"
rm -f "$zip"
(cd "$stage" && zip -qr -X "$zip" Grolt VST VST3 ProgramData "VST3 Presets" licences)
ls -l "$setup" "$zip"
