// What the program's view geometry relies on: the brightest place is the path's vanishing point,
// and the ears stay inside the deepest 16:9 crop. Checked on the plate's own 4:3 shape.
#include <gtest/gtest.h>

#include <algorithm>

#include "composition.h"
#include "painter.h"
#include "scene.h"

namespace painter {
namespace {

constexpr double VP_X = gladewend::composition::VANISHING_X;  // plate-normalised
constexpr double VP_Y = gladewend::composition::VANISHING_Y;

TEST(Composition, TheBrightestBlockHoldsTheVanishingPoint) {
  const int w = 320, h = 240, cell = 16;
  const Picture p = paint(w, h, 583);
  int best_x = -1, best_y = -1;
  double best = -1;
  // Blocks centred on a grid that has one centred on the vanishing point, so it is not split.
  const int ox = static_cast<int>(VP_X * w) % cell - cell / 2, oy = static_cast<int>(VP_Y * h) % cell - cell / 2;
  for (int by = oy; by + cell <= h; by += cell) {
    for (int bx = ox; bx + cell <= w; bx += cell) {
      if (bx < 0 || by < 0) continue;
      double sum = 0;
      for (int y = by; y < by + cell; ++y)
        for (int x = bx; x < bx + cell; ++x) {
          const uint8_t* c = &p.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
          sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
        }
      if (sum > best) best = sum, best_x = bx, best_y = by;
    }
  }
  EXPECT_LE(best_x, VP_X * w);
  EXPECT_GT(best_x + cell, VP_X * w);
  EXPECT_LE(best_y, VP_Y * h);
  EXPECT_GT(best_y + cell, VP_Y * h);
}

TEST(Composition, EarsLieInsideTheDeepestCrop) {
  const int w = 600, h = 450;
  const Scene s = render_scene(w, h, 583);
  // The ears are the horse's coat standing above the poll; everything of them must show in
  // columns 9-91 % and rows 14-75 % of the plate.
  const int poll_row = static_cast<int>(0.69 * h);
  int x0 = w, y0 = h, x1 = -1, y1 = -1, count = 0;
  for (int y = 0; y < poll_row; ++y)
    for (int x = 0; x < w; ++x)
      if (s.region.at(x, y) == HORSE) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y), ++count;
      }
  ASSERT_GT(count, 200) << "no ears painted above the poll";
  EXPECT_GE(x0, 0.09 * w);
  EXPECT_LE(x1 + 1, 0.91 * w);
  EXPECT_GE(y0, 0.14 * h);
  EXPECT_LE(y1 + 1, 0.75 * h);
  // Both ears: coat on either side of the centre line.
  EXPECT_LT(x0, 0.5 * w);
  EXPECT_GT(x1, 0.5 * w);
}

}  // namespace
}  // namespace painter
