#!/usr/bin/env python3
"""The Windows Standalone under Wine on a virtual X server of its own: its window must show
Grolt's editor at 750 x 316, a screenshot of it is written, and a mouse drag on the Drive knob must
turn it (the knob's pixels change, the rest of the editor's stay as they were).

    standalone-editor.py [--no-drag] GROLT_EXE SCREENSHOT.png

--no-drag stops after the screenshot (under Wine 8 and Xvfb the synthetic drag does not reach
the editor: see the README's Windows section).

WINE names the Wine loader (default /usr/lib/wine/wine64); WINEPREFIX comes from the environment.
The screen is read from Xvfb's frame buffer file (XWD) and written as PNG without other tools;
the mouse is driven through the XTest extension."""

import ctypes
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WIDTH, HEIGHT = 750, 316


def read_xwd(path):
    """Width, height and rows of (r, g, b) bytes of a 24/32-bit XWD file."""
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    if bits_per_pixel != 32:
        raise ValueError(f"XWD with {bits_per_pixel} bits per pixel")
    start = header_size + ncolors * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    return width, height, rows


def write_png(path, rows, width, height):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path + ".tmp", "wb") as f:
        f.write(png)
    os.replace(path + ".tmp", path)


def crop(rows, x, y, w, h):
    return [r[x * 3:(x + w) * 3] for r in rows[y:y + h]]


def grolt_window(display):
    """The position and size of the largest window named Grolt, or None."""
    out = subprocess.run(["xwininfo", "-root", "-tree", "-display", display], capture_output=True, text=True).stdout
    best = None
    for line in out.splitlines():
        if '"Grolt"' not in line:
            continue
        m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)", line)
        if m:
            w, h, ax, ay = int(m[1]), int(m[2]), int(m[5]), int(m[6])
            if best is None or w * h > best[2] * best[3]:
                best = (ax, ay, w, h)
    return best


class Mouse:
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.dpy = ctypes.c_void_p(self.x11.XOpenDisplay(display.encode()))
        if not self.dpy:
            raise RuntimeError("cannot open " + display)

    def _flush(self):
        self.x11.XFlush(self.dpy)
        time.sleep(0.03)  # lets Wine turn each X event into a Windows message of its own

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self._flush()

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self._flush()


def wait_for(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    return condition()


def main():
    args = sys.argv[1:]
    drag = "--no-drag" not in args
    args = [a for a in args if a != "--no-drag"]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    exe, screenshot = args
    wine = os.environ.get("WINE", "/usr/lib/wine/wine64")
    fb = tempfile.mkdtemp()
    # Xvfb picks a free display itself and names it on the pipe.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-fbdir", fb,
                             "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as names:
        display = ":" + names.readline().strip()
    env = dict(os.environ, DISPLAY=display)
    app = None
    try:
        frame = os.path.join(fb, "Xvfb_screen0")
        if not wait_for(lambda: os.path.exists(frame), 10):
            print("Xvfb did not start")
            return 1
        app = subprocess.Popen([wine, exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # The window is mapped before it is sized to the editor: wait for its full size.
        window = wait_for(lambda: (w := grolt_window(display)) and w[2] >= WIDTH and w[3] >= HEIGHT and w, 60)
        if not window:
            print(f"no Grolt window of at least {WIDTH} x {HEIGHT} appeared: {grolt_window(display)}")
            return 1
        x, y, w, h = window
        print(f"window at {x},{y}, {w} x {h}")

        # The editor fills the bottom of the client area, under the Standalone's own bar, inside
        # the frame Wine draws around the window (as wide at the bottom as at the sides).
        border = (w - WIDTH) // 2
        ex, ey = x + border, y + h - border - HEIGHT

        def editor_pixels():
            _, _, rows = read_xwd(frame)
            return crop(rows, ex, ey, WIDTH, HEIGHT)

        mouse = Mouse(display)
        mouse.move(0, 0)  # no pointer over the editor in the picture

        # Painted once nothing changes between two reads.
        previous = [None]

        def settled():
            now = editor_pixels()
            same = now == previous[0] and any(r.count(r[:3]) * 3 != len(r) for r in now)
            previous[0] = now
            return same

        if not wait_for(settled, 30):
            print("the editor never finished painting")
            return 1
        before = previous[0]
        write_png(screenshot, before, WIDTH, HEIGHT)
        print("screenshot: " + screenshot)
        if not drag:
            return 0

        # A drag up on the Drive knob turns it; its pixels change, the far corner's do not.
        kx, ky = ex + KNOB[0], ey + KNOB[1]
        # Wine turns X events into Windows messages at its own pace: the pointer rests on the knob
        # before the press, and the drag goes in small steps.
        for step in range(5):
            mouse.move(kx + step, ky)
        time.sleep(0.5)
        # A first click only activates a window that is not the active one.
        mouse.button(True)
        mouse.button(False)
        time.sleep(0.5)
        mouse.button(True)
        time.sleep(0.3)
        for step in range(1, 31):
            mouse.move(kx, ky - 3 * step)
        time.sleep(0.3)
        mouse.button(False)
        mouse.move(0, 0)

        previous[0] = None
        wait_for(settled, 10)
        after = previous[0]
        def changed(x0, y0, x1, y1):
            return any(before[r][x0 * 3:x1 * 3] != after[r][x0 * 3:x1 * 3] for r in range(y0, y1))

        knob_moved = changed(KNOB[0] - 40, KNOB[1] - 40, KNOB[0] + 40, KNOB[1] + 40)
        # The dry and wet faders, far from the knob, stay as they were.
        faders_kept = not changed(590, 80, 720, 250)
        write_png(os.path.splitext(screenshot)[0] + "-after-drag.png", after, WIDTH, HEIGHT) if os.environ.get(
            "GROLT_KEEP_DRAG_PICTURE") else None
        print(("the drag turned the knob" if knob_moved else "the drag left the knob as it was")
              + ("" if faders_kept else "; and the faders changed too"))
        return 0 if knob_moved and faders_kept else 1
    finally:
        if app is not None:
            app.kill()
            app.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(fb, ignore_errors=True)


# The Drive knob's centre in the editor at its default size.
KNOB = (66, 100)

if __name__ == "__main__":
    sys.exit(main())
