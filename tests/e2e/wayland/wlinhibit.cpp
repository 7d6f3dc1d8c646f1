// What a video player does on a Wayland desktop, for the idle mode's end-to-end tests: shows a
// small grey window and holds an idle inhibitor (zwp_idle_inhibit_manager_v1) on it until it is
// ended. Prints "inhibiting" once the compositor has shown the window.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// Connects to the compositor, binds the globals it announces, and maps one grey window that
// carries an idle inhibitor. The listeners hand their results to main through the variables below:
// the registry fills in the pointers, the configure events set the size and the flag. Order
// matters: globals first, then a commit without a buffer, then the wait for the first configure,
// and only then the pixels. After that the program just dispatches events until the connection
// fails.
wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
xdg_wm_base* wm = nullptr;
zwp_idle_inhibit_manager_v1* inhibit_manager = nullptr;
int width = 320, height = 240;  // pixels, until the compositor says otherwise
bool configured = false;

// Runs once per global the compositor offers; interfaces not named here are ignored, and a pointer
// still null after the first round trip tells main that one is lacking.
void announced(void*, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    compositor = static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    wm = static_cast<xdg_wm_base*>(wl_registry_bind(r, name, &xdg_wm_base_interface, 1));
  else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
    inhibit_manager = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(r, name, &zwp_idle_inhibit_manager_v1_interface, 1));
}
void removed(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY = {announced, removed};

// A compositor may take a client that leaves pings unanswered for hung.
void ping(void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener WM = {ping};

// Ends a batch of configure events, so the size from toplevel_configure is already stored when the
// flag goes up. The ack has to precede the commit that attaches the buffer.
void surface_configure(void*, xdg_surface* s, uint32_t serial) {
  xdg_surface_ack_configure(s, serial);
  configured = true;
}
const xdg_surface_listener SURFACE = {surface_configure};

// A size of 0 leaves the choice to the client, so 320 × 240 stays.
void toplevel_configure(void*, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
  if (w > 0 && h > 0) width = w, height = h;
}
void toplevel_close(void*, xdg_toplevel*) {}
// Bound at version 1: the later events never come.
const xdg_toplevel_listener TOPLEVEL = {toplevel_configure, toplevel_close, nullptr, nullptr};

// At 320 × 240 the stride is 1280 bytes and the buffer 307200. Returns null when the memory cannot
// be had.
wl_buffer* grey_buffer() {
  const int stride = width * 4, size = stride * height;
  const int fd = memfd_create("wlinhibit", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
  void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return nullptr;
  // The same byte in every channel gives mid grey; XRGB8888 ignores the fourth.
  std::memset(pixels, 0x80, size);
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::fprintf(stderr, "wlinhibit: cannot connect to the Wayland compositor\n"), 1;
  wl_registry_add_listener(wl_display_get_registry(display), &REGISTRY, nullptr);
  wl_display_roundtrip(display);
  if (!compositor || !shm || !wm || !inhibit_manager)
    return std::fprintf(stderr, "wlinhibit: the compositor lacks a global this tool needs\n"), 1;
  xdg_wm_base_add_listener(wm, &WM, nullptr);
  wl_surface* surface = wl_compositor_create_surface(compositor);
  xdg_surface* xs = xdg_wm_base_get_xdg_surface(wm, surface);
  xdg_surface_add_listener(xs, &SURFACE, nullptr);
  xdg_toplevel* top = xdg_surface_get_toplevel(xs);
  xdg_toplevel_add_listener(top, &TOPLEVEL, nullptr);
  xdg_toplevel_set_title(top, "wlinhibit");
  // Without a buffer this commit only asks for the first configure; attaching one earlier is a
  // protocol error.
  wl_surface_commit(surface);
  while (!configured)
    if (wl_display_dispatch(display) < 0) return std::fprintf(stderr, "wlinhibit: connection lost\n"), 1;
  zwp_idle_inhibit_manager_v1_create_inhibitor(inhibit_manager, surface);
  wl_buffer* buffer = grey_buffer();
  if (!buffer) return std::fprintf(stderr, "wlinhibit: no shared memory\n"), 1;
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, width, height);
  wl_surface_commit(surface);
  // Returns once the compositor has processed the commit, so the line printed next does not run
  // ahead of it.
  wl_display_roundtrip(display);
  std::printf("inhibiting\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) >= 0) {
  }
  return 0;
}
