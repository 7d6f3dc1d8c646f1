#!/usr/bin/python3
# Stands in for gnome-session holding an idle inhibitor (a video playing): owns
# org.gnome.SessionManager on the session bus and answers IsInhibited(flags) as the session
# manager does while one application has inhibited idleness (flag 8). Prints "inhibiting" once
# the name is its own; runs until ended. (gnome-session itself does not run in a headless test
# session.)
from gi.repository import Gio, GLib

INTERFACE = Gio.DBusNodeInfo.new_for_xml(
    '<node><interface name="org.gnome.SessionManager"><method name="IsInhibited">'
    '<arg type="u" direction="in"/><arg type="b" direction="out"/></method></interface></node>').interfaces[0]
IDLE = 8


def called(connection, sender, path, interface, method, parameters, invocation):
    invocation.return_value(GLib.Variant('(b)', (bool(parameters.unpack()[0] & IDLE),)))


def owned(connection, name):
    print('inhibiting', flush=True)


bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.register_object('/org/gnome/SessionManager', INTERFACE, called, None, None)
Gio.bus_own_name_on_connection(bus, 'org.gnome.SessionManager', Gio.BusNameOwnerFlags.NONE, owned, None)
GLib.MainLoop().run()
