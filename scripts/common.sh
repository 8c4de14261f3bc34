# Shared by install.sh and test.sh: system packages and the Release build.
# shellcheck shell=bash

ROOT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${GROLT_BUILD_DIR:-$ROOT_DIR/build}"
JOBS="${GROLT_JOBS:-2}"

# Everything the build needs, all from Debian 12.
BUILD_PACKAGES=(
    build-essential cmake pkg-config
    juce-modules-source fst-dev
    libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev
    libfreetype-dev libfontconfig1-dev fonts-dejavu-core fonts-dejavu-extra
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
)

# What the tests need on top: GoogleTest and an X server for editor tests.
TEST_PACKAGES=(libgtest-dev xvfb xauth x11-utils)

say() { printf '==> %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: installing packages needs root; run this as root or install sudo" >&2
        exit 1
    fi
}

# Installs the missing packages only, so a second run does not touch apt at all.
install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done

    if [ "${#missing[@]}" -eq 0 ]; then
        say "system packages already installed"
        return
    fi

    say "installing system packages: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_build() {
    say "configuring $BUILD_DIR (Release)"
    cmake -S "$ROOT_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
}

build_targets() {
    say "building: $*"
    local t args=()
    for t in "$@"; do args+=(--target "$t"); done
    cmake --build "$BUILD_DIR" -j "$JOBS" "${args[@]}"
}
