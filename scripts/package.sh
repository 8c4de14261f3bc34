#!/usr/bin/env bash
# The Debian package: installs the packages the build, the tests and the packaging need (only those
# missing), builds in Release in a folder of its own (build-package: no logging of JUCE's
# assertions, no update check), runs the whole test suite on those binaries, makes
# build-package/grolt_<version>_amd64.deb from them with CPack and checks it with lintian, whose
# errors fail the run.
#
#   ./scripts/package.sh [--check]
#
# --check then installs the package, loads the installed plugins and runs the installed
# grolt-render, removes the package again and checks that nothing of it is left
# (scripts/check-package.sh; it needs root and refuses to run where grolt is installed already).
# Run as root, or as a normal user who can use sudo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

check=0

case "${1:-}" in
    "") ;;
    --check) check=1 ;;
    *)
        echo "usage: scripts/package.sh [--check]" >&2
        exit 2
        ;;
esac

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
BUILD_DIR="$PACKAGE_BUILD_DIR"
configure_package_build
build_targets all Grolt_PackageFiles

say "running the tests on the binaries to be packaged"
(cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$JOBS" --timeout 600)

say "making the package"
(cd "$BUILD_DIR" && cpack -G DEB)

version="$(project_version)"
deb="$BUILD_DIR/grolt_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "error: CPack made no $deb" >&2; exit 1; }

say "lintian"
lintian --fail-on error "$deb"

if [ "$check" -eq 1 ]; then
    as_root env GROLT_BUILD_DIR="$BUILD_DIR" "$ROOT_DIR/scripts/check-package.sh" "$deb"
fi

cat <<DONE

The package: $deb ($(du -k "$deb" | cut -f1) KiB)
  install     sudo apt install $deb
  uninstall   sudo apt remove grolt
DONE
