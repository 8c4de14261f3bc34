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
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    sleep 1
    line="$(xwininfo -root -tree | grep '"Grolt"' | head -n 1)"
    if [ -n "$line" ]; then
        size="$(echo "$line" | grep -o '[0-9]*x[0-9]*+' | head -n 1 | tr -d '+')"
        width="${size%x*}"
        height="${size#*x}"
        echo "window: $size"
        [ "$width" -ge 750 ] && [ "$height" -ge 316 ] && exit 0
        echo "the window is too small for the editor"
        exit 1
    fi
done

echo "no Grolt window appeared"
exit 1
