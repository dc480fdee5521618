#!/usr/bin/env python3
"""Asks a window to close the way a window manager does: a WM_DELETE_WINDOW
client message (WM_PROTOCOLS), which the program may answer by ending.
    wm_close.py WINDOW_ID"""
import sys

from Xlib import X, display, protocol

d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1], 0))
wm_protocols = d.intern_atom("WM_PROTOCOLS")
wm_delete = d.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=window, client_type=wm_protocols, data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
window.send_event(event, event_mask=X.NoEventMask)
# A round trip before hanging up, as Xlib's own XCloseDisplay makes: the X
# server drops a client that has gone by the time it looks, with requests it
# has not yet read, so a busy server would otherwise never see the message.
d.sync()
d.close()
