#pragma once
// A window's title as window managers read it: _NET_WM_NAME in UTF-8 (what current ones show)
// and WM_NAME for the others, written without the locale, which SDL's X11 backend goes
// through: in the "C" locale it leaves _NET_WM_NAME unset and WM_NAME with UTF-8 bytes read
// as Latin-1.
struct _XDisplay;  // Xlib's Display

namespace gladewend {

// `utf8` must be well-formed UTF-8; else only _NET_WM_NAME is written.
void set_window_title(_XDisplay* x, unsigned long window, const char* utf8);

}  // namespace gladewend
