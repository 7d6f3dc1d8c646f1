#include "motes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame_delta.h"
#include "plate_fixture.h"
#include "scene.h"
#include "soft_disc.h"
#include "temp_dir.h"

namespace gladewend {
namespace {

using namespace gladewend::testing;  // the plate and screen fixtures

struct Ring {
  int radius, alpha;
};

struct SpriteCase {
  int index, R;
  std::vector<Ring> rings;  // from the outside in
};

TEST(GlowSprites, RingsCarryTheirAlphasAndCornersAreClear) {
  Motes layer(1280, 720);
  const SpriteCase cases[] = {{0, 2, {{2, 2}, {1, 115}}},
                              {1, 3, {{3, 2}, {2, 21}, {1, 115}}},
                              {2, 5, {{5, 2}, {4, 9}, {3, 28}, {2, 51}, {1, 115}}}};
  for (const SpriteCase& c : cases) {
    SDL_Surface* s = layer.sprites[c.index].get();
    ASSERT_EQ(s->w, 2 * c.R);
    ASSERT_EQ(s->h, 2 * c.R);
    for (const Ring& ring : c.rings) {
      // The outermost pixel of each ring along both axes, on all four sides of the centre.
      const int in = ring.radius - 1;
      for (auto [x, y] : {std::pair{c.R + in, c.R}, {c.R - 1 - in, c.R}, {c.R, c.R + in}, {c.R - 1, c.R - 1 - in}}) {
        const SDL_Color px = pixel_at(s, x, y);
        EXPECT_EQ(px.a, ring.alpha) << "sprite " << c.index << " ring " << ring.radius << " at " << x << "," << y;
        EXPECT_EQ((std::tuple{px.r, px.g, px.b}), (std::tuple{Uint8{255}, Uint8{246}, Uint8{218}}));
      }
    }
    for (auto [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}})
      EXPECT_EQ(pixel_at(s, x, y).a, 0) << "corner of sprite " << c.index;
  }
}

TEST(GlowSprites, SmallestSpriteWholeAlphaMap) {
  SurfacePtr s = soft_disc(2.9, SDL_Color{1, 2, 3, 255}, 120);  // radius truncates to 2
  const int want[4][4] = {{0, 2, 2, 0}, {2, 115, 115, 2}, {2, 115, 115, 2}, {0, 2, 2, 0}};
  ASSERT_EQ(s->w, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel_at(s.get(), x, y).a, want[y][x]) << x << "," << y;
  EXPECT_EQ(soft_disc(0.5, SDL_Color{}, 120)->w, 4);  // never below radius 2
}

// A layer starts from the pinned field drawn for its own screen: a smaller screen has a smaller
// field, every mote inside its outer radius.
TEST(MoteLayer, StartsFromTheFieldForItsScreen) {
  const Motes wide(1280, 720), small(320, 180);
  EXPECT_LT(small.maxr, wide.maxr);
  for (const Motes* layer : {&wide, &small}) {
    const std::vector<Mote> field = initial_field(layer->maxr);
    ASSERT_EQ(layer->motes.size(), field.size());
    for (size_t i = 0; i < field.size(); ++i) {
      EXPECT_EQ(layer->motes[i].th, field[i].th);
      EXPECT_EQ(layer->motes[i].r, field[i].r);
      EXPECT_EQ(layer->motes[i].k, field[i].k);
      EXPECT_LT(layer->motes[i].r, layer->maxr);
    }
  }
}

class MotesOverAFlatPlate : public ::testing::Test {
 protected:
  gladewend::testing::TempDir tmp;
  std::filesystem::path plate = tmp.path() / "plate.png";
  static constexpr SDL_Color PLATE{20, 24, 30, 255};
  void SetUp() override { write_plate(plate, 400, 300, flat(PLATE.r, PLATE.g, PLATE.b)); }
};

TEST_F(MotesOverAFlatPlate, ShowFaintWarmSpecksAroundTheFocus) {
  const int w = 640, h = 360;
  Scene scene(load_plate(plate, SDL_PIXELFORMAT_RGB888), w, h, SDL_PIXELFORMAT_RGB888);
  auto screen = make_screen(w, h);
  _dt = 1.0 / 60;
  for (int i = 0; i < 60; ++i) scene.step(screen.get(), i / 60.0);

  // The brightest a mote can make a pixel: its core alpha 115 at opacity 39 over the plate.
  const double e = 115.0 * 39 / 255 / 255;
  const int max_r = PLATE.r + static_cast<int>(e * (255 - PLATE.r)) + 1;
  const ScreenPoint focus = scene.plate.focus();
  int changed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const SDL_Color c = pixel_at(screen.get(), x, y);
      if (c.r == PLATE.r && c.g == PLATE.g && c.b == PLATE.b) continue;
      ++changed;
      ASSERT_LE(c.r, max_r) << x << "," << y;
      ASSERT_GE(c.r, PLATE.r);  // a glow only brightens, even its faintest ring
      ASSERT_GE(c.g, PLATE.g);
      ASSERT_GE(c.b, PLATE.b);
      ASSERT_GE(c.r - PLATE.r, c.b - PLATE.b) << "not warm at " << x << "," << y;  // the motes are warm white
      ASSERT_LT(std::hypot(x - focus.x, y - focus.y), scene.motes.maxr * 1.1 + 10);
    }
  EXPECT_GT(changed, 20);          // some specks are there
  EXPECT_LT(changed, w * h / 50);  // and the field stays sparse
}

TEST_F(MotesOverAFlatPlate, LieOverTheVeilUntinted) {
  const int w = 320, h = 180;
  Scene scene(load_plate(plate, SDL_PIXELFORMAT_RGB888), w, h, SDL_PIXELFORMAT_RGB888);
  auto screen = make_screen(w, h);
  _dt = 1.0 / 60;
  scene.step(screen.get(), 42.0);
  // Under the veil at opacity 150 every pixel is at least the veiled plate; motes only add.
  const double a = 150 / 255.0;
  const int veiled_r = static_cast<int>(a * 255 + (1 - a) * PLATE.r);
  int brighter = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const SDL_Color c = pixel_at(screen.get(), x, y);
      ASSERT_GE(c.r + 2, veiled_r);
      if (c.g > pixel_at(screen.get(), 0, 0).g + 1) ++brighter;
    }
  EXPECT_GT(brighter, 0);
}

}  // namespace
}  // namespace gladewend
