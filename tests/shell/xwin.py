#!/usr/bin/env python3
"""What a window looks like on the X server, read with python-xlib.
    xwin.py pixels ID X,Y ...       colours at points of the window, "#rrggbb" each, as JSON
    xwin.py watch ID X,Y SECONDS    the colour at one point, read over and over from the
                                    moment the window exists: JSON list of distinct colours
    xwin.py shot ID FILE.png        the window's picture
    xwin.py hints ID                JSON {"transientFor": id or null, "modal": bool}
ID may be 0x-prefixed."""
import json
import struct
import sys
import time
import zlib

from Xlib import X, display, error

d = display.Display()


def window(text):
    return d.create_resource_object("window", int(text, 0))


def grab(win, x, y, w, h):
    image = win.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    return image.data  # BGRX, 4 bytes a pixel at depth 24


def colour(data, offset):
    b, g, r = data[offset], data[offset + 1], data[offset + 2]
    return "#%02x%02x%02x" % (r, g, b)


def pixels(win, points):
    out = []
    for p in points:
        x, y = (int(v) for v in p.split(","))
        out.append(colour(grab(win, x, y, 1, 1), 0))
    return out


def watch(win, point, seconds):
    x, y = (int(v) for v in point.split(","))
    seen = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            c = colour(grab(win, x, y, 1, 1), 0)
        except error.XError:
            c = None  # not mapped yet
        if c and (not seen or seen[-1] != c):
            seen.append(c)
        time.sleep(0.01)
    return seen


def shot(win, path):
    geo = win.get_geometry()
    w, h = geo.width, geo.height
    data = grab(win, 0, 0, w, h)
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        row = data[y * w * 4:(y + 1) * w * 4]
        for x in range(w):
            rows += bytes((row[4 * x + 2], row[4 * x + 1], row[4 * x]))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hints(win):
    transient = win.get_wm_transient_for()
    state = win.get_full_property(d.intern_atom("_NET_WM_STATE"), X.AnyPropertyType)
    modal = d.intern_atom("_NET_WM_STATE_MODAL")
    return {"transientFor": transient.id if transient else None,
            "modal": bool(state and modal in state.value)}


if __name__ == "__main__":
    cmd, target = sys.argv[1], window(sys.argv[2])
    if cmd == "pixels":
        print(json.dumps(pixels(target, sys.argv[3:])))
    elif cmd == "watch":
        print(json.dumps(watch(target, sys.argv[3], float(sys.argv[4]))))
    elif cmd == "shot":
        shot(target, sys.argv[3])
    elif cmd == "hints":
        print(json.dumps(hints(target)))
    d.close()
