#!/usr/bin/env bash
# Grolt for 64-bit Windows, cross-built on Debian with MinGW-w64: installs the packages it needs
# (only those missing), builds libpng and libjpeg-turbo for Windows from Debian's source packages
# into build-windows/deps (once; reused when present), then builds build-windows/ with the toolchain
# file cmake/MinGW64.toolchain.cmake: Grolt.vst3 (bundle), the VST 2 Grolt.dll, the Standalone
# Grolt.exe, grolt-render.exe, the Windows test executables, and the installer and the zip
# (scripts/package-windows.sh, when NSIS's files are there). The runtime is linked statically:
# the binaries import Windows' own DLLs only, which the script checks.
#
#   ./scripts/build-windows.sh [cmake build arguments, e.g. --target grolt-render]
#
# GROLT_BUILD_LOCK names a lock file that every build command takes (flock) on a shared machine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WIN_BUILD_DIR="${GROLT_WINDOWS_BUILD_DIR:-$ROOT_DIR/build-windows}"
DEPS_DIR="$WIN_BUILD_DIR/deps"
TOOLCHAIN="$ROOT_DIR/cmake/MinGW64.toolchain.cmake"

locked() {
    if [ -n "${GROLT_BUILD_LOCK:-}" ]; then
        flock "$GROLT_BUILD_LOCK" "$@"
    else
        "$@"
    fi
}

# Debian's source packages come from the same archive as its binaries: a deb-src entry for
# bookworm main, added once.
ensure_deb_src() {
    if grep -rqs -e '^Types:.*deb-src' -e '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    say "adding a deb-src entry for bookworm main"
    as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# Fetches a Debian source package into $DEPS_DIR/src and prints the folder it unpacked to.
fetch_source() {
    local package="$1" prefix="$2"
    mkdir -p "$DEPS_DIR/src"
    local folder
    folder="$(find "$DEPS_DIR/src" -maxdepth 1 -type d -name "$prefix-*" | head -n 1)"
    if [ -z "$folder" ]; then
        (cd "$DEPS_DIR/src" && apt-get source -qq "$package" >&2) || {
            # apt may not have read the source lists yet.
            as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
            (cd "$DEPS_DIR/src" && apt-get source -qq "$package" >&2)
        }
        folder="$(find "$DEPS_DIR/src" -maxdepth 1 -type d -name "$prefix-*" | head -n 1)"
    fi
    [ -n "$folder" ] || { echo "error: apt-get source $package unpacked nothing" >&2; exit 1; }
    echo "$folder"
}

build_dependency() {
    local source_dir="$1" name="$2"
    shift 2
    cmake -S "$source_dir" -B "$DEPS_DIR/build/$name" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS_DIR" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" >/dev/null
    locked cmake --build "$DEPS_DIR/build/$name" -j "$JOBS" >/dev/null
    cmake --install "$DEPS_DIR/build/$name" >/dev/null
}

build_dependencies() {
    if [ -f "$DEPS_DIR/.complete" ]; then
        say "libpng and libjpeg for Windows already built ($DEPS_DIR)"
        return
    fi
    ensure_deb_src
    say "building libjpeg-turbo and libpng for Windows from Debian's sources"
    local jpeg png
    jpeg="$(fetch_source libjpeg-turbo libjpeg-turbo)"
    png="$(fetch_source libpng1.6 libpng1.6)"

    build_dependency "$jpeg" jpeg -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    # JUCE's JPEG loader includes the library's internal header too, and includes jpeglib.h in a
    # namespace of its own after windows.h has read rpcndr.h: the type boolean must then be
    # declared there again, so its guard against rpcndr.h's declaration goes.
    cp "$jpeg/jpegint.h" "$DEPS_DIR/include/"
    sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n\([^\n]*\)\n#endif[^\n]*/\1/}' "$DEPS_DIR/include/jconfig.h"
    grep -q '__RPCNDR_H__' "$DEPS_DIR/include/jconfig.h" && { echo "error: jconfig.h kept its guard" >&2; exit 1; }

    build_dependency "$png" png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
    touch "$DEPS_DIR/.complete"
}

# Every binary must import Windows' own DLLs only: a MinGW runtime DLL (libwinpthread-1.dll,
# libgcc_s_seh-1.dll, libstdc++-6.dll) or zlib1.dll would be missing on the user's machine.
check_windows_imports() {
    local build="$1" bad=0 binary dlls
    local binaries=(
        "$build/Grolt_artefacts/Release/VST3/Grolt.vst3/Contents/x86_64-win/Grolt.vst3"
        "$build/Grolt_artefacts/Release/VST/Grolt.dll"
        "$build/Grolt_artefacts/Release/Standalone/Grolt.exe"
        "$build/bin/grolt-render.exe"
    )
    for binary in "${binaries[@]}" "$build"/tests/*.exe; do
        [ -f "$binary" ] || { echo "error: $binary was not built" >&2; bad=1; continue; }
        dlls="$(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u)"
        if grep -Eiq '^(lib.*|zlib1|.*mingw.*)\.dll$' <<<"$dlls"; then
            echo "error: $(basename "$binary") imports a DLL that Windows does not have:" \
                "$(grep -Ei '^(lib.*|zlib1|.*mingw.*)\.dll$' <<<"$dlls" | tr '\n' ' ')" >&2
            bad=1
        fi
    done
    [ "$bad" -eq 0 ] || exit 1
    say "the Windows binaries import Windows' own DLLs only:" \
        "$(x86_64-w64-mingw32-objdump -p "${binaries[0]}" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u | tr '\n' ' ')"
}

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
build_dependencies

say "configuring $WIN_BUILD_DIR (Windows x64, Release)"
cmake -S "$ROOT_DIR" -B "$WIN_BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DGROLT_WINDOWS_DEPS="$DEPS_DIR" -DGROLT_BUILD_TESTS=ON -DGROLT_LOG_JUCE_ASSERTIONS=ON >/dev/null

say "building in $WIN_BUILD_DIR"
locked cmake --build "$WIN_BUILD_DIR" -j "$JOBS" "$@"

if [ "$#" -eq 0 ]; then
    check_windows_imports "$WIN_BUILD_DIR"
    "$ROOT_DIR/scripts/package-windows.sh"
fi
