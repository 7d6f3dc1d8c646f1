#pragma once
// The small frame-rate readout of -fps: frames a second and the process's CPU load, measured
// over about a second and written with a tiny built-in bitmap font into a corner of the frame.
// Pure: the mode hands in the times and the pixels.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gladewend {

// The font: each glyph is GLYPH_W × GLYPH_H dots, one row a byte, the leftmost dot the highest
// of the GLYPH_W low bits. Characters the font lacks draw as blanks.
inline constexpr int GLYPH_W = 5, GLYPH_H = 7;
// The dots of `c`, top row first; null when the font has no glyph for it (the blank among them).
const std::uint8_t* glyph(char c);

// 32-bit pixels, rows `pitch` bytes apart.
struct TextTarget {
  std::uint32_t* px;
  int w, h;
  std::size_t pitch;  // bytes
};

// Pixels a line of `length` characters takes across, at `scale` screen pixels a dot: each glyph
// with a column of space after it.
int text_width(std::size_t length, int scale);

// Writes `text` with its top-left corner at (x, y): the dots in `ink`, each with a one-dot
// shadow below and to the right in `shadow`, so that it reads on any picture. Whatever falls
// outside the target is left out.
void draw_text(const TextTarget& to, int x, int y, std::string_view text, int scale, std::uint32_t ink,
               std::uint32_t shadow);

// Dots are drawn this many pixels wide: one on small screens, more on large ones, so that the
// readout keeps about the same share of the screen's height.
int text_scale(int screen_h);

// Counts frames and CPU time and, about once a second, writes the readout's two lines. Allocates
// nothing.
class FpsMeter {
 public:
  // A frame at `now` (s, a monotonic clock), when the process had used `cpu` s of processor time.
  void frame(double now, double cpu);
  // Empty until the first second has been measured.
  std::string_view rate_line() const { return {rate_, rate_len_}; }
  std::string_view load_line() const { return {load_, load_len_}; }

 private:
  bool started_ = false;
  double since_ = 0, cpu_since_ = 0;
  int frames_ = 0;
  char rate_[32] = {}, load_[32] = {};
  std::size_t rate_len_ = 0, load_len_ = 0;
};

}  // namespace gladewend
