#!/usr/bin/env python3
"""Reads the Windows program's resources back out of the exe with wrestool
(icoutils) and holds them to what the program is: the icon group is the
program's icon (icons/icon.ico, image for image), the version block carries
the name, maker and version of shell/front/app_config.h, and the manifest
names the program and asks for Common Controls 6.0.

    resources_test.py EXE        exits non-zero when a check fails
"""
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
failed = 0


def check(name, ok, detail=""):
    global failed
    if not ok:
        failed += 1
        print("FAIL %s%s" % (name, ": " + detail if detail else ""))


def resource(exe, kind, name=None):
    args = ["wrestool", "-x", "--raw", "--type=%d" % kind] + (["--name=%d" % name] if name else []) + [exe]
    return subprocess.run(args, check=True, capture_output=True).stdout


def app_config(key):
    text = open(os.path.join(ROOT, "shell/front/app_config.h"), encoding="utf-8").read()
    return re.search(r'std::string_view %s = "([^"]*)";' % key, text).group(1)


def check_icons(exe):
    ico = open(os.path.join(ROOT, "icons/icon.ico"), "rb").read()
    _, _, count = struct.unpack_from("<HHH", ico)
    expected = []
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        expected.append((w or 256, bits, ico[offset:offset + size]))
    group = resource(exe, 14, 1)
    _, kind, entries = struct.unpack_from("<HHH", group)
    check("icon group kind", kind == 1, str(kind))
    check("icon group size", entries == count, "%d images, icon.ico has %d" % (entries, count))
    sizes = []
    for i in range(entries):
        w, h, _, _, _, bits, size, image_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        image = resource(exe, 3, image_id)
        sizes.append(w or 256)
        if i < len(expected):
            ew, ebits, edata = expected[i]
            check("icon %d" % (w or 256), (w or 256, bits, image) == (ew, ebits, edata),
                  "differs from icon.ico's image %d" % i)
            check("icon %d is PNG" % (w or 256), image[:8] == b"\x89PNG\r\n\x1a\n")
    check("icon sizes", sizes == [16, 24, 32, 48, 64, 256], str(sizes))


def version_strings(block):
    """The StringFileInfo values of a VS_VERSIONINFO block, by name."""
    text = block.decode("utf-16-le", errors="replace")
    values = {}
    for key in ("CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion"):
        m = re.search(key + r"\x00+([^\x00]*)\x00", text)
        values[key] = m.group(1) if m else None
    return values


def check_version(exe):
    block = resource(exe, 16, 1)
    version = app_config("kVersion")
    numbers = [int(n) for n in version.split(".")] + [0]
    at = block.find(struct.pack("<I", 0xFEEF04BD))
    check("fixed file info", at > 0)
    if at > 0:
        _, _, ms, ls, pms, pls = struct.unpack_from("<IIIIII", block, at)
        want = (numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3])
        check("file version", (ms, ls) == want, "%08x %08x" % (ms, ls))
        check("product version", (pms, pls) == want, "%08x %08x" % (pms, pls))
        file_type = struct.unpack_from("<I", block, at + 4 * 9)[0]
        check("file type application", file_type == 1, str(file_type))
    strings = version_strings(block)
    name, maker = app_config("kProductName"), app_config("kCompany")
    want = {"CompanyName": maker, "FileDescription": name, "FileVersion": version, "ProductName": name,
            "ProductVersion": version}
    check("version strings", strings == want, "%s, expected %s" % (strings, want))


def check_manifest(exe):
    text = resource(exe, 24, 1)
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        check("manifest is XML", False, str(e))
        return
    ns = {"a": "urn:schemas-microsoft-com:asm.v1"}
    identity = root.find("a:assemblyIdentity", ns)
    check("manifest names the program", identity is not None and identity.get("name") == app_config("kIdentifier")
          and identity.get("version") == app_config("kVersion") + ".0",
          str(identity.attrib if identity is not None else None))
    controls = [d.attrib for d in root.iterfind("a:dependency/a:dependentAssembly/a:assemblyIdentity", ns)]
    check("manifest asks for Common Controls 6.0",
          any(d.get("name") == "Microsoft.Windows.Common-Controls" and d.get("version") == "6.0.0.0"
              and d.get("processorArchitecture") == "*" for d in controls), str(controls))


def main():
    exe = sys.argv[1]
    check_icons(exe)
    check_version(exe)
    check_manifest(exe)
    print("resources: %s" % ("ok" if not failed else "%d failed" % failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
