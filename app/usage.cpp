/*
 * Builds the help text on the first request and hands out the same string from then on. The window
 * and capture sizes, the capture length and folder, and the frame delays are written in from
 * constants in the included headers, so these figures follow a change of a constant by themselves.
 * The rest, such as the option names and the 60 frames a second, is plain text and has to be kept
 * in step by hand.
 */
#include "usage.h"

#include <cstdio>

#include "capture_args.h"
#include "display_layout.h"
#include "frame_delay.h"

namespace gladewend {

namespace {

// Joined in the WxH form that --capture takes: 640 and 360 give 640x360.
std::string size_text(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// %g drops trailing zeros, so 3.0 reads 3 and 2.5 stays 2.5, where std::to_string would give
// 3.000000.
std::string seconds_text(double seconds) {
  // %g keeps six significant digits, so even -1.23457e-300 takes 13 characters and fits.
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

// The reference stays good until the program's statics are destroyed at exit, so a caller needs no
// copy.
const std::string& usage_text() {
  // Neighbouring literals are joined before any + is applied, so each + here has a std::string on
  // one side. A number must be turned into text first: added to a bare literal, it would move the
  // pointer instead of being printed.
  static const std::string text =
      "Usage: gladewend [--windowed | -window | --idle MINUTES | -root | -window-id ID |\n"
      "                 --capture [DIR [WxH] [SECONDS]]]\n"
      "                 [--plate FILE|DIR] [-delay MICROSECONDS] [-fps]\n"
      "A ride into a painted forest path, as a screen saver.\n"
      "\n"
      "  (no option)        full screen on every monitor until a key, a click or a\n"
      "                     mouse move\n"
      "  --windowed, -window\n"
      "                     the same in an " + size_text(WINDOWED.w, WINDOWED.h) + " window\n"
      "  -root, --root      for a screen-saver daemon: draw into the window in\n"
      "                     XSCREENSAVER_WINDOW, or the root window; SIGTERM ends it\n"
      "  -window-id ID      the same into the X window ID (decimal or 0x hexadecimal)\n"
      "  --idle MINUTES     stay in the session and start the saver each time it has\n"
      "                     been idle for MINUTES (a fraction too: 0.5 is 30 s)\n"
      "  --capture [DIR [WxH] [SECONDS]]\n"
      "                     render SECONDS (" + seconds_text(CAPTURE_SECONDS) + ") at WxH (" +
      size_text(CAPTURE_W, CAPTURE_H) + ") without a window and\n"
      "                     write check frames into DIR (" + CAPTURE_DIR + "). DIR comes first:\n"
      "                     the word right after --capture is always the folder, so\n"
      "                     give one to set a size (--capture shots 640x360 3)\n"
      "    --frames FIRST-LAST\n"
      "                     after --capture: write every frame FIRST to LAST (frame\n"
      "                     numbers, 60 a second from 0) as frame_NNNNNN.png instead\n"
      "  --plate FILE|DIR, -plate FILE|DIR\n"
      "                     show the PNG or JPEG FILE, or the pictures of DIR and its\n"
      "                     subfolders, one per ride cycle; without it the painting in\n"
      "                     $XDG_CONFIG_HOME/gladewend/ (~/.config/gladewend/),\n"
      "                     plate.png or plate.jpg, else the pictures of plates/\n"
      "                     there, else the painting beside the program\n"
      "  -delay MICROSECONDS\n"
      "                     the least time between frames (" + std::to_string(DEFAULT_DELAY_US) + ", kept within\n"
      "                     " + std::to_string(MIN_DELAY_US) + " to " + std::to_string(MAX_DELAY_US) +
      "); 66666 draws 15 frames a second\n"
      "  -fps               frames per second and CPU load in a corner\n"
      "  -install, -visual ID, -mono\n"
      "                     accepted from screen-saver daemons, and ignored\n"
      "  --version          print the version\n"
      "  -h, --help         print this help\n"
      "\n"
      "A command line that cannot be used (an option in a form it does not take, such\n"
      "as --plate=FILE, or a value missing or wrong) ends with one line and status 2;\n"
      "any other failure ends with one line and status 1.\n";
  return text;
}

}  // namespace gladewend
