#include "size_cap.h"

#include <gtest/gtest.h>

namespace gladewend {
namespace {

TEST(SizeCap, WholeWindowUpToTheCapsThenTheLargestFrameOfItsShapeCentred) {
  struct Case {
    int w, h;
    FramePlace place;
  };
  const Case cases[] = {
      {1, 1, {0, 0, 1, 1}},
      {1920, 1080, {0, 0, 1920, 1080}},
      {7680, 4320, {0, 0, 7680, 4320}},                    // 8K UHD, below both caps
      {8192, 4608, {0, 0, 8192, 4608}},                    // exactly at the pixel cap
      {32767, 100, {12287, 37, 8192, 25}},                 // the side cap, proportions kept
      {100, 32767, {37, 12287, 25, 8192}},
      {32767, 32767, {13311, 13311, 6144, 6144}},          // X's largest window: the pixel cap
      {32767, 1, {12287, 0, 8192, 1}},                     // a quarter pixel high, still one
      {16384, 9216, {4096, 2304, 8192, 4608}},             // 16K, halved
      {8192, 8192, {1024, 1024, 6144, 6144}},
  };
  for (const Case& c : cases) {
    const FramePlace p = frame_place(c.w, c.h);
    EXPECT_EQ(p, c.place) << c.w << "x" << c.h << " gave " << p.x << "," << p.y << " " << p.w << "x" << p.h;
    EXPECT_LE(p.w, FRAME_MAX_SIDE);
    EXPECT_LE(p.h, FRAME_MAX_SIDE);
    EXPECT_LE(static_cast<long long>(p.w) * p.h, FRAME_MAX_PIXELS);
  }
}

}  // namespace
}  // namespace gladewend
