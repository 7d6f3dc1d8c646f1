/*
 * Writes the two title properties on the caller's connection, the older one only if the text
 * converts, then flushes so that the requests leave without waiting for later ones.
 */
#include "window_title.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string_view>

#include "wm_name.h"

namespace gladewend {

namespace {

void put_text(Display* x, Window window, Atom property, Atom type, const std::string_view bytes) {
  // The 8 is the bits in an item, so the length counts bytes.
  XChangeProperty(x, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

}  // namespace

void set_window_title(_XDisplay* x, unsigned long window, const char* utf8) {
  put_text(x, window, XInternAtom(x, "_NET_WM_NAME", False), XInternAtom(x, "UTF8_STRING", False),
           {utf8, std::strlen(utf8)});
  if (const auto name = wm_name_text(utf8))
    put_text(x, window, XA_WM_NAME, name->compound ? XInternAtom(x, "COMPOUND_TEXT", False) : XA_STRING,
             name->bytes);
  XFlush(x);
}

}  // namespace gladewend
