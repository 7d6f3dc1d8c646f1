#include "usage.h"

namespace gladewend {

const char* usage_text() {
  return "Usage: gladewend [--windowed | -root | -window-id ID | --capture [DIR [WxH] [SECONDS]]]\n"
         "A ride into a painted forest path, as a screen saver.\n"
         "\n"
         "  (no option)        full screen on every monitor until a key, a click or a\n"
         "                     mouse move\n"
         "  --windowed         the same in an 1100x640 window\n"
         "  -root, --root      for a screen-saver daemon: draw into the window in\n"
         "                     XSCREENSAVER_WINDOW, or the root window; SIGTERM ends it\n"
         "  -window-id ID      the same into the X window ID (decimal or 0x hexadecimal)\n"
         "  --capture [DIR [WxH] [SECONDS]]\n"
         "                     render SECONDS (14) at WxH (1280x720) without a window and\n"
         "                     write check frames into DIR (capture). DIR comes first:\n"
         "                     the word right after --capture is always the folder, so\n"
         "                     give one to set a size (--capture shots 640x360 3)\n"
         "    --frames FIRST-LAST\n"
         "                     after --capture: write every frame FIRST to LAST (frame\n"
         "                     numbers, 60 a second from 0) as frame_NNNNNN.png instead\n"
         "  --version          print the version\n"
         "  -h, --help         print this help\n";
}

}  // namespace gladewend
