#!/usr/bin/env python3
"""Draws the application icon and writes every icon file the build packs.

    make_icons.py [OUT_DIR]      (default: the repository's icons/ folder)

The mark is a white flame on a red rounded square. Every size is drawn from
the same outlines (no scaling of a bitmap), anti-aliased by coverage: each
pixel row is sampled on SUBROWS lines, and along a line the exact covered
length of each pixel is taken.

The output is the same bytes on every run and every machine: the outlines are
cubic curves flattened with plain arithmetic (no trigonometry, whose last bit
differs between maths libraries), and the PNG data stream is compressed by
the small encoder below rather than by the zlib library, whose output is
free to change between its versions and forks.
"""

import os
import struct
import sys
import zlib

RED = (0xD0, 0x02, 0x1B)
WHITE = (0xFF, 0xFF, 0xFF)

SUBROWS = 16
CURVE_STEPS = 24

# Sizes drawn, and where each one goes.
PNG_FILES = (("32x32.png", 32), ("128x128.png", 128), ("128x128@2x.png", 256), ("icon.png", 256))
ICO_SIZES = (16, 24, 32, 48, 64, 256)
# Apple icon types with PNG payloads: small ones, their retina twins, the large.
ICNS_ENTRIES = ((b"icp4", 16), (b"icp5", 32), (b"ic11", 32), (b"ic12", 64), (b"ic07", 128), (b"ic13", 256), (b"ic08", 256))

# --------------------------------------------------------------------------
# Outlines, in a unit square with y pointing down. A shape is a list of
# closed contours; a contour is a start point and cubic segments.

# Quarter-circle handle length for a cubic that stays within 0.03 % of a
# true circle.
KAPPA = 0.5522847498


def roundedSquare(x0, y0, x1, y1, r):
    k = r * (1 - KAPPA)
    return [((x0 + r, y0), [
        ((x1 - r, y0), (x1 - r, y0), (x1 - r, y0)),
        ((x1 - k, y0), (x1, y0 + k), (x1, y0 + r)),
        ((x1, y1 - r), (x1, y1 - r), (x1, y1 - r)),
        ((x1, y1 - k), (x1 - k, y1), (x1 - r, y1)),
        ((x0 + r, y1), (x0 + r, y1), (x0 + r, y1)),
        ((x0 + k, y1), (x0, y1 - k), (x0, y1 - r)),
        ((x0, y0 + r), (x0, y0 + r), (x0, y0 + r)),
        ((x0, y0 + k), (x0 + k, y0), (x0 + r, y0)),
    ])]


# The flame: a round body, a tip leaning right, and a second, smaller tongue
# on the left, so that it reads as fire and not as a drop of water.
FLAME = [((0.500, 0.880), [
    ((0.680, 0.880), (0.790, 0.760), (0.790, 0.590)),
    ((0.790, 0.420), (0.650, 0.300), (0.560, 0.090)),
    ((0.500, 0.250), (0.440, 0.330), (0.395, 0.400)),
    ((0.370, 0.340), (0.355, 0.300), (0.340, 0.250)),
    ((0.240, 0.360), (0.210, 0.470), (0.210, 0.590)),
    ((0.210, 0.760), (0.320, 0.880), (0.500, 0.880)),
])]

# The flame's core, cut out of it in the background red.
CORE = [((0.500, 0.820), [
    ((0.590, 0.820), (0.640, 0.755), (0.640, 0.680)),
    ((0.640, 0.590), (0.570, 0.530), (0.525, 0.440)),
    ((0.500, 0.510), (0.455, 0.550), (0.415, 0.600)),
    ((0.375, 0.650), (0.360, 0.670), (0.360, 0.690)),
    ((0.360, 0.765), (0.410, 0.820), (0.500, 0.820)),
])]


def layers(size):
    """The shapes of the icon at one pixel size, bottom first: (shape, colour)."""
    # Edges of the square fall on whole pixels so that its sides stay sharp.
    inset = round(size * 0.03) / size
    square = roundedSquare(inset, inset, 1 - inset, 1 - inset, 0.2 * (1 - 2 * inset))
    out = [(square, RED), (FLAME, WHITE)]
    # Below 32 pixels the core would be a smudge of a pixel or two; the
    # plain flame reads better.
    if size >= 32:
        out.append((CORE, RED))
    return out


# --------------------------------------------------------------------------
# Rasterising


def flatten(shape, scale):
    """Edges (x0, y0, x1, y1) in pixels of the closed polygons of a shape."""
    edges = []
    for start, segments in shape:
        points = [(start[0] * scale, start[1] * scale)]
        p0 = start
        for c1, c2, p3 in segments:
            straight = c1 == p0 and c2 == p3 or c1 == c2 == p3
            steps = 1 if straight else CURVE_STEPS
            for i in range(1, steps + 1):
                t = i / steps
                u = 1 - t
                a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
                x = a * p0[0] + b * c1[0] + c * c2[0] + d * p3[0]
                y = a * p0[1] + b * c1[1] + c * c2[1] + d * p3[1]
                points.append((x * scale, y * scale))
            p0 = p3
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if ya != yb:
                edges.append((xa, ya, xb, yb))
    return edges


def coverage(shape, size):
    """Covered fraction of each pixel, row by row (even-odd rule)."""
    edges = flatten(shape, size)
    rows = []
    weight = 1 / SUBROWS
    for py in range(size):
        row = [0.0] * size
        for s in range(SUBROWS):
            y = py + (s + 0.5) / SUBROWS
            xs = sorted(xa + (y - ya) * (xb - xa) / (yb - ya)
                        for xa, ya, xb, yb in edges if (ya <= y < yb) or (yb <= y < ya))
            for x0, x1 in zip(xs[0::2], xs[1::2]):
                addSpan(row, max(0.0, x0), min(float(size), x1), weight)
        rows.append(row)
    return rows


def addSpan(row, x0, x1, weight):
    if x1 <= x0:
        return
    i0, i1 = int(x0), int(x1)
    if i0 == i1:
        row[i0] += (x1 - x0) * weight
        return
    row[i0] += (i0 + 1 - x0) * weight
    for i in range(i0 + 1, i1):
        row[i] += weight
    if i1 < len(row):
        row[i1] += (x1 - i1) * weight


def render(size):
    """The icon at one size: rows of (r, g, b, a) bytes, non-premultiplied."""
    premul = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    for shape, colour in layers(size):
        cover = coverage(shape, size)
        rgb = [v / 255 for v in colour]
        for y in range(size):
            for x, a in enumerate(cover[y]):
                if a <= 0:
                    continue
                a = min(a, 1.0)
                p = premul[y][x]
                keep = 1 - a
                p[0] = rgb[0] * a + p[0] * keep
                p[1] = rgb[1] * a + p[1] * keep
                p[2] = rgb[2] * a + p[2] * keep
                p[3] = a + p[3] * keep
    out = []
    for y in range(size):
        row = bytearray()
        for r, g, b, a in premul[y]:
            alpha = toByte(a)
            if alpha == 0:
                row += b"\0\0\0\0"
            else:
                row += bytes((toByte(r / a), toByte(g / a), toByte(b / a), alpha))
        out.append(bytes(row))
    return out


def toByte(v):
    return max(0, min(255, int(v * 255 + 0.5)))


# --------------------------------------------------------------------------
# PNG


def pngFile(rows):
    size = len(rows)
    raw = b"".join(filterRows(rows, 4))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlibStream(raw))
            + chunk(b"IEND", b""))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def filterRows(rows, bpp):
    """Each row with the PNG filter whose output has the smallest sum of
    absolute values, the usual heuristic for good compression."""
    prev = bytes(len(rows[0]))
    for row in rows:
        candidates = [bytes((0,)) + row] + [bytes((kind,)) + filterRow(kind, row, prev, bpp) for kind in (1, 2, 3, 4)]
        yield min(candidates, key=lambda c: (sum(v if v < 128 else 256 - v for v in c[1:]), c[0]))
        prev = row


def filterRow(kind, row, prev, bpp):
    out = bytearray(len(row))
    for i, v in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if kind == 1:
            pred = a
        elif kind == 2:
            pred = b
        elif kind == 3:
            pred = (a + b) >> 1
        else:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
        out[i] = (v - pred) & 0xFF
    return bytes(out)


# --------------------------------------------------------------------------
# Deflate: one block with the fixed Huffman codes, greedy LZ77 matching.

LENGTH_BASE = (3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
               67, 83, 99, 115, 131, 163, 195, 227, 258)
LENGTH_EXTRA = (0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0)
DIST_BASE = (1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577)
DIST_EXTRA = (0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13)
WINDOW = 32768
MAX_MATCH = 258
CHAIN = 24


def reversedBits(code, length):
    out = 0
    for _ in range(length):
        out = (out << 1) | (code & 1)
        code >>= 1
    return out


def fixedLiteralCode(symbol):
    if symbol < 144:
        code, length = 0x30 + symbol, 8
    elif symbol < 256:
        code, length = 0x190 + symbol - 144, 9
    elif symbol < 280:
        code, length = symbol - 256, 7
    else:
        code, length = 0xC0 + symbol - 280, 8
    # Huffman codes go out most significant bit first into an LSB-first stream.
    return reversedBits(code, length), length


LITERAL_CODES = [fixedLiteralCode(s) for s in range(288)]
DIST_CODES = [(reversedBits(d, 5), 5) for d in range(30)]
LENGTH_SYMBOL = [0] * (MAX_MATCH + 1)
DIST_SYMBOL_SMALL = [0] * 513
for _sym, _base in enumerate(LENGTH_BASE):
    for _n in range(_base, MAX_MATCH + 1):
        LENGTH_SYMBOL[_n] = _sym
for _sym, _base in enumerate(DIST_BASE):
    for _n in range(_base, 513):
        DIST_SYMBOL_SMALL[_n] = _sym


def distSymbol(d):
    if d <= 512:
        return DIST_SYMBOL_SMALL[d]
    sym = 0
    while sym + 1 < len(DIST_BASE) and DIST_BASE[sym + 1] <= d:
        sym += 1
    return sym


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        self.acc |= value << self.count
        self.count += length
        while self.count >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.count -= 8

    def finish(self):
        if self.count:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def deflate(data):
    bits = BitWriter()
    bits.put(1, 1)  # final block
    bits.put(1, 2)  # fixed Huffman codes
    heads = {}
    n = len(data)
    i = 0
    while i < n:
        bestLen, bestDist = 0, 0
        if i + 3 <= n:
            key = data[i:i + 3]
            seen = heads.get(key)
            if seen:
                limit = min(MAX_MATCH, n - i)
                for cand in reversed(seen[-CHAIN:]):
                    dist = i - cand
                    if dist > WINDOW:
                        break
                    length = matchLength(data, cand, i, limit)
                    if length > bestLen:
                        bestLen, bestDist = length, dist
                        if length == limit:
                            break
        step = bestLen if bestLen >= 3 else 1
        for j in range(i, min(i + step, n - 2)):
            heads.setdefault(data[j:j + 3], []).append(j)
        if bestLen >= 3:
            sym = LENGTH_SYMBOL[bestLen]
            bits.put(*LITERAL_CODES[257 + sym])
            if LENGTH_EXTRA[sym]:
                bits.put(bestLen - LENGTH_BASE[sym], LENGTH_EXTRA[sym])
            dsym = distSymbol(bestDist)
            bits.put(*DIST_CODES[dsym])
            if DIST_EXTRA[dsym]:
                bits.put(bestDist - DIST_BASE[dsym], DIST_EXTRA[dsym])
        else:
            bits.put(*LITERAL_CODES[data[i]])
        i += step
    bits.put(*LITERAL_CODES[256])
    return bits.finish()


def matchLength(data, a, b, limit):
    if data[a:a + limit] == data[b:b + limit]:
        return limit
    n = 0
    while n < limit and data[a + n] == data[b + n]:
        n += 1
    return n


def zlibStream(data):
    # 0x78 0x01: deflate with a 32 KiB window, no dictionary; header check ok.
    return b"\x78\x01" + deflate(data) + struct.pack(">I", zlib.adler32(data))


# --------------------------------------------------------------------------
# Containers


def icoFile(pngs):
    """An icon group file of PNG-coded images, given (size, png) pairs."""
    header = struct.pack("<HHH", 0, 1, len(pngs))
    offset = len(header) + 16 * len(pngs)
    entries, images = b"", b""
    for size, png in pngs:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        images += png
        offset += len(png)
    return header + entries + images


def icnsFile(entries):
    body = b"".join(kind + struct.pack(">I", 8 + len(png)) + png for kind, png in entries)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def iconFiles():
    """Every icon file by name, as bytes."""
    pngs = {}

    def png(size):
        if size not in pngs:
            pngs[size] = pngFile(render(size))
        return pngs[size]

    files = {name: png(size) for name, size in PNG_FILES}
    files["icon.ico"] = icoFile([(s, png(s)) for s in ICO_SIZES])
    files["icon.icns"] = icnsFile([(kind, png(s)) for kind, s in ICNS_ENTRIES])
    return files


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: make_icons.py [OUT_DIR]\n")
        return 2
    outDir = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "icons")
    os.makedirs(outDir, exist_ok=True)
    for name, data in sorted(iconFiles().items()):
        with open(os.path.join(outDir, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
