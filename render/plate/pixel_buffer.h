#pragma once
// Memory for a decoded plate and its decoder's scratch: mapped fresh from the kernel, never
// cleared by us (every byte is written before it is read), on large pages where allowed, so
// the first touch of a 17 MB plate takes a few dozen faults instead of thousands. No SDL here.
#include <cstddef>
#include <cstdint>

namespace gladewend {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  // `bytes` of memory, or a Failure naming `what` when there is none.
  PixelBuffer(std::size_t bytes, const char* what);
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  ~PixelBuffer();

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Gives the memory of the first `bytes` back to the kernel, in whole large pages: a scratch
  // buffer read front to back shrinks as it is used. What is given back reads as zeros.
  void release_front(std::size_t bytes);

  // Turns large pages off for the buffers made after it (true) or back on: for the benchmark.
  static void set_small_pages_only(bool only);

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;
  std::uint8_t* base_ = nullptr;  // the mapping itself; data_ may start later in it
};

// Where the colors go in one 32-bit pixel of the screen's format, read as a native word; the
// bits outside them carry nothing (0, or 255 in the padding byte libjpeg writes itself).
struct PixelOrder {
  int r_shift, g_shift, b_shift;  // bits
  std::uint32_t pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
    return r << r_shift | g << g_shift | b << b_shift;
  }
};

// A decoded plate: w × h pixels in a PixelOrder, rows `pitch` bytes apart, in memory it owns.
struct PlatePixels {
  PixelBuffer memory;
  int w = 0, h = 0;
  std::size_t pitch = 0;  // bytes
  std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(memory.data() + y * pitch); }
};

}  // namespace gladewend
