// What the program's view geometry relies on: the brightest place is the path's vanishing point,
// the ears stay inside the deepest crop, and a wide screen shows the rider's hands whole at the
// start of the ride. Checked on the plate's own 4:3 shape, through the program's own geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "composition.h"
#include "constants.h"
#include "geometry.h"
#include "options.h"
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

// The box, in fractions of the picture's width and height, that holds every pixel of one region.
struct Extent {
  double x0, y0, x1, y1;
  int count;
};

Extent extent_of(const Scene& s, Region r) {
  const int w = s.region.w, h = s.region.h;
  int x0 = w, y0 = h, x1 = -1, y1 = -1, count = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (s.region.at(x, y) == r)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y), ++count;
  return {static_cast<double>(x0) / w, static_cast<double>(y0) / h, (x1 + 1.0) / w, (y1 + 1.0) / h, count};
}

// Every crop the view takes over one whole saddle rhythm at zoom `z` on a `w` x `h` screen, from
// the shipped plate's size, holds `e`.
void expect_in_every_crop(const Extent& e, int w, int h, double z, const std::string& what) {
  const Options plate;  // the painter's default size is the shipped plate's
  const gladewend::Fit fit = gladewend::Fit::cover(plate.width, plate.height, w, h);
  const double x0 = e.x0 * plate.width, x1 = e.x1 * plate.width;
  const double y0 = e.y0 * plate.height, y1 = e.y1 * plate.height;
  for (int frame = 0; frame < 3.2 * gladewend::FPS; ++frame) {  // the rhythm repeats every 3.2 s
    const double t = static_cast<double>(frame) / gladewend::FPS;
    const gladewend::Crop c = gladewend::view_crop(fit, z, t);
    ASSERT_TRUE(c.cx <= x0 && x1 <= c.cx + c.cw && c.cy <= y0 && y1 <= c.cy + c.ch)
        << what << " on " << w << "x" << h << " at zoom " << z << ", t " << t << ": plate rows " << y0 << "-"
        << y1 << ", columns " << x0 << "-" << x1 << " against the crop (" << c.cx << ", " << c.cy << ", " << c.cw
        << ", " << c.ch << ")";
  }
}

class CompositionInView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scene_ = new Scene(render_scene(600, 450, Options{}.seed)); }
  static void TearDownTestSuite() { delete scene_; }
  static const Scene* scene_;
};
const Scene* CompositionInView::scene_ = nullptr;

TEST_F(CompositionInView, EarsLieInsideTheDeepestCropOnWideAndSquarerScreens) {
  const Extent ears = extent_of(*scene_, EAR);
  ASSERT_GT(ears.count, 200) << "no ears painted";
  // Both ears: one on either side of the centre line.
  EXPECT_LT(ears.x0, 0.5);
  EXPECT_GT(ears.x1, 0.5);
  // The deepest zoom the ride asks for: the deep layer just before the cut at the shaft's middle.
  const double deepest = 1.0 + (gladewend::ZOOM_MAX - 1.0) * (gladewend::CYCLE - gladewend::FADE / 2) / gladewend::CYCLE;
  for (const auto& [w, h] : {std::pair{1920, 1080}, {1366, 768}, {1024, 768}, {1600, 1200}})
    expect_in_every_crop(ears, w, h, deepest, "the ears");
}

TEST_F(CompositionInView, HandsLieWhollyInsideTheWideScreensViewAtZoomOne) {
  const Extent hands = extent_of(*scene_, GLOVE);
  ASSERT_GT(hands.count, 500) << "no hands painted";
  // Two fists, one on either side of the crest.
  EXPECT_LT(hands.x0, 0.45);
  EXPECT_GT(hands.x1, 0.55);
  for (const auto& [w, h] : {std::pair{1920, 1080}, {1366, 768}, {3840, 2160}})
    expect_in_every_crop(hands, w, h, 1.0, "the hands");
  // And on the plate's own shape, where the whole height shows.
  expect_in_every_crop(hands, 1600, 1200, 1.0, "the hands");
}

}  // namespace
}  // namespace painter
