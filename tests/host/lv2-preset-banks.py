#!/usr/bin/env python3
"""The LV2 bundle's presets as hosts' menus see them: every factory preset once, labelled
"Bank - Name", in a pset:Bank named after its folder; Default at the bank's top, first; the
manifest lists them in the bank's order (by bank, then by name), since lilv gives hosts no order
of its own. With lv2info installed, lilv must read the same set.

usage: lv2-preset-banks.py BUNDLE URI FACTORY_BANK_FOLDER
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile


def main ():
    bundle, uri, bank = sys.argv[1:4]
    manifest = open (os.path.join (bundle, "manifest.ttl")).read ()
    blocks = [b for b in re.split (r"\n\s*\n", manifest) if b.startswith ("<")]
    failures = []

    def check (ok, what):
        if not ok:
            failures.append (what)

    banks = {}  # URI -> label
    presets = []  # (label, bank URI or None), manifest order
    for block in blocks:
        subject = block.split ()[0]
        label = re.search (r'rdfs:label "((?:[^"\\]|\\.)*)"', block)
        if "a pset:Bank" in block:
            check (label is not None, "the bank %s has a label" % subject)
            check (subject not in banks, "the bank %s is described once" % subject)
            banks[subject] = label.group (1) if label else ""
        elif "a pset:Preset" in block:
            bank_ref = re.search (r"pset:bank (<[^>]+>)", block)
            check (re.search (r"lv2:appliesTo <%s>" % re.escape (uri), block) is not None, "%s applies to the plugin" % subject)
            presets.append ((label.group (1) if label else "", bank_ref.group (1) if bank_ref else None))

    # The bank on disk, in the browser's order.
    wanted = []
    for folder in sorted (os.listdir (bank)):
        path = os.path.join (bank, folder)
        if os.path.isdir (path):
            for name in sorted (f[:-len (".pmpreset")] for f in os.listdir (path) if f.endswith (".pmpreset")):
                wanted.append ((folder, name))

    check (presets[:1] == [("Default", None)], "Default comes first, in no bank: %s" % presets[:1])
    listed = presets[1:]
    check ([label for label, _ in listed] == ["%s - %s" % w for w in wanted],
           "the factory presets in the bank's order:\n  %s\nnot\n  %s" % ([l for l, _ in listed], ["%s - %s" % w for w in wanted]))
    for (label, bank_ref), (folder, _) in zip (listed, wanted):
        check (bank_ref in banks and banks[bank_ref] == folder,
               "%s is in the bank '%s', not %s" % (label, folder, banks.get (bank_ref, bank_ref)))
    check (sorted (banks.values ()) == sorted ({f for f, _ in wanted}), "one bank a folder: %s" % sorted (banks.values ()))

    # lilv (through lv2info) reads the same presets.
    if shutil.which ("lv2info"):
        with tempfile.TemporaryDirectory () as folder:
            shutil.copytree (bundle, os.path.join (folder, os.path.basename (bundle.rstrip ("/"))))
            out = subprocess.run (["lv2info", uri], env=dict (os.environ, LV2_PATH=folder), capture_output=True, text=True).stdout
            section = out.split ("Presets:", 1)[1].split ("Port 0:", 1)[0] if "Presets:" in out else ""
            read = sorted (l.strip () for l in section.splitlines () if l.strip ())
            check (read == sorted (l for l, _ in presets), "lilv reads the listed presets: %s" % read)

    for f in failures:
        print ("FAIL:", f)
    print ("%d failure(s)" % len (failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit (main ())
