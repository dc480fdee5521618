#!/usr/bin/env python3
"""What a window looks like on the X server, read with python-xlib.
    xwin.py pixels ID X,Y ...       colours at points of the window, "#rrggbb" each, as JSON
    xwin.py watch TITLE SECONDS X,Y ...
                                    waits for a window titled TITLE to be mapped, then reads
                                    the colours at points of it over and over: for each point
                                    the JSON list of the colours it showed, in order, repeats
                                    left out. With UNTIL=#rrggbb as the last argument it stops
                                    as soon as the first point shows that colour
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


def find_mapped(title, seconds):
    root = d.screen().root
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for child in root.query_tree().children:
            try:
                if child.get_wm_name() == title and child.get_attributes().map_state == X.IsViewable:
                    return child
            except error.XError:
                pass
        time.sleep(0.005)
    return None


def watch(win, seconds, points):
    until = points.pop()[len("UNTIL="):] if points and points[-1].startswith("UNTIL=") else None
    at = [tuple(int(v) for v in p.split(",")) for p in points]
    seen = [[] for _ in at]
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for (x, y), trail in zip(at, seen):
            try:
                c = colour(grab(win, x, y, 1, 1), 0)
            except error.XError:
                c = None  # not mapped yet
            if c and (not trail or trail[-1] != c):
                trail.append(c)
        if until and until in seen[0]:
            break
        time.sleep(0.005)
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
    cmd = sys.argv[1]
    if cmd == "watch":
        found = find_mapped(sys.argv[2], 30)
        print(json.dumps(watch(found, float(sys.argv[3]), sys.argv[4:]) if found else None))
        d.close()
        sys.exit(0)
    target = window(sys.argv[2])
    if cmd == "pixels":
        print(json.dumps(pixels(target, sys.argv[3:])))
    elif cmd == "shot":
        shot(target, sys.argv[3])
    elif cmd == "hints":
        print(json.dumps(hints(target)))
    d.close()
