#!/usr/bin/env python3
"""Renders a table of settings with the Linux grolt-render and with the Windows grolt-render.exe
(under Wine) on the same input and compares the two outputs sample by sample: the largest
difference must stay within the tolerance. Prints one line per setting, the largest difference
and where it is, and the number of settings that came out bit-identical.

    render-compare.py LINUX_RENDER WINDOWS_RENDER_EXE INPUT.wav PRESETS_DIR WORK_DIR

WINE names the Wine loader (default /usr/lib/wine/wine64); WINEPREFIX and WINEDEBUG are taken
from the environment."""

import array
import os
import struct
import subprocess
import sys

TOLERANCE = 1e-6


def read_float_wav(path):
    """The samples of a 32-bit float WAV file (interleaved) and its channel count."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, channels, fmt, samples = 12, None, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            fmt, channels = struct.unpack("<HH", body[0:4])
            bits = struct.unpack("<H", body[14:16])[0]
            if fmt == 0xFFFE:
                fmt = struct.unpack("<H", body[24:26])[0]
            if fmt != 3 or bits != 32:
                raise ValueError(f"{path}: not 32-bit float")
        elif chunk == b"data":
            samples = array.array("f")
            samples.frombytes(body[:len(body) // 4 * 4])
        pos += 8 + size + (size & 1)
    if samples is None or channels is None:
        raise ValueError(f"{path}: no data")
    return samples, channels


def windows_path(path):
    # Wine shows the Linux file system as drive Z:.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def settings_table(presets_dir):
    table = [("defaults", [])]
    for folder, _, files in sorted(os.walk(presets_dir)):
        for name in sorted(files):
            if name.endswith(".pmpreset"):
                table.append((f"preset {os.path.basename(folder)}/{name[:-9]}", ["--preset", os.path.join(folder, name)]))
    lfo = ["--set", "driveModDepth=60", "--set", "crushModDepth=40", "--set", "drive=40", "--set", "lfoSyncOrFree=0",
           "--set", "lfoFreeRate=3"]
    for shape, label in enumerate(["sine", "square", "tri", "rand"]):
        table.append((f"lfo {label}", lfo + ["--set", f"lfoWaveform={shape}"]))
    table.append(("lfo synced 1/16", ["--set", "drive=50", "--set", "driveModDepth=80", "--set", "lfoSyncOrFree=1",
                                      "--set", "lfoSyncedPeriod=25", "--set", "lfoWaveform=2"]))
    table.append(("lowpass", ["--set", "filterType=0", "--set", "lowpassFreq=900", "--set", "lowpassRes=0.8",
                              "--set", "drive=30"]))
    table.append(("hipass", ["--set", "filterType=1", "--set", "hipassFreq=2500", "--set", "hipassRes=0.6",
                             "--set", "crush=40"]))
    table.append(("moving ladder", ["--set", "filterType=0", "--set", "lowpassFreq=1200", "--set", "lowpassRes=0.9",
                                    "--set", "filterFreqModDepth=90", "--set", "filterResModDepth=30",
                                    "--set", "lfoSyncOrFree=0", "--set", "lfoFreeRate=4", "--set", "lfoWaveform=0",
                                    "--set", "drive=60", "--set", "downsamp=20"]))
    return table


def main():
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    linux, windows, source, presets, work = sys.argv[1:]
    wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
    os.makedirs(work, exist_ok=True)

    worst, worst_name, identical, failures = 0.0, "", 0, []
    table = settings_table(presets)

    for index, (name, options) in enumerate(table):
        out_linux = os.path.join(work, f"{index:02d}-linux.wav")
        out_windows = os.path.join(work, f"{index:02d}-windows.wav")
        win_options = [windows_path(o) if o.startswith("/") else o for o in options]
        subprocess.run([linux, "--quiet", "--force", *options, source, out_linux], check=True)
        # Wine's own notices (it cannot read the Linux disk's volume serial) go to standard error:
        # shown only when the run fails.
        run = subprocess.run([wine, windows, "--quiet", "--force", *win_options, windows_path(source),
                              windows_path(out_windows)], stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            failures.append(name)
            print(f"FAIL {name}: grolt-render.exe exited with {run.returncode}")
            continue
        a, ca = read_float_wav(out_linux)
        b, cb = read_float_wav(out_windows)
        if ca != cb or len(a) != len(b):
            failures.append(name)
            print(f"FAIL {name}: {len(a) // ca} frames x {ca} on Linux, {len(b) // cb} x {cb} on Windows")
            continue
        diffs = [abs(x - y) for x, y in zip(a, b)]
        largest = max(diffs) if diffs else 0.0
        where = diffs.index(largest) // ca if diffs else 0
        same = a.tobytes() == b.tobytes()
        identical += same
        if largest > worst:
            worst, worst_name = largest, f"{name} (frame {where})"
        status = "ok  " if largest <= TOLERANCE else "FAIL"
        if largest > TOLERANCE:
            failures.append(name)
        print(f"{status} {name}: max |difference| {largest:.3g}" + (" (bit-identical)" if same else f" at frame {where}"))

    print(f"{len(table)} settings, {identical} bit-identical; largest difference {worst:.3g}"
          + (f" in {worst_name}" if worst_name else ""))
    if failures:
        print("beyond " + str(TOLERANCE) + ": " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
