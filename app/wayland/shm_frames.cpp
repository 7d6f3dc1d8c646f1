/*
 * Lays two equal frames one after the other in a single shared mapping and describes each twice:
 * as an SDL surface to draw into and as a Wayland buffer for the compositor to read. A frame is
 * taken with free_frame, drawn through ride_surfaces, and comes back when the compositor's release
 * event clears its busy mark. The surfaces and views own no pixels, so the mapping has to outlive
 * them.
 */
#include "shm_frames.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "failure.h"

namespace gladewend {

namespace {

// The data pointer is the Frame given when the listener was added, so a Frame must keep its
// address as long as its buffer lives. This runs while events are dispatched.
const wl_buffer_listener RELEASE_LISTENER = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmFrames::Frame*>(data)->busy = false; },
};

std::string size_text(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

// The bytes lie in memory as B, G, R, X. SDL names packed formats by the machine's own word order,
// so a big-endian machine needs the reversed name.
Uint32 shm_sdl_format() {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_BGRX8888;
}

ShmFrames::ShmFrames(wl_shm* shm, int w_, int h_) : w(w_), h(h_) {
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  const std::size_t frame_bytes = stride * static_cast<std::size_t>(h);
  // For 1920x1080 a row is 7680 bytes, a frame 8294400 and the pool 16588800, which the messages
  // show as 15 MiB because the shift rounds down.
  size_ = 2 * frame_bytes;
  // The protocol sizes a pool in a signed 32-bit integer.
  if (w <= 0 || h <= 0 || size_ > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw Failure("cannot make frames of " + size_text(w, h) + " pixels in shared memory: too large");
  const std::string what = "shared memory for two " + size_text(w, h) + " frames (" +
                           std::to_string(size_ >> 20) + " MiB)";
  // Without MFD_ALLOW_SEALING the seals added below would be refused.
  const int fd = memfd_create("gladewend-frames", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) throw Failure("cannot make " + what + ": " + std::strerror(errno));
  // posix_fallocate returns its error instead of setting errno.
  if (const int err = posix_fallocate(fd, 0, static_cast<off_t>(size_)); err != 0) {
    close(fd);
    throw Failure("cannot reserve " + what + ": " + std::strerror(err));
  }
  data_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data_ == MAP_FAILED) {
    // Kept before close, which may overwrite errno.
    const int err = errno;
    data_ = nullptr;
    close(fd);
    throw Failure("cannot map " + what + ": " + std::strerror(err));
  }
  for (int i = 0; i < 2; ++i) {
    frames_[i].surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(static_cast<char*>(data_) + frame_bytes * i, w, h, 32,
                                                                static_cast<int>(stride), shm_sdl_format()));
    // The destructor does not run for a constructor that throws, so the mapping and the descriptor
    // are given back here, the first frame's surface before the memory it points into.
    if (!frames_[i].surface) {
      frames_[0].surface.reset();
      munmap(data_, size_);
      data_ = nullptr;
      close(fd);
      sdl_failure("cannot describe a " + size_text(w, h) + " frame in shared memory");
    }
  }
  // The compositor maps the same pages: they must never shrink under its reading.
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
  pool_ = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size_));
  close(fd);  // the Wayland library sent a copy of its own
  for (int i = 0; i < 2; ++i) {
    frames_[i].buffer = wl_shm_pool_create_buffer(pool_, static_cast<int32_t>(frame_bytes) * i, w, h,
                                                  static_cast<int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(frames_[i].buffer, &RELEASE_LISTENER, &frames_[i]);
  }
}

ShmFrames::~ShmFrames() {
  for (Frame& f : frames_) {
    f.surface.reset();
    if (f.buffer) wl_buffer_destroy(f.buffer);
  }
  if (pool_) wl_shm_pool_destroy(pool_);
  // The compositor keeps its own mapping for as long as it needs the pages.
  if (data_) munmap(data_, size_);
}

const std::vector<SDL_Surface*>& ShmFrames::ride_surfaces(Frame& frame, const std::vector<Rect>& places) {
  // A new frame has no places and no surfaces, so the second test keeps an empty list from passing
  // as already made.
  if (frame.places == places && !frame.ride_surfaces.empty()) return frame.ride_surfaces;
  frame.places = places;
  frame.views.clear();
  frame.ride_surfaces.clear();
  SDL_Surface* whole = frame.surface.get();
  if (places.size() == 1 && places[0] == Rect{0, 0, w, h}) {
    frame.ride_surfaces.push_back(whole);
    return frame.ride_surfaces;
  }
  for (const Rect& p : places) {
    // A view keeps the whole frame's pitch. In a 3840 wide frame, a place at x 1920, y 0 starts
    // 7680 bytes in, and its rows are still 15360 bytes apart.
    auto* at = static_cast<char*>(whole->pixels) + static_cast<std::ptrdiff_t>(p.y) * whole->pitch + p.x * 4;
    frame.views.emplace_back(SDL_CreateRGBSurfaceWithFormatFrom(at, p.w, p.h, 32, whole->pitch, shm_sdl_format()));
    if (!frame.views.back()) sdl_failure("cannot describe a " + size_text(p.w, p.h) + " place in a frame");
    frame.ride_surfaces.push_back(frame.views.back().get());
  }
  frame.unclear = true;  // the places need not cover it all
  return frame.ride_surfaces;
}

// While this gives null, events must be dispatched before a release can free a frame.
ShmFrames::Frame* ShmFrames::free_frame() {
  for (Frame& f : frames_)
    if (!f.busy) return &f;
  return nullptr;
}

}  // namespace gladewend
