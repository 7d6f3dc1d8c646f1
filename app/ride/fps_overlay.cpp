#include "fps_overlay.h"

#include <algorithm>
#include <cstdio>

namespace gladewend {

namespace {

struct Glyph {
  char c;
  std::uint8_t rows[GLYPH_H];
};

// Only what the readout writes: digits, its words, the point and the percent sign.
constexpr Glyph FONT[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
};

// Sets one dot's square of scale × scale pixels, clipped to the target.
void dot(const TextTarget& to, int x, int y, int scale, std::uint32_t color) {
  const int x0 = std::max(x, 0), x1 = std::min(x + scale, to.w);
  const int y0 = std::max(y, 0), y1 = std::min(y + scale, to.h);
  for (int yy = y0; yy < y1; ++yy) {
    auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(to.px) + yy * to.pitch);
    std::fill(row + x0, row + std::max(x0, x1), color);
  }
}

// Calls `at` for every dot of `text` set, with its pixel position.
template <typename At>
void each_dot(int x, int y, std::string_view text, int scale, At at) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* rows = glyph(text[i]);
    if (!rows) continue;
    const int gx = x + static_cast<int>(i) * (GLYPH_W + 1) * scale;
    for (int r = 0; r < GLYPH_H; ++r)
      for (int c = 0; c < GLYPH_W; ++c)
        if (rows[r] >> (GLYPH_W - 1 - c) & 1) at(gx + c * scale, y + r * scale);
  }
}

}  // namespace

const std::uint8_t* glyph(char c) {
  for (const Glyph& g : FONT)
    if (g.c == c) return g.rows;
  return nullptr;
}

int text_width(std::size_t length, int scale) {
  return length ? static_cast<int>(length) * (GLYPH_W + 1) * scale - scale : 0;
}

void draw_text(const TextTarget& to, int x, int y, std::string_view text, int scale, std::uint32_t ink,
               std::uint32_t shadow) {
  // All shadows first, so that no shadow covers the ink of a neighbouring dot.
  each_dot(x, y, text, scale, [&](int px, int py) { dot(to, px + scale, py + scale, scale, shadow); });
  each_dot(x, y, text, scale, [&](int px, int py) { dot(to, px, py, scale, ink); });
}

int text_scale(int screen_h) {
  constexpr int LINES_PER_DOT = 540;  // screen rows per dot size: 1 up to 1079 rows, 2 at 1080p, 4 at 4K
  return std::max(1, screen_h / LINES_PER_DOT);
}

void FpsMeter::frame(double now, double cpu) {
  constexpr double PERIOD = 1.0;  // s between two readings
  if (!started_) {
    started_ = true;
    since_ = now;
    cpu_since_ = cpu;
    return;
  }
  ++frames_;
  const double span = now - since_;
  if (span < PERIOD) return;
  const int rate =
      std::snprintf(rate_, sizeof rate_, "FPS: %.1f", static_cast<double>(frames_) / span);
  const int load = std::snprintf(load_, sizeof load_, "CPU: %.1f%%", 100.0 * (cpu - cpu_since_) / span);
  rate_len_ = rate > 0 ? std::min<std::size_t>(std::size_t(rate), sizeof rate_ - 1) : 0;
  load_len_ = load > 0 ? std::min<std::size_t>(std::size_t(load), sizeof load_ - 1) : 0;
  since_ = now;
  cpu_since_ = cpu;
  frames_ = 0;
}

}  // namespace gladewend
