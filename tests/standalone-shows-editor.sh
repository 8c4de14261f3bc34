#!/bin/sh
# The Standalone app opens its window with Grolt's editor in it, on a display with no audio device.
# Usage: standalone-shows-editor.sh PATH-TO-STANDALONE. Exit 77 (skipped) without a display.
[ -n "$DISPLAY" ] || exit 77
command -v xwininfo >/dev/null 2>&1 || { echo "xwininfo (x11-utils) is missing"; exit 1; }

HOME="$(mktemp -d)"
export HOME
"$1" >/dev/null 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; rm -rf "$HOME"' EXIT

# The window appears within a few seconds; its size holds the editor (750 x 316) and the app's bar.
# The app maps its window before it sizes it to the editor (a slow sanitizer build can be seen
# at 128 x 128 for a moment), so a small window is only a failure if it stays small.
size=""
for attempt in $(seq 1 20); do
    sleep 1
    line="$(xwininfo -root -tree | grep '"Grolt"' | head -n 1)"
    [ -n "$line" ] || continue
    size="$(echo "$line" | grep -o '[0-9]*x[0-9]*+' | head -n 1 | tr -d '+')"
    width="${size%x*}"
    height="${size#*x}"
    if [ "$width" -ge 750 ] && [ "$height" -ge 316 ]; then
        echo "window: $size"
        exit 0
    fi
done

if [ -n "$size" ]; then
    echo "window: $size"
    echo "the window stayed too small for the editor"
else
    echo "no Grolt window appeared"
fi
exit 1
