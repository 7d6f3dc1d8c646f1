#!/usr/bin/python3
# A screenshot of one KWin output, at its real pixel size, for the end-to-end tests: through
# KWin's org.kde.KWin.ScreenShot2.CaptureScreen on the session bus, which answers only clients
# it trusts unless KWin runs with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1.
#   kwin_shot.py OUTPUT OUT.png     (OUTPUT: Virtual-0, ...)
import os
import struct
import sys
import zlib

from gi.repository import Gio, GLib

name, out = sys.argv[1], sys.argv[2]
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
r, w = os.pipe()
fds = Gio.UnixFDList.new()
fds.append(w)
os.close(w)  # the list holds a copy of its own
# The picture comes through the pipe while the call is answered: read it meanwhile, so that a
# large one cannot fill the pipe and stall KWin before it answers.
loop = GLib.MainLoop()
data = bytearray()
meta = {}
state = {'eof': False, 'answered': False, 'error': None}


def finish_when_done():
    if state['eof'] and state['answered']:
        loop.quit()


def on_answer(b, res):
    try:
        meta.update(b.call_with_unix_fd_list_finish(res)[0].unpack()[0])
    except GLib.Error as e:
        state['error'] = e.message
        loop.quit()
        return
    state['answered'] = True
    finish_when_done()


def on_data(fd, _cond):
    chunk = os.read(fd, 1 << 20)
    if chunk:
        data.extend(chunk)
        return True
    state['eof'] = True
    finish_when_done()
    return False


bus.call_with_unix_fd_list('org.kde.KWin', '/org/kde/KWin/ScreenShot2', 'org.kde.KWin.ScreenShot2',
                           'CaptureScreen',
                           GLib.Variant('(sa{sv}h)', (name, {'native-resolution': GLib.Variant('b', True)}, 0)),
                           None, 0, 20000, fds, None, on_answer)
del fds  # our copy of the pipe's writing end goes, so its end shows once KWin has written
GLib.unix_fd_add_full(GLib.PRIORITY_DEFAULT, r, GLib.IOCondition.IN | GLib.IOCondition.HUP, on_data)
GLib.timeout_add_seconds(25, loop.quit)
loop.run()
if not meta:
    sys.exit('kwin_shot: no screenshot of %s: %s' % (name, state['error'] or 'KWin did not answer within 25 s'))
width, height, stride = meta['width'], meta['height'], meta['stride']
if len(data) < stride * height:
    sys.exit('kwin_shot: %d bytes for a %dx%d screenshot of %s' % (len(data), width, height, name))
# 32-bit ARGB words, little-endian (B, G, R, A in memory): RGB rows for the PNG.
rows = bytearray()
for y in range(height):
    row = data[y * stride: y * stride + width * 4]
    rgb = bytearray(width * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
    rows += b'\0' + rgb


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


with open(out, 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(rows), 6)) + chunk(b'IEND', b''))
