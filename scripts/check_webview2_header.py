#!/usr/bin/env python3
"""Checks the program's own WebView2 declarations against Microsoft's WebView2.h.

    scripts/check_webview2_header.py MICROSOFT_WEBVIEW2_H [OUR_HEADER]
    scripts/check_webview2_header.py MICROSOFT_WEBVIEW2_H --dump INTERFACE...

MICROSOFT_WEBVIEW2_H is Microsoft's WebView2.h, or the SDK's NuGet package
(a .nupkg file, as the NuGet client brings it, read in place). Microsoft's
header is only read, never kept in the repository. For every interface our header declares, the
check holds its id and its whole vtable to Microsoft's: each slot's method
name in its place, and for each method we call or implement, its parameter
types; a base interface must be declared whole, since what derives from it
starts where it ends. Every enum constant and struct field we declare is
held to Microsoft's as well. Prints each difference and ends with status 1
when there is any.
"""
import re
import sys
from pathlib import Path

OUR_HEADER = Path(__file__).resolve().parent.parent / "shell/platform/windows/webview2_api.h"

IUNKNOWN = [("QueryInterface", None), ("AddRef", None), ("Release", None)]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def param_types(params):
    """The parameters' types, names and annotations left out: "LPCWSTR,ICoreWebView2**"."""
    params = re.sub(r"\b_\w+_\b\s*(\([^)]*\))?", " ", params)  # SAL annotations
    out = []
    for p in [p.strip() for p in params.split(",") if p.strip()]:
        if p == "void":
            continue
        p = " ".join(p.split())
        p = re.sub(r"\s*([*&])\s*", r"\1 ", p)
        named = re.fullmatch(r"(.*?[\s*&])\s*(\w+)", p)  # every parameter is named
        if named:
            p = named.group(1)
        out.append(p.replace(" ", "") if "*" in p or "&" in p else p.strip())
    return ",".join(out)


def parse_microsoft(text):
    """{interface: (iid, base, [(method, params)])} from MIDL's C++ declarations."""
    interfaces = {}
    pattern = re.compile(
        r'MIDL_INTERFACE\("([0-9a-fA-F-]{36})"\)\s*(\w+)\s*:\s*public\s+(\w+)\s*\{\s*public:(.*?)\n\s*\};', re.S)
    for iid, name, base, body in pattern.findall(text):
        body = strip_comments(body)
        methods = [(m, param_types(p)) for m, p in
                   re.findall(r"virtual\s+[\w\s]*?STDMETHODCALLTYPE\s+(\w+)\s*\((.*?)\)\s*=\s*0\s*;", body, re.S)]
        interfaces[name] = (iid.lower(), base, methods)
    return interfaces


def parse_microsoft_enums(text):
    """{constant: value} of every enum, MIDL's "= ( PREVIOUS + 1 )" worked out."""
    values = {}
    for body in re.findall(r"\benum\s+\w+\s*\{(.*?)\}", strip_comments(text), re.S):
        previous = -1
        for entry in [e.strip() for e in body.split(",") if e.strip()]:
            m = re.fullmatch(r"(\w+)\s*(?:=\s*(.+))?", entry, re.S)
            if not m:
                continue
            name, expr = m.group(1), (m.group(2) or "").strip()
            if not expr:
                value = previous + 1
            else:
                expr = expr.strip("() ")
                ref = re.fullmatch(r"(\w+)\s*\+\s*(\d+)", expr)
                if ref and ref.group(1) in values:
                    value = values[ref.group(1)] + int(ref.group(2))
                else:
                    try:
                        value = int(expr, 0)
                    except ValueError:
                        continue
            values[name] = value
            previous = value
    return values


def parse_microsoft_structs(text):
    out = {}
    for body, name in re.findall(r"typedef\s+struct\s+\w+\s*\{(.*?)\}\s*(\w+)\s*;", strip_comments(text), re.S):
        out[name] = [" ".join(f.split()) for f in body.split(";") if f.strip()]
    return out


def iid_text(numbers):
    n = [int(x, 16) for x in numbers]
    return "%08x-%04x-%04x-%02x%02x-%s" % (n[0], n[1], n[2], n[3], n[4], "".join("%02x" % b for b in n[5:]))


def parse_ours(text):
    """Our header's interfaces, ids, enum constants and structs, as parse_microsoft gives Microsoft's."""
    text = strip_comments(text)
    iids = {name: iid_text(nums.split(",")) for name, nums in
            re.findall(r"VOSTREL_WV2_IID\(\s*(\w+)\s*,\s*([0-9a-fA-Fx,\s]+?)\s*\)", text)}
    interfaces = {}
    for name, base, body in re.findall(r"struct\s+(\w+)\s*:\s*(\w+)\s*\{(.*?)\n\};", text, re.S):
        slots = []
        for m in re.finditer(r"VOSTREL_WV2_UNUSED\(\s*(\w+)\s*\)|virtual\s+[\w\s]*?STDMETHODCALLTYPE\s+(\w+)\s*\((.*?)\)\s*=\s*0\s*;",
                             body, re.S):
            slots.append((m.group(1), None) if m.group(1) else (m.group(2), param_types(m.group(3))))
        interfaces[name] = (iids.get(name), base, slots)
    enums = {}
    for body in re.findall(r"\benum\s+\w+\s*(?::\s*\w+\s*)?\{(.*?)\}", text, re.S):
        for name, value in re.findall(r"(\w+)\s*=\s*(-?\w+)", body):
            enums[name] = int(value, 0)
    structs = {name: [" ".join(f.split()) for f in body.split(";") if f.strip()]
               for name, body in re.findall(r"struct\s+(\w+)\s*\{([^{}]*?)\};", text, re.S)}
    return iids, interfaces, enums, structs


def full_layout(interfaces, name):
    """Every slot of the interface's vtable, IUnknown's first."""
    chain = []
    while name in interfaces:
        chain.append(name)
        name = interfaces[name][1]
    if name != "IUnknown":
        return None
    slots = list(IUNKNOWN)
    for n in reversed(chain):
        slots += interfaces[n][2]
    return slots


def check(microsoft_text, our_text):
    theirs = parse_microsoft(microsoft_text)
    their_enums = parse_microsoft_enums(microsoft_text)
    their_structs = parse_microsoft_structs(microsoft_text)
    iids, ours, enums, structs = parse_ours(our_text)
    problems, methods = [], 0
    for name, iid in iids.items():
        if name not in theirs:
            problems.append(f"{name}: not in Microsoft's header")
        elif iid != theirs[name][0]:
            problems.append(f"{name}: id {iid}, Microsoft's {theirs[name][0]}")
    for name, (_, base, slots) in ours.items():
        if name not in theirs:
            problems.append(f"{name}: not in Microsoft's header")
            continue
        if base != theirs[name][1]:
            problems.append(f"{name}: derives from {base}, Microsoft's from {theirs[name][1]}")
            continue
        if name not in iids:
            problems.append(f"{name}: no id declared")
        mine, real = full_layout(ours, name), full_layout(theirs, name)
        if mine is None:
            problems.append(f"{name}: its bases are not all declared")
            continue
        # A base must be whole: the derived interface's slots follow its last.
        if base in ours and len(full_layout(ours, base)) != len(full_layout(theirs, base)):
            problems.append(f"{name}: base {base} has {len(full_layout(ours, base))} slots, "
                            f"Microsoft's {len(full_layout(theirs, base))}")
        if len(mine) > len(real):
            problems.append(f"{name}: {len(mine)} slots, Microsoft's {len(real)}")
        own = len(full_layout(ours, base)) if base in ours else 3
        for slot, ((m, params), (rm, rparams)) in enumerate(zip(mine, real)):
            if slot < own:
                continue  # checked with the base
            if m != rm:
                problems.append(f"{name}: slot {slot} is {m}, Microsoft's {rm}")
            elif params is not None:
                methods += 1
                if params != rparams:
                    problems.append(f"{name}::{m} (slot {slot}): parameters ({params}), Microsoft's ({rparams})")
    for name, value in enums.items():
        if name not in their_enums:
            problems.append(f"{name}: not in Microsoft's header")
        elif value != their_enums[name]:
            problems.append(f"{name} = {value}, Microsoft's {their_enums[name]}")
    for name, fields in structs.items():
        if name in their_structs and fields != their_structs[name]:
            problems.append(f"struct {name}: {fields}, Microsoft's {their_structs[name]}")
    return problems, len(iids), methods, len(enums)


def read_microsoft(source):
    """Microsoft's WebView2.h: a file, or inside a NuGet package."""
    import zipfile
    member = "build/native/include/WebView2.h"
    if source.endswith(".nupkg"):
        return zipfile.ZipFile(source).read(member).decode("utf-8", errors="replace")
    return Path(source).read_text(encoding="utf-8", errors="replace")


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    microsoft = read_microsoft(argv[1])
    if len(argv) > 2 and argv[2] == "--dump":
        theirs = parse_microsoft(microsoft)
        for name in argv[3:]:
            iid, base, methods = theirs[name]
            start = len(full_layout(theirs, base)) if base != "IUnknown" else 3
            print(f"{name} : {base}  {iid}")
            for i, (m, p) in enumerate(methods):
                print(f"  {start + i:3} {m}({p})")
        return 0
    ours = Path(argv[2]) if len(argv) > 2 else OUR_HEADER
    problems, interfaces, methods, constants = check(microsoft, ours.read_text(encoding="utf-8"))
    for p in problems:
        print("differs: " + p)
    print(f"{interfaces} interface ids, {methods} declared methods' slots and parameters, "
          f"{constants} enum constants checked: {'all equal' if not problems else f'{len(problems)} differences'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
