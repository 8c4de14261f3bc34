#!/usr/bin/env bash
# The Debian package: installs the packages the build, the tests and the packaging need (only those
# missing), builds in Release in the test command's build folder (after ./scripts/test.sh nothing
# is compiled again), makes build/grolt_<version>_amd64.deb with CPack and checks it with lintian,
# whose errors fail the run.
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
configure_test_build
build_targets all Grolt_PackageFiles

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
