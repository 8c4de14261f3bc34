#!/usr/bin/python3
"""Measures the quality modes on grolt-render's output: aliasing, the low-pass's -3 dB point, the
dry+wet flatness and the DC the drive leaves.

Usage: measure-quality.py GROLT_RENDER [--quick]

Aliasing: a sine on a prime number of Hz, 1 s analysed after 0.5 s of settling, so that every
harmonic and every alias lands on an exact FFT bin (no window needed); the aliases are the bins that
are neither DC nor a harmonic. Needs python3-numpy.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

RENDER = sys.argv[1]
MODES = ["standard", "2x", "4x", "8x"]
WORK = tempfile.mkdtemp(prefix="grolt-measure-")


def write_wav(path, x, rate):
    """32-bit float, so the input's own quantisation stays far below what is measured."""
    x = np.asarray(x, dtype=np.float64)
    if x.ndim == 1:
        x = np.stack([x, x], 1)
    data = x.astype("<f4").tobytes()
    fmt = (3).to_bytes(2, "little") + (2).to_bytes(2, "little") + rate.to_bytes(4, "little") + \
        (rate * 8).to_bytes(4, "little") + (8).to_bytes(2, "little") + (32).to_bytes(2, "little")
    body = b"WAVE" + b"fmt " + len(fmt).to_bytes(4, "little") + fmt + b"data" + len(data).to_bytes(4, "little") + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + len(body).to_bytes(4, "little") + body)


def read_f32_wav(path):
    data = open(path, "rb").read()
    pos = 12
    while pos < len(data):
        cid, size = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + 8], "little")
        if cid == b"data":
            return np.frombuffer(data[pos + 8:pos + 8 + size], dtype="<f4").reshape(-1, 2)[:, 0].astype(np.float64)
        pos += 8 + size + (size & 1)
    raise RuntimeError("no data chunk in " + path)


def render(x, rate, quality, settings):
    src = os.path.join(WORK, "in.wav")
    out = os.path.join(WORK, "out.wav")
    write_wav(src, x, rate)
    args = [RENDER, "--quiet", "--force", "--format", "f32", "--quality", quality]
    for kv in settings:
        args += ["--set", kv]
    env = dict(os.environ, HOME=WORK, XDG_CONFIG_HOME=WORK)
    subprocess.run(args + [src, out], check=True, env=env)
    return read_f32_wav(out)


WET_ONLY = ["dry=-48", "wet=0"]


def aliasing_dbc(quality, freq, drive, rate=48000):
    # Half a second to settle before the analysed second and half a second after it: the
    # oversampled modes look ahead by their latency, so the end of the file must stay out.
    n = rate
    t = np.arange(rate // 2 + n + rate // 2) / rate
    y = render(0.5 * np.sin(2 * np.pi * freq * t), rate, quality, WET_ONLY + ["bypassFilter=1", "drive=%g" % drive])
    spectrum = np.abs(np.fft.rfft(y[rate // 2:rate // 2 + n])) ** 2
    harmonic = np.zeros(len(spectrum), bool)
    harmonic[np.arange(0, len(spectrum), freq)] = True  # DC and the harmonics
    return 10 * np.log10(spectrum[~harmonic].sum() / spectrum[freq])


def impulse_response(quality, rate, settings, length=1 << 16, amplitude=1e-3):
    x = np.zeros(length)
    x[length // 4] = amplitude
    y = render(x, rate, quality, settings)
    # From a little before the impulse: with the latency compensated, a mode whose phase is not
    # linear answers a few samples ahead of it (only the magnitude is used).
    lead = 64
    return np.fft.rfft(y[length // 4 - lead:] / amplitude, n=length), rate / length


def lowpass_cents(quality, rate, cutoff):
    """The -3 dB point against the analog four-pole ladder's at resonance 0, whose four equal poles
    at the knob put it at knob * sqrt(2^(1/4) - 1); the level is taken against the prototype's at
    200 Hz, where the oversampled modes' DC blocker no longer counts."""
    h, df = impulse_response(quality, rate, WET_ONLY + ["lowpassFreq=%g" % cutoff, "lowpassRes=0"])
    mag = 20 * np.log10(np.abs(h) + 1e-30)
    start = int(200 / df)
    mag -= mag[start] + 40 * np.log10(1 + (start * df / cutoff) ** 2)
    k = start + np.argmax(mag[start:] < -3.0)
    # linear between the bins around the crossing
    f = (k - 1 + (mag[k - 1] + 3.0) / (mag[k - 1] - mag[k])) * df
    return 1200 * np.log2(f / (cutoff * np.sqrt(2 ** 0.25 - 1)))


def flatness(quality, rate=48000):
    h, df = impulse_response(quality, rate, ["dry=0", "wet=0", "bypassFilter=1"])
    f = np.arange(len(h)) * df
    band = (f >= 20) & (f <= 20000)
    mag = 20 * np.log10(np.abs(h[band]) / 2.0)  # dry + wet, each at 0 dB, sum to 2
    return mag.min(), mag.max()


def dc_dbfs(quality, drive, rate=48000):
    t = np.arange(4 * rate) / rate
    w = 2 * np.pi * 101
    y = render(0.5 * np.sin(w * t) + 0.3 * np.cos(2 * w * t), rate, quality, WET_ONLY + ["bypassFilter=1", "drive=%g" % drive])
    return 20 * np.log10(abs(y[2 * rate:3 * rate].mean()) + 1e-20)


def standard_vs(quality, low, rate=48000):
    """Near-linear settings (drive, crush, downsamp 0, low-pass at 1 kHz, resonance 0.5): the
    difference from Standard from `low` Hz to 15 kHz, as a level relative to Standard's output (dB).
    Below a few hundred Hz the oversampled modes' DC blocker makes a difference of its own."""
    rng = np.random.default_rng(5)
    x = 0.25 * rng.standard_normal(3 * rate)
    settings = WET_ONLY + ["lowpassFreq=1000", "lowpassRes=0.5"]
    a = render(x, rate, "standard", settings)[rate:2 * rate]
    b = render(x, rate, quality, settings)[rate:2 * rate]
    fa, fb = np.fft.rfft(a), np.fft.rfft(b)
    f = np.arange(len(fa)) * rate / len(a)
    band = (f >= low) & (f < 15000)
    return 10 * np.log10(np.sum(np.abs(fb[band] - fa[band]) ** 2) / np.sum(np.abs(fa[band]) ** 2))


def main():
    quick = "--quick" in sys.argv
    print("aliasing, 48 kHz, -6 dBFS, filter bypassed, dry off (dBc)")
    cases = [(4999, 50), (4999, 100), (997, 50)] if quick else [(4999, d) for d in (25, 50, 75, 100)] + [(997, d) for d in (25, 50, 75, 100)]
    print("  %-14s" % "Hz / drive" + "".join("%10s" % m for m in MODES))
    for freq, drive in cases:
        print("  %-14s" % ("%d / %d" % (freq, drive)) + "".join("%10.1f" % aliasing_dbc(m, freq, drive) for m in MODES))

    print("low-pass -3 dB point against the analog ladder's (cents), resonance 0")
    for rate in (44100, 48000):
        for cutoff in (1000, 5000, 10000, 15000):
            print("  %6d Hz, %5d Hz:" % (rate, cutoff) + "".join("%10.1f" % lowpass_cents(m, rate, cutoff) for m in MODES))

    print("dry and wet at 0 dB, neutral wet: level 20 Hz..20 kHz, min / max (dB)")
    for m in MODES:
        lo, hi = flatness(m)
        print("  %-9s %+.3f / %+.3f" % (m, lo, hi))

    print("difference from Standard, near-linear settings, up to 15 kHz (dB)")
    print("  %-12s" % "from" + "".join("%10s" % m for m in MODES[1:]))
    for low in (20, 200, 1000):
        print("  %-12s" % ("%d Hz" % low) + "".join("%10.1f" % standard_vs(m, low) for m in MODES[1:]))

    print("DC of 0.5 sin wt + 0.3 cos 2wt (dBFS)")
    for drive in (50, 100):
        print("  drive %3d:" % drive + "".join("%10.1f" % dc_dbfs(m, drive) for m in MODES))


if __name__ == "__main__":
    main()
