#!/usr/bin/env python3
"""A small window at X,Y from which a file can be dragged, as from a file
manager: it offers the file's URI (text/uri-list) to whatever it is dropped
on. Prints "ready" once it is on screen, and ends when the drag ends (or
after a minute).
    drag_source.py X Y FILE"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

x, y, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
uri = GLib.filename_to_uri(path, None)

window = Gtk.Window(title="drag source")
window.set_default_size(120, 80)
window.move(x, y)
box = Gtk.EventBox()
box.add(Gtk.Label(label="FLASH.cfg"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY | Gdk.DragAction.MOVE)
box.drag_source_add_uri_targets()


def on_get(_widget, _context, data, _info, _time):
    data.set_uris([uri])


def on_end(*_args):
    GLib.timeout_add(200, Gtk.main_quit)


box.connect("drag-data-get", on_get)
box.connect("drag-end", on_end)
window.connect("map-event", lambda *_: print("ready", flush=True))
GLib.timeout_add_seconds(60, Gtk.main_quit)
window.show_all()
Gtk.main()
