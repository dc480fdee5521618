#!/usr/bin/env python3
"""Reads what the program shows outside its page through the accessibility
bus: the program's own dialogs and menus, as a user (or a screen reader)
finds them. Prints JSON.
    a11y.py dialogs   [{"title", "texts": [...], "buttons": [...], "entries": [...]}]
    a11y.py menus     [[{"name", "enabled"}, ...], ...]  (menus on screen)
    a11y.py selected  ["name", ...]  (named list entries selected in dialogs)
    a11y.py settext TITLE TEXT   puts TEXT in the focused entry of the
                                 dialog TITLE (as pasting it would); prints
                                 whether it did
The web view's own content is not walked: only the windows around it."""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

APP = "com.kelvar.vostrel"


def children(node):
    out = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def walk(node, found, roles):
    role = node.get_role_name()
    if role in roles:
        found.setdefault(role, []).append(node)
    for child in children(node):
        walk(child, found, roles)


def states(node):
    return node.get_state_set()


def app_windows():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == APP:
            # The main window's frame holds the web view, whose content lives
            # in another process; only the windows beside it are walked.
            return [w for w in children(app) if w.get_role_name() != "frame"]
    return []


def dialogs():
    out = []
    for window in app_windows():
        # Message boxes are dialogs; the open and save choosers are file
        # choosers.
        if window.get_role_name() not in ("dialog", "file chooser"):
            continue
        found = {}
        walk(window, found, {"label", "push button", "text"})
        out.append({
            "title": window.get_name(),
            "texts": [n.get_name() for n in found.get("label", [])],
            "buttons": [n.get_name() for n in found.get("push button", [])],
            "entries": [n.get_text(0, -1) for n in found.get("text", [])],
        })
    return out


def menus():
    out = []
    for window in app_windows():
        found = {}
        walk(window, found, {"menu item"})
        items = [n for n in found.get("menu item", []) if states(n).contains(Atspi.StateType.SHOWING)]
        if items:
            out.append([{"name": n.get_name(), "enabled": states(n).contains(Atspi.StateType.ENABLED)} for n in items])
    return out


def selected():
    # The entries chosen in a dialog's lists, such as a print dialog's
    # printer.
    out = []
    for window in app_windows():
        if window.get_role_name() != "dialog":
            continue
        found = {}
        walk(window, found, {"table cell"})
        out += [n.get_name() for n in found.get("table cell", [])
                if n.get_name() and states(n).contains(Atspi.StateType.SELECTED)]
    return out


def settext(title, text):
    for window in app_windows():
        if window.get_name() != title:
            continue
        found = {}
        walk(window, found, {"text"})
        entries = found.get("text", [])
        focused = [n for n in entries if states(n).contains(Atspi.StateType.FOCUSED)]
        for node in focused or entries[:1]:
            return bool(node.set_text_contents(text))
    return False


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "settext":
        print(json.dumps(settext(sys.argv[2], sys.argv[3])))
        sys.exit(0)
    print(json.dumps({"dialogs": dialogs, "menus": menus, "selected": selected}[what](), ensure_ascii=False))
