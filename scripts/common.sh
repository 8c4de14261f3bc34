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

# What the tests need on top: GoogleTest, an X server for editor tests, Python for the check of the
# editor's include graph, a JACK server for the Standalone's audio system choice, and ccache, which
# the build uses as its compiler launcher when it is installed.
TEST_PACKAGES=(libgtest-dev xvfb xauth x11-utils python3 jackd2 ccache)

# The real LV2 hosts the host stage (scripts/hosts.sh) runs the plugin in: Ardour's headless Lua
# host, ardour7-lua. Not in the test command: about 63 MB to download and 240 MB installed
# (68 packages, measured on Debian 12), against a few MB for the rest of the tests.
HOST_PACKAGES=(ardour)

# The sanitizer and fuzz stage: clang (libFuzzer comes with it) and its runtimes.
# xsettingsd serves the editor's desktop settings under the virtual display, so that sanitizer
# builds never fork a settings query (scripts/with-xsettings.sh).
CLANG_PACKAGES=(clang libclang-rt-14-dev xsettingsd)

# The Debian package: CPack's dependency list needs dpkg-shlibdeps (dpkg-dev) and file; help2man
# writes grolt-render's manual page; lintian and lv2info (lilv-utils) check the result.
PACKAGE_PACKAGES=(dpkg-dev file help2man lintian lilv-utils)

# The Windows build (scripts/build-windows.sh): the MinGW-w64 cross compiler with POSIX threads and
# zlib for it, Wine 8 for its tests, NSIS and zip for the installer and the archive.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 libz-mingw-w64-dev
    wine64 wine nsis zip dpkg-dev)

# ccache: paths inside the checkout are hashed relative to it, so a fresh clone in another folder
# reuses what an earlier one compiled; the build folder's own path is left out of the hash too.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT_DIR}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

say() { printf '==> %s\n' "$*"; }

# Runs a command as one named stage: its start time and, at the end, how long it took.
stage() {
    local name="$1"
    shift
    local start
    start=$(date +%s)
    printf '==> stage %s: started %s\n' "$name" "$(date '+%Y-%m-%d %H:%M:%S')"
    local status=0
    "$@" || status=$?
    printf '==> stage %s: %s after %d s\n' "$name" "$([ $status -eq 0 ] && echo passed || echo "FAILED ($status)")" \
        "$(( $(date +%s) - start ))"
    return $status
}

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

# Whether a Debian package is installed.
is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The project's version, as the configured build folder has it.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt"
}

# Installs the missing packages only, so a second run does not touch apt at all.
install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! is_installed "$p"; then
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

# The test command's build, which the package is made from too: one build folder, compiled once,
# and the package holds the binaries the tests ran.
configure_test_build() {
    configure_build -DGROLT_BUILD_TESTS=ON -DGROLT_LOG_JUCE_ASSERTIONS=ON
}

# The Debian package's build: Release as the users get it, without the tests' logging of JUCE's
# assertions and without the daily update check, which distributions forbid. Its tests are built
# too, and scripts/package.sh runs them on these very binaries before packaging them.
PACKAGE_BUILD_DIR="${GROLT_PACKAGE_BUILD_DIR:-$ROOT_DIR/build-package}"

configure_package_build() {
    say "configuring $PACKAGE_BUILD_DIR (Release, as packaged)"
    cmake -S "$ROOT_DIR" -B "$PACKAGE_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
        -DGROLT_BUILD_TESTS=ON -DGROLT_LOG_JUCE_ASSERTIONS=OFF -DGROLT_UPDATE_CHECK=OFF
}

build_targets() {
    say "building: $*"
    local t args=()
    for t in "$@"; do args+=(--target "$t"); done
    cmake --build "$BUILD_DIR" -j "$JOBS" "${args[@]}"
}

# The clang build with AddressSanitizer and UndefinedBehaviorSanitizer that holds both the test
# suite and the libFuzzer targets (libFuzzer needs clang): one build for the two stages. Extra
# arguments go to CMake.
ASAN_DIR="$ROOT_DIR/build-asan"

configure_asan_build() {
    say "configuring $ASAN_DIR (clang, AddressSanitizer + UndefinedBehaviorSanitizer, tests and fuzz targets)"
    # -O1 keeps the instrumented build quick to compile and still fast enough to run.
    CC=clang CXX=clang++ cmake -S "$ROOT_DIR" -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
        -DGROLT_BUILD_TESTS=ON -DGROLT_LOG_JUCE_ASSERTIONS=ON -DGROLT_SANITIZERS="address;undefined" -DGROLT_FUZZ=ON "$@"
}
