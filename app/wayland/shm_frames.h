#pragma once
// Two frames of one size in one shared-memory pool that the compositor reads as it is: the ride
// is drawn straight into them, with no copy in between. The memory is an anonymous file
// (memfd), so no exit, however abrupt, leaves a file behind, and its pages are reserved when
// the pool is made: a pool that does not fit fails there, with a message, never later with a
// bus error in the middle of a frame.
#include <wayland-client.h>

#include <cstddef>
#include <vector>

#include "buffer_geometry.h"
#include "sdl_handles.h"

namespace gladewend {

class ShmFrames {
 public:
  // A Failure when the pool cannot be made or reserved.
  ShmFrames(wl_shm* shm, int w, int h);
  ~ShmFrames();
  ShmFrames(const ShmFrames&) = delete;
  ShmFrames& operator=(const ShmFrames&) = delete;

  struct Frame {
    wl_buffer* buffer = nullptr;
    SurfacePtr surface;  // the buffer's pixels, in SDL's terms
    bool busy = false;   // attached and not yet released by the compositor
    // The surfaces the rides are drawn into: views into the pixels, one per place.
    std::vector<Rect> places;
    std::vector<SurfacePtr> views;
    std::vector<SDL_Surface*> ride_surfaces;
    bool unclear = false;  // new places, which may leave part of it bare: it wants a black fill first
  };

  // A frame the compositor is not reading, or null while it holds both.
  Frame* free_frame();
  // Any of the two, for its size and format.
  Frame& any_frame() { return frames_[0]; }
  // The frame's surfaces for `places` (in its pixels), remade only when the places change: its
  // own surface for one place that is the whole frame, else a view into its pixels per place.
  const std::vector<SDL_Surface*>& ride_surfaces(Frame& frame, const std::vector<Rect>& places);

  const int w, h;  // pixels

 private:
  Frame frames_[2];
  void* data_ = nullptr;
  std::size_t size_ = 0;  // bytes, both frames
  wl_shm_pool* pool_ = nullptr;
};

// SDL's name for the pixel layout of WL_SHM_FORMAT_XRGB8888 (a little-endian 32-bit word).
Uint32 shm_sdl_format();

}  // namespace gladewend
