#!/usr/bin/python3
# Stand-ins on a private session bus (dbus-daemon --session) for the idle mode's tests:
#   bus_standins.py player [PATH]  a film player: asks org.freedesktop.ScreenSaver at PATH (by
#                                  default /org/freedesktop/ScreenSaver) to Inhibit and prints
#                                  "inhibiting COOKIE"; SIGUSR1 lifts it (UnInhibit, "released");
#                                  runs until ended (SIGKILL is a player that crashes holding it)
#   bus_standins.py gnome DIR      GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) and session
#                                  manager (org.gnome.SessionManager), steered by files in DIR:
#                                  "monitor" holds ok, stall (never answers), error or wrong (a
#                                  string where a time is due) for GetIdletime, whose time runs
#                                  from the modification of "input"; "session" holds no, yes or
#                                  never (no answer) for IsInhibited. Prints "ready" once both
#                                  names are its own.
#   bus_standins.py desktop DIR    a desktop's own org.freedesktop.ScreenSaver (which takes
#                                  players' inhibits for itself) and its power manager, whose
#                                  org.freedesktop.PowerManagement.Inhibit.HasInhibit answers as
#                                  the file "power" in DIR says (yes or no). Prints "ready".
import os
import signal
import sys
import time

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def interface(xml):
    return Gio.DBusNodeInfo.new_for_xml('<node>' + xml + '</node>').interfaces[0]


def serve(*names):
    """Owns the names, prints "ready" once all are its own, and serves until ended."""
    owned = []

    def got(connection, name):
        owned.append(name)
        if len(owned) == len(names):
            print('ready', flush=True)

    for name in names:
        Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE, got, None)
    GLib.MainLoop().run()


def player(path):
    cookie = bus.call_sync('org.freedesktop.ScreenSaver', path, 'org.freedesktop.ScreenSaver', 'Inhibit',
                           GLib.Variant('(ss)', ('standin-player', 'a film')), GLib.VariantType('(u)'),
                           Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    print('inhibiting', cookie, flush=True)

    def lift():
        bus.call_sync('org.freedesktop.ScreenSaver', path, 'org.freedesktop.ScreenSaver', 'UnInhibit',
                      GLib.Variant('(u)', (cookie,)), None, Gio.DBusCallFlags.NONE, 5000, None)
        print('released', flush=True)
        return GLib.SOURCE_REMOVE

    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, lift)
    GLib.MainLoop().run()


def gnome(folder):
    def read(name, default):
        try:
            with open(os.path.join(folder, name)) as f:
                return f.read().strip() or default
        except OSError:
            return default

    def idle_ms():
        try:
            since = os.stat(os.path.join(folder, 'input')).st_mtime
        except OSError:
            since = started
        return max(0, int((time.time() - since) * 1000))

    def monitor(connection, sender, path, interface, method, parameters, invocation):
        mode = read('monitor', 'ok')
        if mode == 'stall':
            held.append(invocation)  # never answered
        elif mode == 'error':
            invocation.return_dbus_error('org.gnome.Mutter.IdleMonitor.Error.Failed', 'standing in for a failure')
        elif mode == 'wrong':
            invocation.return_value(GLib.Variant('(s)', ('soon',)))
        else:
            invocation.return_value(GLib.Variant('(t)', (idle_ms(),)))

    def session(connection, sender, path, interface, method, parameters, invocation):
        mode = read('session', 'no')
        if mode == 'never':
            held.append(invocation)
        else:
            invocation.return_value(GLib.Variant('(b)', (mode == 'yes',)))

    started = time.time()
    held = []
    bus.register_object('/org/gnome/Mutter/IdleMonitor/Core', interface(
        '<interface name="org.gnome.Mutter.IdleMonitor"><method name="GetIdletime">'
        '<arg type="t" direction="out"/></method></interface>'), monitor, None, None)
    bus.register_object('/org/gnome/SessionManager', interface(
        '<interface name="org.gnome.SessionManager"><method name="IsInhibited">'
        '<arg type="u" direction="in"/><arg type="b" direction="out"/></method></interface>'), session, None, None)
    serve('org.gnome.Mutter.IdleMonitor', 'org.gnome.SessionManager')


def desktop(folder):
    def has_inhibit(connection, sender, path, interface, method, parameters, invocation):
        try:
            with open(os.path.join(folder, 'power')) as f:
                holds = f.read().strip() == 'yes'
        except OSError:
            holds = False
        invocation.return_value(GLib.Variant('(b)', (holds,)))

    def inhibit(connection, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant('(u)', (7,)) if method == 'Inhibit' else None)

    bus.register_object('/org/freedesktop/PowerManagement/Inhibit', interface(
        '<interface name="org.freedesktop.PowerManagement.Inhibit"><method name="HasInhibit">'
        '<arg type="b" direction="out"/></method></interface>'), has_inhibit, None, None)
    bus.register_object('/org/freedesktop/ScreenSaver', interface(
        '<interface name="org.freedesktop.ScreenSaver"><method name="Inhibit"><arg type="s" direction="in"/>'
        '<arg type="s" direction="in"/><arg type="u" direction="out"/></method><method name="UnInhibit">'
        '<arg type="u" direction="in"/></method></interface>'), inhibit, None, None)
    serve('org.freedesktop.ScreenSaver', 'org.freedesktop.PowerManagement')


if sys.argv[1] == 'player':
    player(sys.argv[2] if len(sys.argv) > 2 else '/org/freedesktop/ScreenSaver')
elif sys.argv[1] == 'desktop':
    desktop(sys.argv[2])
else:
    gnome(sys.argv[2])
