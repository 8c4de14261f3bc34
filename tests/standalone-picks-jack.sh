#!/bin/sh
# With a JACK server running and no audio device chosen yet, the Standalone app plays through JACK
# (its ports appear on the server), not through ALSA. Runs its own dummy server under a name of its
# own, so nothing else on the machine is touched. Usage: standalone-picks-jack.sh PATH-TO-STANDALONE.
# Exit 77 (skipped) without a display or without jackd.
[ -n "$DISPLAY" ] || exit 77
command -v jackd >/dev/null 2>&1 && command -v jack_lsp >/dev/null 2>&1 || exit 77

HOME="$(mktemp -d)"
JACK_DEFAULT_SERVER="grolt-test-$$"
export HOME JACK_DEFAULT_SERVER
unset XDG_CONFIG_HOME

# An ALSA device that always opens (a sink that discards), as on a machine with a sound card: JUCE
# would take it, as the first audio system with a device, where JACK is not chosen on purpose.
cat >"$HOME/.asoundrc" <<'ALSA'
pcm.!default {
    type null
    hint { show on description "Discards what it is given" }
}
ALSA
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$HOME/jackd.log" 2>&1 &
server=$!
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; kill $server 2>/dev/null; wait 2>/dev/null; rm -rf "$HOME"' EXIT

for attempt in $(seq 1 40); do
    jack_lsp >/dev/null 2>&1 && break
    sleep 0.25
done
jack_lsp >/dev/null 2>&1 || { echo "the dummy JACK server did not start"; cat "$HOME/jackd.log"; exit 1; }

"$1" >"$HOME/app.log" 2>&1 &
app=$!

for attempt in $(seq 1 40); do
    sleep 0.5
    if jack_lsp | grep -q '^Grolt:'; then
        echo "on JACK: $(jack_lsp | grep '^Grolt:' | tr '\n' ' ')"
        exit 0
    fi
done

echo "the app did not appear on the JACK server; its ports:"
jack_lsp
exit 1
