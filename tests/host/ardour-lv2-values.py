#!/usr/bin/env python3
"""Ardour (its headless Lua host, ardour7-lua) hosting the built LV2 plugin: the values Ardour
shows for the plugin's controls must be the plugin's own, after a preset of the plugin's bundle
and after the session is saved and loaded again, and a value Ardour sets must reach the plugin's
state. Exits 77 (skipped) without ardour7-lua.

usage: ardour-lv2-values.py BUNDLE URI
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

PRESET = "Lo-Fi and Crush - Bit Rot"
SET_BY_ARDOUR = {"drive": (0.5, 50.0), "filterType": (1.0, 1.0)}  # symbol: (normalised, in the state)

# Polls the engine (never a fixed pause): a few process cycles after `since`.
LUA_COMMON = r"""
local uri = "%(uri)s"
local function cycles_after (since)
  local deadline = os.time () + 20
  while AudioEngine:processed_samples () < since + 8 * 1024 do
    if os.time () > deadline then error ("the engine does not run") end
    ARDOUR.LuaAPI.usleep (10000)
  end
end
local function grolt (s)
  for r in s:get_routes ():iter () do
    local i = 0
    while true do
      local proc = r:nth_plugin (i)
      if proc:isnil () then break end
      if proc:display_name () == "Grolt" then return proc:to_plugininsert () end
      i = i + 1
    end
  end
end
local function print_controls (tag, pi)
  local p = pi:plugin (0)
  for i = 0, p:parameter_count () - 1 do
    local port, ok = p:nth_parameter (i, false)
    if ok and p:parameter_is_input (port) and p:parameter_is_control (port) then
      local ac = pi:to_automatable ():automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, port), false)
      if not ac:isnil () then
        print (string.format ("%%s %%d %%.6f", tag, port, ac:get_value ()))
      end
    end
  end
end
"""

LUA_FIRST = LUA_COMMON + r"""
local s = create_session ("%(session)s", "grolt", 48000)
assert (s, "no session")
local tl = s:new_audio_track (2, 2, nil, 1, "Grolt track", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local proc = ARDOUR.LuaAPI.new_plugin (s, uri, ARDOUR.PluginType.LV2, "")
assert (not proc:isnil (), "Ardour does not load the plugin")
tl:front ():add_processor_by_index (proc, 0, nil, true)
local pi = proc:to_plugininsert ()
local p = pi:plugin (0)
local preset = p:preset_by_label ("%(preset)s")
assert (preset, "no preset '%(preset)s'")
assert (p:load_preset (preset), "the preset does not load")
cycles_after (AudioEngine:processed_samples ())
print_controls ("PRESET", pi)
%(sets)s
cycles_after (AudioEngine:processed_samples ())
print_controls ("SET", pi)
s:save_state ("", false, false, false, false, false)
close_session ()
print ("DONE")
quit ()
"""

LUA_SECOND = LUA_COMMON + r"""
local s = load_session ("%(session)s", "grolt")
assert (s, "the session does not load")
local pi = grolt (s)
assert (pi, "no Grolt in the session")
cycles_after (AudioEngine:processed_samples ())
print_controls ("LOADED", pi)
close_session ()
print ("DONE")
quit ()
"""

JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64 (text):
    """MemoryBlock::fromBase64Encoding: "size." then six bits a character, lowest first."""
    size, _, data = text.partition (".")
    value = 0
    for i, c in enumerate (data):
        value |= JUCE_BASE64.index (c) << (6 * i)
    return value.to_bytes ((len (data) * 6 + 7) // 8, "little")[: int (size)]


def run_lua (script, env, folder, name):
    path = os.path.join (folder, name)
    with open (path, "w") as f:
        f.write (script)
    result = subprocess.run (["ardour7-lua", path], env=env, capture_output=True, text=True, timeout=240)
    if "DONE" not in result.stdout:
        sys.exit ("ardour7-lua failed on %s:\n%s\n%s" % (name, result.stdout, result.stderr))
    return result.stdout


def controls (output, tag):
    return {int (port): float (v) for port, v in re.findall (r"^%s (\d+) ([-0-9.]+)$" % tag, output, re.M)}


def main ():
    if len (sys.argv) != 3:
        sys.exit (__doc__)
    bundle, uri = sys.argv[1:]
    if shutil.which ("ardour7-lua") is None:
        print ("ardour7-lua is not installed")
        return 77

    failures = []

    def check (ok, what):
        if not ok:
            failures.append (what)

    with tempfile.TemporaryDirectory (prefix="grolt-ardour-") as folder:
        lv2 = os.path.join (folder, "lv2")
        shutil.copytree (bundle, os.path.join (lv2, os.path.basename (bundle.rstrip ("/"))))
        env = dict (os.environ, HOME=os.path.join (folder, "home"), XDG_CONFIG_HOME=os.path.join (folder, "config"),
                    LV2_PATH=lv2, MIRVAK_COMMON_DATA_DIR=os.path.join (folder, "common"), MIRVAK_NO_NETWORK="1")

        # The ports as the bundle describes them, and the preset's values for them.
        dsp = open (os.path.join (bundle, "dsp.ttl")).read ()
        ports = {sym: int (i) for i, sym in re.findall (r'lv2:index (\d+) ;\s*lv2:symbol "([A-Za-z_]\w*)"', dsp)}
        manifest = open (os.path.join (bundle, "manifest.ttl")).read ()
        preset_file = re.search (r'rdfs:label "%s" ;(?:(?!\n\n).)*?rdfs:seeAlso <([^>]+)>' % re.escape (PRESET), manifest, re.S).group (1)
        preset_text = open (os.path.join (bundle, preset_file)).read ()
        preset = {sym: float (v) for sym, v in re.findall (r'lv2:symbol "(\w+)" ;\s*pset:value ([-0-9.]+)', preset_text)}
        check (len (preset) == 23, "the preset gives 23 port values, not %d" % len (preset))
        missing = [sym for sym in list (preset) + list (SET_BY_ARDOUR) if sym not in ports]
        if missing or not preset:
            print ("FAIL: no control port for", ", ".join (missing) or "the preset's values")
            return 1

        session = os.path.join (folder, "session")
        sets = "\n".join (
            "pi:to_automatable ():automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, %d), false)"
            ":set_value (%f, PBD.GroupControlDisposition.NoGroup)" % (ports[sym], normalised)
            for sym, (normalised, _) in SET_BY_ARDOUR.items ())
        first = run_lua (LUA_FIRST % dict (uri=uri, session=session, preset=PRESET, sets=sets), env, folder, "first.lua")

        # What Ardour shows after the preset: the preset's values, not zeros.
        shown = controls (first, "PRESET")
        for sym, value in preset.items ():
            check (abs (shown.get (ports[sym], float ("nan")) - value) < 1e-5,
                   "after the preset Ardour shows %s = %s, the preset says %s" % (sym, shown.get (ports[sym]), value))
        check (any (abs (v) > 1e-3 for v in preset.values ()), "the preset is not all zeros")

        # What Ardour set reached the plugin: the state Ardour saved holds it.
        states = [open (f).read () for f in glob.glob (os.path.join (session, "**", "*.ttl"), recursive=True)]
        chunks = [m for text in states for m in re.findall (r'StateString> "([^"]+)"', text)]
        check (len (chunks) == 1, "one plugin state in the saved session, not %d" % len (chunks))
        if chunks:
            xml = juce_base64 (chunks[0]).decode ("utf-8", "replace")
            params = re.search (r"<PARAMS ([^>]*)/>", xml)
            check (params is not None, "the saved state has its parameters")
            if params:
                values = dict (re.findall (r'(\w+)="([^"]*)"', params.group (1)))
                for sym, (_, plain) in SET_BY_ARDOUR.items ():
                    check (abs (float (values.get (sym, "nan")) - plain) < 1e-4,
                           "Ardour set %s, the plugin holds %s" % (sym, values.get (sym)))

        # The session loaded again shows the values it was saved with.
        expected = controls (first, "SET")
        check (all (ports[sym] in expected for sym in preset), "Ardour shows a control for every parameter")
        loaded = controls (run_lua (LUA_SECOND % dict (uri=uri, session=session), env, folder, "second.lua"), "LOADED")
        for sym, port in ports.items ():
            if port in expected:
                check (abs (loaded.get (port, float ("nan")) - expected[port]) < 1e-5,
                       "after loading the session Ardour shows %s = %s, it was saved as %s" % (sym, loaded.get (port), expected[port]))

    for f in failures:
        print ("FAIL:", f)
    print ("%d failure(s)" % len (failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit (main ())
