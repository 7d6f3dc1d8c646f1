// A key press for the end-to-end tests on KWin, whose virtual backend has no keyboard of its
// own: presses and releases the evdev key given (57 = space) through KWin's fake-input protocol
// (org_kde_kwin_fake_input, version 4), as KDE Connect does. KWin lets any client use it when it
// runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
//   kwinkey CODE
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fake-input-client-protocol.h"

namespace {

org_kde_kwin_fake_input* fake = nullptr;

void announced(void*, wl_registry* r, uint32_t name, const char* interface, uint32_t version) {
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    fake = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(r, name, &org_kde_kwin_fake_input_interface, 4));
}
void removed(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY = {announced, removed};

constexpr uint32_t RELEASED = 0, PRESSED = 1;  // wl_keyboard's key states

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return std::fprintf(stderr, "usage: kwinkey EVDEV_CODE\n"), 2;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::fprintf(stderr, "kwinkey: cannot connect to the Wayland compositor\n"), 1;
  wl_registry_add_listener(wl_display_get_registry(display), &REGISTRY, nullptr);
  wl_display_roundtrip(display);
  if (!fake) return std::fprintf(stderr, "kwinkey: the compositor offers no fake input of version 4\n"), 1;
  org_kde_kwin_fake_input_authenticate(fake, "gladewend tests", "a key press for the end-to-end tests");
  const auto code = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
  org_kde_kwin_fake_input_keyboard_key(fake, code, PRESSED);
  wl_display_roundtrip(display);
  org_kde_kwin_fake_input_keyboard_key(fake, code, RELEASED);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
