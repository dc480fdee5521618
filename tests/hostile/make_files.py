"""Writes the small hostile files of this folder (run from anywhere; the
files land beside this script). The databases are not written here: the
page test builds them from the .sql scripts with SQLite at run time, and it
makes the large files (100,000 records, deep nesting, a file above the
database size limit) itself.
"""
import json
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def put(name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def noise(size, seed=2463534242):
    out = bytearray(size)
    x = seed
    for i in range(size):
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        out[i] = x & 0xFF
    return bytes(out)


def png(width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


IMG = "<img src=x onerror=window.pwned=1>"
SCRIPT = "<script>window.pwned=2</script>"

# A device list as the export writes it, with markup in every member.
DEVICES = [
    {"name": IMG, "ppkp": "01", "shs": "2", "zone": "03", "addr": "001", "type": "01", "id": "d1"},
    {"name": SCRIPT + " &amp; &lt;b&gt;", "ppkp": "<b>01</b>", "shs": "<i>2</i>", "zone": "&#51;<u>3</u>",
     "addr": "<s>2</s>", "type": "<b>05</b>", "id": "\" onclick=\"window.pwned=3"},
]
devices_text = json.dumps(DEVICES, ensure_ascii=False, indent=2)

# The panel's file: a smoke detector 0120300101 named with markup, then a
# formula between bytes that are not printable.
F = "01203001010100=01203002050100"
name = IMG.encode("cp1251")
PANEL = (struct.pack("<I", 5) + b"\x0a" + b"0120300101" + bytes([len(name)]) + name
         + b"\x00" + F.encode("ascii") + b"\x00")


def main():
    put("empty.bin", b"")
    put("random.bin", noise(4096))
    put("image.png", png(8, 8, (0xC0, 0x20, 0x20)))
    put("devices.json", devices_text)
    put("panel.cfg", PANEL)

    # The device list file.
    put("device_list_truncated.json", devices_text[: len(devices_text) // 2])
    put("device_list_utf16le_bom.json", b"\xff\xfe" + devices_text.encode("utf-16-le"))
    put("device_list_utf16be_bom.json", b"\xfe\xff" + devices_text.encode("utf-16-be"))
    put("device_list_windows1251.json",
        json.dumps([{"name": "Датчик дыма", "ppkp": "01", "shs": "2", "zone": "04", "addr": "007", "type": "01"}],
                   ensure_ascii=False).encode("cp1251"))
    # Escapes of lone surrogates: a high one, a low one, a pair the wrong
    # way round, and a high one at the very end of a text; a true pair stays.
    put("device_list_lone_surrogates.json",
        '[{"name":"\\ud800<b>x</b>\\udc00 \\udc00\\ud800 \\ud83d\\ude00 конец\\udbff","ppkp":"01","type":"01"}]')

    # The site file: its name in windows-1251, and a site file whose name
    # would turn the text around it ("Отчёт" then "exe.vostrel" reversed).
    site = {"format": "vostrel-site", "version": 1, "name": "Школа", "devices": DEVICES, "formulas": [F]}
    put("site_windows1251.vostrel", json.dumps(site, ensure_ascii=False).encode("cp1251", errors="replace"))
    put("site_direction_marks.vostrel", json.dumps({**site, "name": "Отчёт\u202Eexe.vostrel\u2066"}, ensure_ascii=False))

    # The panel's file.
    put("flash_cfg_truncated.cfg", PANEL[:14])

    # The comparison's file: formulas as UTF-16 text (each character
    # followed by a NUL), and one formula wrapped in markup.
    put("compare_utf16le_bom.cfg", b"\xff\xfe" + (F + "\r\n" + "01203001010100=01203009050100").encode("utf-16-le"))
    put("compare_markup.cfg", (IMG + "01203001010100=01203009050100" + SCRIPT + "&amp;").encode("ascii"))


if __name__ == "__main__":
    main()
