#!/usr/bin/env bash
# Runs a command on the current X display with an XSETTINGS manager (xsettingsd) serving the
# theme name and the window scale. Without one, JUCE asks `gsettings` for them in a child process;
# in a sanitizer build the forked child can deadlock in the sanitizer's allocator before it runs
# gsettings, and is left spinning after the test is done. The values are those gsettings gives a
# plain desktop (a light theme, scale 1), so nothing a test sees changes.
#   scripts/with-xsettings.sh COMMAND [ARGS...]     (DISPLAY must be set)
set -euo pipefail

if ! command -v xsettingsd >/dev/null || [ -z "${DISPLAY:-}" ]; then
    exec "$@"
fi

dir="$(mktemp -d "${TMPDIR:-/tmp}/grolt-xsettings.XXXXXX")"
printf 'Net/ThemeName "Adwaita"\nGdk/WindowScalingFactor 1\n' >"$dir/settings"
xsettingsd -c "$dir/settings" >"$dir/log" 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true; rm -rf "$dir"' EXIT

# Until it owns the settings selection, a program starting would still ask gsettings.
for _ in $(seq 1 100); do
    grep -q "Took ownership" "$dir/log" && break
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.05
done

"$@"
