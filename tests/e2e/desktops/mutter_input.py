#!/usr/bin/python3
# Key presses for the end-to-end tests on mutter, whose headless session has no keyboard of its
# own: through mutter's remote-desktop API on the session bus (org.gnome.Mutter.RemoteDesktop),
# as GNOME's remote desktop does. The session lives as long as this process.
#   mutter_input.py CODE...   press and release each evdev key in turn (57 = space)
# A new virtual keyboard's first key counts as already held in the window that has the focus,
# so a harmless key (left shift) goes first.
import sys
import time

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
SESSION = 'org.gnome.Mutter.RemoteDesktop.Session'


def call(path, iface, method, signature=None, args=()):
    return bus.call_sync('org.gnome.Mutter.RemoteDesktop', path, iface, method,
                         GLib.Variant(signature, args) if signature else None, None,
                         Gio.DBusCallFlags.NONE, -1, None)


session = call('/org/gnome/Mutter/RemoteDesktop', 'org.gnome.Mutter.RemoteDesktop', 'CreateSession').unpack()[0]
call(session, SESSION, 'Start')
time.sleep(0.5)  # clients learn of the seat's new keyboard
for i, code in enumerate([42] + [int(c) for c in sys.argv[1:]]):
    if i > 0:
        time.sleep(0.6)
    call(session, SESSION, 'NotifyKeyboardKeycode', '(ub)', (code, True))
    time.sleep(0.05)
    call(session, SESSION, 'NotifyKeyboardKeycode', '(ub)', (code, False))
call(session, SESSION, 'Stop')
