#!/usr/bin/env bash
# Checks the Debian package as a machine gets it: its contents and control fields; then installs
# it, loads the installed VST3 and LV2 plugins from the system's folders through the project's
# host code (the validator, and the host tests of the parameters and of the factory presets),
# lists the LV2 presets with lv2info and runs the installed grolt-render; then removes and purges
# it and checks that no file of it is left. The package is purged on every way out.
#
#   scripts/check-package.sh PACKAGE.deb      (as root; scripts/package.sh --check runs it)
#
# It refuses to run where grolt is installed already: it would remove it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

deb="${1:?usage: scripts/check-package.sh PACKAGE.deb}"
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
lv2_uri="https://plugins.pelmor.audio/grolt" # the plugin's identity, which never changes
factory="$ROOT_DIR/assets/presets/factory"

if [ "$(id -u)" -ne 0 ]; then
    echo "error: the check installs the package: run it as root" >&2
    exit 1
fi

status() { dpkg-query -W -f='${db:Status-Status}' grolt 2>/dev/null || true; }

if [ -n "$(status)" ] && [ "$(status)" != "not-installed" ]; then
    echo "error: grolt is installed on this machine ($(status)); the check would remove it. Remove it first." >&2
    exit 1
fi

work="$(mktemp -d)"

cleanup() {
    if [ -n "$(status)" ] && [ "$(status)" != "not-installed" ]; then
        say "purging the package"
        dpkg --purge grolt >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    printf '  FAIL  %s\n' "$*"
    failures=$((failures + 1))
}

# The label hosts show for a factory preset (its path inside the bank): "Bank - Name", the name
# alone at the bank's top.
label_of() {
    local bank name
    bank="$(dirname "$1")"
    name="$(basename "$1" .pmpreset)"

    if [ "$bank" = "." ]; then
        printf '%s' "$name"
    else
        printf '%s' "${bank//\// - } - $name"
    fi
}

# Everything run from the installed package gets folders of its own: nothing goes to root's home.
mkdir -p "$work/home" "$work/config" "$work/data"
isolated() {
    env -u MIRVAK_COMMON_DATA_DIR HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
        MIRVAK_NO_NETWORK=1 "$@"
}

#==================================================================================================
say "checking the package's contents and control fields"
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^\.\?$' | sort >"$work/paths"

expected=(
    "/usr/lib/vst3/Grolt.vst3/Contents/$(uname -m)-linux/Grolt.so"
    /usr/lib/lv2/Grolt.lv2/libGrolt.so
    /usr/lib/lv2/Grolt.lv2/manifest.ttl
    /usr/lib/lv2/Grolt.lv2/dsp.ttl
    /usr/lib/lv2/Grolt.lv2/ui.ttl
    /usr/lib/vst/Grolt.so
    /usr/bin/Grolt
    /usr/bin/grolt-render
    /usr/share/Pelmor/Grolt/DesignersPresets
    /usr/share/applications/grolt.desktop
    /usr/share/icons/hicolor/scalable/apps/grolt.svg
    /usr/share/icons/hicolor/48x48/apps/grolt.png
    /usr/share/man/man1/grolt-render.1.gz
    /usr/share/man/man1/Grolt.1.gz
    /usr/share/doc/grolt/copyright
    /usr/share/doc/grolt/changelog.gz
    /usr/share/doc/grolt/DejaVu-LICENSE.txt
)

# The factory banks as in the source tree, and each factory preset as a VST3 preset file.
presets=0
while IFS= read -r -d '' file; do
    relative="${file#"$factory"/}"
    expected+=("/usr/share/Pelmor/Grolt/presets/$relative")
    expected+=("/usr/share/vst3/presets/Pelmor/Grolt/$(label_of "$relative").vstpreset")
    presets=$((presets + 1))
done < <(find "$factory" -name '*.pmpreset' -print0)

while IFS= read -r -d '' file; do
    expected+=("/usr/share/Pelmor/Grolt/midi/${file#"$ROOT_DIR/assets/presets/midi/"}")
done < <(find "$ROOT_DIR/assets/presets/midi" -name '*.pmpreset' -print0)

for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/paths" || fail "the package lacks $path"
done

# One LV2 preset file per factory preset, and the host's Default (every parameter at its default).
lv2_presets="$(grep -c '^/usr/lib/lv2/Grolt.lv2/presets/.*\.ttl$' "$work/paths" || true)"
[ "$lv2_presets" -eq "$((presets + 1))" ] || fail "$lv2_presets LV2 preset files for $presets factory presets and Default"
grep -qxF /usr/lib/lv2/Grolt.lv2/presets/default.ttl "$work/paths" || fail "the package lacks the LV2 Default preset"

grep -v '^/usr/' "$work/paths" | grep -qvx '/usr' && fail "files outside /usr: $(grep -v '^/usr' "$work/paths" | head -3)"

for field in Package Version Architecture Maintainer Depends Description Section; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the control field $field is empty"
done

version="$(project_version)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "Depends has no computed libc6 version: $(dpkg-deb -f "$deb" Depends)"

# Text files (presets, Turtle, desktop entry, manual pages) must not name the build machine's
# folders; the binaries hold the source paths of JUCE's assertion messages, which is expected.
mkdir -p "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
while IFS= read -r -d '' file; do
    case "$(file -b "$file")" in ELF*) continue ;; esac
    name="${file#"$work/unpacked"}"

    for folder in "$ROOT_DIR" "$BUILD_DIR"; do
        if zcat -f "$file" | grep -aqF "$folder"; then fail "$name names $folder"; fi
    done
done < <(find "$work/unpacked" -type f -print0)

# Built as users get them: JUCE's assertions are not logged (nothing for a host's error output).
while IFS= read -r -d '' file; do
    case "$(file -b "$file")" in ELF*) ;; *) continue ;; esac
    if grep -aqF "JUCE Assertion failure" "$file"; then fail "${file#"$work/unpacked"} logs JUCE's assertions"; fi
done < <(find "$work/unpacked" -type f -print0)

#==================================================================================================
say "installing the package"
existing="$work/existing"
while IFS= read -r path; do
    [ -e "$path" ] && printf '%s\n' "$path"
done <"$work/paths" >"$existing"

# Trees of the package's own, with whatever the installed plugins may create in them.
trees=(/usr/lib/vst3/Grolt.vst3 /usr/lib/lv2/Grolt.lv2 /usr/lib/vst/Grolt.so /usr/share/Pelmor
    /usr/share/vst3/presets/Pelmor /usr/share/doc/grolt /opt/Pelmor "$HOME/.config/Pelmor" "$HOME/.lv2/Grolt.lv2")
snapshot() {
    local t
    for t in "${trees[@]}"; do
        if [ -e "$t" ]; then find "$t"; fi
    done | sort
    ls /var/lib/dpkg/info/grolt.* 2>/dev/null || true
}
snapshot >"$work/before"

dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1 || { cat "$work/dpkg-install.log"; fail "dpkg -i failed"; exit 1; }
[ "$(status)" = "installed" ] || fail "dpkg reports grolt as '$(status)' after installing it"

say "running the installed grolt-render"
reported="$(isolated /usr/bin/grolt-render --version)" || fail "grolt-render --version failed"
[ "$reported" = "grolt-render $version" ] || fail "grolt-render --version said '$reported'"
sample="Drive and Saturation/Fuzz Wall.pmpreset"
isolated /usr/bin/grolt-render --quiet --preset "/usr/share/Pelmor/Grolt/presets/$sample" \
    --save-preset "$work/saved.pmpreset" || fail "grolt-render did not load an installed factory preset"
drive() { grep -o 'drive="[^"]*"' "$1" 2>/dev/null || true; }
[ -n "$(drive "$factory/$sample")" ] && [ "$(drive "$work/saved.pmpreset")" = "$(drive "$factory/$sample")" ] ||
    fail "the preset grolt-render saved from '$sample' has not its drive"

say "the installed LV2 presets, as lv2info lists them"
isolated env LV2_PATH=/usr/lib/lv2 lv2info "$lv2_uri" >"$work/lv2info" 2>&1 || fail "lv2info does not find $lv2_uri"
sed -n '/^[[:space:]]*Presets:/,/^[[:space:]]*$/p' "$work/lv2info" | sed -e 's/^[[:space:]]*\(Presets:\)\{0,1\}[[:space:]]*//' |
    grep -v '^$' >"$work/labels" || true
sed 's/^/    /' "$work/labels"

while IFS= read -r -d '' file; do
    label="$(label_of "${file#"$factory"/}")"
    grep -qxF "$label" "$work/labels" || fail "lv2info does not list the preset '$label'"
done < <(find "$factory" -name '*.pmpreset' -print0)

[ "$(wc -l <"$work/labels")" -eq $((presets + 1)) ] ||
    fail "lv2info lists $(wc -l <"$work/labels") presets, not the $presets factory presets and the plugin's default program"

say "loading the installed plugins from the system's folders"
isolated "$BUILD_DIR/bin/grolt-validate" --level 1 --seed 7 /usr/lib/vst3/Grolt.vst3 || fail "the installed VST3 fails the validator"
isolated "$BUILD_DIR/bin/grolt-validate" --level 1 --seed 7 "$lv2_uri" || fail "the installed LV2 fails the validator"
isolated env GROLT_TEST_INSTALLED_PREFIX=/usr xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/tests/grolt_host_tests" \
    --gtest_filter='Formats/HostedPlugin.*:Formats/FactoryPresets.*' || fail "the host tests fail on the installed plugins"

# Those tests open the installed plugins' editors: a package's never checks for updates.
if grep -rqs "lastVersionCheck" "$work/config"; then fail "an installed plugin's editor checked for updates"; fi

#==================================================================================================
say "removing and purging the package"
dpkg -r grolt >"$work/dpkg-remove.log" 2>&1 || { cat "$work/dpkg-remove.log"; fail "dpkg -r failed"; }
dpkg --purge grolt >>"$work/dpkg-remove.log" 2>&1 || { cat "$work/dpkg-remove.log"; fail "dpkg --purge failed"; }
[ "$(status)" = "not-installed" ] || [ -z "$(status)" ] || fail "dpkg reports grolt as '$(status)' after purging it"

while IFS= read -r path; do
    if [ -e "$path" ] && ! grep -qxF "$path" "$existing"; then fail "left behind: $path"; fi
done <"$work/paths"

snapshot >"$work/after"
if ! diff -u "$work/before" "$work/after" >"$work/snapshot.diff"; then
    fail "the package's folders differ from before it was installed:"
    sed 's/^/    /' "$work/snapshot.diff"
fi

if [ "$failures" -eq 0 ]; then
    say "package check passed: contents, install, the installed plugins and presets, removal"
else
    say "package check: $failures failure(s)"
    exit 1
fi
