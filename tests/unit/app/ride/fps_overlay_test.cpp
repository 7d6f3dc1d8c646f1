#include "fps_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gladewend {
namespace {

constexpr std::uint32_t PAPER = 0x11111111, INK = 0xFFFFFFFF, SHADOW = 0x00000000;

struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(std::size_t(w_) * h_, PAPER) {}
  TextTarget target() { return {px.data(), w, h, std::size_t(w) * 4}; }
  std::uint32_t at(int x, int y) const { return px[std::size_t(y) * w + x]; }
  // The canvas as rows of '#' (ink), 's' (shadow) and '.' (untouched).
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y) {
      std::string row;
      for (int x = 0; x < w; ++x) row += at(x, y) == INK ? '#' : at(x, y) == SHADOW ? 's' : '.';
      out.push_back(row);
    }
    return out;
  }
};

TEST(FpsFont, HasAGlyphForEveryCharacterTheReadoutWrites) {
  for (const char c : std::string("FPS:0123456789.%CU-")) EXPECT_NE(glyph(c), nullptr) << "'" << c << "'";
  EXPECT_EQ(glyph(' '), nullptr);
  EXPECT_EQ(glyph('z'), nullptr);
}

// Every glyph fits its 5 columns, and no two glyphs of the readout look alike.
TEST(FpsFont, GlyphsFitTheirCellAndDiffer) {
  const std::string chars = "0123456789.%:-FPSCU";
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::uint8_t* a = glyph(chars[i]);
    for (int r = 0; r < GLYPH_H; ++r) EXPECT_EQ(a[r] >> GLYPH_W, 0) << chars[i];
    for (std::size_t j = i + 1; j < chars.size(); ++j)
      EXPECT_NE(std::string(a, a + GLYPH_H), std::string(glyph(chars[j]), glyph(chars[j]) + GLYPH_H))
          << chars[i] << " and " << chars[j];
  }
}

TEST(DrawText, WritesTheGlyphsDotsWithAShadow) {
  Canvas c(8, 9);
  draw_text(c.target(), 0, 0, "1", 1, INK, SHADOW);
  const std::vector<std::string> expected = {
      "..#.....",  //
      ".##s....",  //
      "..#s....",  //
      "..#s....",  //
      "..#s....",  //
      "..#s....",  //
      ".###....",  //
      "..sss...",  //
      "........",
  };
  EXPECT_EQ(c.rows(), expected);
}

TEST(DrawText, ScalesDotsAndAdvancesByTheCell) {
  Canvas c(40, 20);
  draw_text(c.target(), 1, 2, "..", 2, INK, SHADOW);
  // The point's dots are the 2 × 2 dots at columns 1-2, rows 5-6 of its glyph: 4 × 4 pixels at scale 2.
  for (const int gx : {1, 1 + (GLYPH_W + 1) * 2}) {
    EXPECT_EQ(c.at(gx + 2, 2 + 10), INK);
    EXPECT_EQ(c.at(gx + 5, 2 + 13), INK);
    EXPECT_EQ(c.at(gx + 1, 2 + 10), PAPER);
  }
  EXPECT_EQ(text_width(2, 2), 2 * (GLYPH_W + 1) * 2 - 2);
  EXPECT_EQ(text_width(0, 3), 0);
}

// Text running off any edge writes nothing outside the target (the sanitizers see any such write).
TEST(DrawText, ClipsAtEveryEdge) {
  for (const auto& [x, y] : {std::pair{-7, -9}, std::pair{5, 4}, std::pair{-3, 6}, std::pair{8, -2}}) {
    Canvas c(10, 8);
    draw_text(c.target(), x, y, "88%", 2, INK, SHADOW);
    SUCCEED();
  }
  Canvas c(10, 8);
  draw_text(c.target(), 100, 100, "8", 1, INK, SHADOW);
  EXPECT_EQ(c.rows(), Canvas(10, 8).rows());
}

TEST(TextScale, GrowsWithTheScreen) {
  EXPECT_EQ(text_scale(360), 1);
  EXPECT_EQ(text_scale(720), 1);
  EXPECT_EQ(text_scale(1080), 2);
  EXPECT_EQ(text_scale(2160), 4);
}

TEST(FpsMeter, ReadsFramesAndLoadOverEachSecond) {
  FpsMeter m;
  m.frame(10.0, 1.0);  // the start of the first second
  EXPECT_TRUE(m.rate_line().empty());
  for (int i = 1; i < 15; ++i) m.frame(10.0 + i / 15.0, 1.0 + 0.003 * i);
  EXPECT_TRUE(m.rate_line().empty());  // not a second yet
  m.frame(11.0, 1.045);                // 15 frames in 1 s, 45 ms of CPU
  EXPECT_EQ(m.rate_line(), "FPS: 15.0");
  EXPECT_EQ(m.load_line(), "CPU: 4.5%");
  for (int i = 1; i <= 60; ++i) m.frame(11.0 + i / 30.0, 1.045 + 0.2 * i / 30.0);
  EXPECT_EQ(m.rate_line(), "FPS: 30.0");
  EXPECT_EQ(m.load_line(), "CPU: 20.0%");
}

}  // namespace
}  // namespace gladewend
