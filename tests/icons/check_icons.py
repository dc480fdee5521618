#!/usr/bin/env python3
"""Checks the committed icon files: that they are exactly what
tools/make_icons.sh draws from icons/icon.svg, and that the icon group and
the Apple icon file hold the sizes Windows Explorer and macOS look for.

    check_icons.py        exits non-zero when a check fails
"""

import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ICONS = os.path.join(ROOT, "icons")
SCRIPT = os.path.join(ROOT, "tools", "make_icons.sh")

NAMES = ("32x32.png", "128x128.png", "128x128@2x.png", "icon.png", "icon.ico", "icon.icns")
PNG_FILES = (("32x32.png", 32), ("128x128.png", 128), ("128x128@2x.png", 256), ("icon.png", 256))

passed = 0
failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAIL %s%s" % (name, ": " + detail if detail else ""))


def read(name):
    with open(os.path.join(ICONS, name), "rb") as f:
        return f.read()


def pngChunks(data):
    """(kind, payload) of each chunk, checking every CRC on the way."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, out = 8, []
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        payload = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if len(payload) != length or zlib.crc32(kind + payload) != crc:
            raise ValueError("bad chunk %r" % kind)
        out.append((kind, payload))
        pos += 12 + length
    return out


def pngHeader(data):
    """Width, height, bit depth, colour type, ... of a PNG's IHDR chunk."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG with its IHDR first")
    return struct.unpack(">IIBBBBB", data[16:29])


def checkRegenerates():
    with tempfile.TemporaryDirectory() as out:
        result = subprocess.run(["bash", SCRIPT, out], capture_output=True)
        check("make_icons runs", result.returncode == 0, result.stderr.decode(errors="replace"))
        made = sorted(os.listdir(out))
        check("make_icons writes exactly the icon files", made == sorted(NAMES), repr(made))
        for name in NAMES:
            path = os.path.join(out, name)
            fresh = open(path, "rb").read() if os.path.exists(path) else None
            check("committed %s is what make_icons draws" % name, fresh == read(name),
                  "run tools/make_icons.sh and commit icons/")


def checkPngFiles():
    for name, size in PNG_FILES:
        try:
            header = pngHeader(read(name))
        except (ValueError, struct.error) as e:
            check("%s reads" % name, False, str(e))
            continue
        check("%s is %dx%d, 8-bit RGBA" % (name, size, size), header[:4] == (size, size, 8, 6), repr(header))


def checkPagePicture():
    # Packed into the executable as the page file "/icon.png".
    header = pngHeader(read("icon.png"))
    check("icon.png is 256x256, 8-bit, colour type 6 (RGBA)", header[:4] == (256, 256, 8, 6), repr(header))


def checkIco():
    data = read("icon.ico")
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    check("ico header is an icon group", (reserved, kind) == (0, 1), repr((reserved, kind)))
    check("ico holds six images", count == 6, str(count))
    sizes, end = [], 6 + 16 * count
    for i in range(count):
        w, h, colours, res, planes, bpp, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        side = w or 256
        sizes.append(side)
        image = data[offset:offset + length]
        check("ico entry %d is square" % i, w == h, repr((w, h)))
        check("ico entry %d is 32 bits per pixel, one plane" % i, (bpp, planes, colours, res) == (32, 1, 0, 0),
              repr((bpp, planes, colours, res)))
        check("ico entry %d lies inside the file" % i, offset >= end and offset + length <= len(data),
              repr((offset, length, len(data))))
        check("ico entry %d is PNG-coded" % i, image[:8] == b"\x89PNG\r\n\x1a\n")
        try:
            header = pngHeader(image)
            check("ico entry %d PNG matches its directory size" % i, header[:4] == (side, side, 8, 6), repr(header))
        except (ValueError, struct.error) as e:
            check("ico entry %d PNG reads" % i, False, str(e))
        end = max(end, offset + length)
    check("ico sizes are 16, 24, 32, 48, 64, 256", sizes == [16, 24, 32, 48, 64, 256], repr(sizes))
    check("ico has nothing after its images", end == len(data), repr((end, len(data))))


def checkIcns():
    data = read("icon.icns")
    check("icns magic", data[:4] == b"icns")
    check("icns length field is the file length", struct.unpack(">I", data[4:8])[0] == len(data))
    expected = {b"icp4": 16, b"icp5": 32, b"ic11": 32, b"ic12": 64, b"ic07": 128, b"ic13": 256, b"ic08": 256}
    pos, found = 8, {}
    while pos + 8 <= len(data):
        kind = data[pos:pos + 4]
        (length,) = struct.unpack(">I", data[pos + 4:pos + 8])
        if length < 8:
            check("icns entry %r has a sane length" % kind, False, str(length))
            break
        try:
            found[kind] = pngHeader(data[pos + 8:pos + length])[:2]
        except (ValueError, struct.error) as e:
            check("icns entry %r is a PNG" % kind, False, str(e))
        pos += length
    check("icns entries fill the file exactly", pos == len(data), repr((pos, len(data))))
    check("icns entries and their sizes", found == {k: (s, s) for k, s in expected.items()}, repr(found))


def main():
    checkRegenerates()
    checkPngFiles()
    checkPagePicture()
    checkIco()
    checkIcns()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
