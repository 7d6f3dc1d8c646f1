#include "ride_plate.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "failure.h"
#include "plate_fixture.h"
#include "temp_dir.h"

namespace gladewend {
namespace {

using namespace gladewend::testing;  // the plate and screen fixtures

class RidePlateTest : public ::testing::Test {
 protected:
  gladewend::testing::TempDir tmp;
  std::filesystem::path plate = tmp.path() / "plate.png";
};

// Within `tol` of a/255 of `over` plus (255 − a)/255 of `under`, on every channel.
void expect_blend(SDL_Color got, SDL_Color under, SDL_Color over, int a, int tol) {
  auto mix = [&](int o, int u) { return (a * o + (255 - a) * u) / 255.0; };
  EXPECT_NEAR(got.r, mix(over.r, under.r), tol);
  EXPECT_NEAR(got.g, mix(over.g, under.g), tol);
  EXPECT_NEAR(got.b, mix(over.b, under.b), tol);
}

TEST_F(RidePlateTest, FlatPlateStaysExactlyFlatAtEveryZoom) {
  write_plate(plate, 333, 211, flat(12, 130, 250));
  RidePlate layer(load_plate(plate, SDL_PIXELFORMAT_RGB888), 160, 90, SDL_PIXELFORMAT_RGB888);
  auto screen = make_screen(160, 90);
  for (double t : {0.0, 10.0, 37.9, 45.99}) {
    if (layer.step(screen.get(), t) > 0.01) continue;  // veiled frames are checked below
    for (int y = 0; y < 90; y += 7)
      for (int x = 0; x < 160; x += 5) {
        const SDL_Color c = pixel_at(screen.get(), x, y);
        ASSERT_EQ(c.r, 12);
        ASSERT_EQ(c.g, 130);
        ASSERT_EQ(c.b, 250);
      }
  }
}

// Screens in the plate's format take the view and the veil in place; others through SDL's blits.
class VeilOnScreens : public RidePlateTest, public ::testing::WithParamInterface<Uint32> {};

TEST_P(VeilOnScreens, BlendsAtTheCyclesOpacityAndIsLeftUnaltered) {
  const SDL_Color plate_color{40, 90, 30, 255}, veil_color{255, 241, 205, 255};
  write_plate(plate, 200, 150, flat(plate_color.r, plate_color.g, plate_color.b));
  RidePlate layer(load_plate(plate, GetParam()), 64, 36, GetParam());
  auto screen = make_screen(64, 36, GetParam());
  struct { double t; int opacity; double strength; } cases[] = {{40, 106, 0.7071}, {42, 150, 1.0}, {44, 106, 0.7071}};
  for (const auto& c : cases) {
    EXPECT_NEAR(layer.step(screen.get(), c.t), c.strength, 1e-4);
    for (auto [x, y] : {std::pair{0, 0}, {63, 35}, {31, 17}})
      expect_blend(pixel_at(screen.get(), x, y), plate_color, veil_color, c.opacity, 2);
    Uint8 alpha = 0;
    SDL_GetSurfaceAlphaMod(layer.veil.get(), &alpha);
    EXPECT_EQ(alpha, 255);
    const SDL_Color v = pixel_at(layer.veil.get(), 10, 10);
    EXPECT_EQ((std::tuple{v.r, v.g, v.b}), (std::tuple{Uint8{255}, Uint8{241}, Uint8{205}}));
  }
  // Outside the shaft no veil at all.
  EXPECT_EQ(layer.step(screen.get(), 5), 0.0);
  const SDL_Color c = pixel_at(screen.get(), 5, 5);
  EXPECT_EQ((std::tuple{c.r, c.g, c.b}), (std::tuple{plate_color.r, plate_color.g, plate_color.b}));
}

INSTANTIATE_TEST_SUITE_P(Formats, VeilOnScreens,
                         ::testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGB24,
                                           SDL_PIXELFORMAT_ARGB8888),
                         [](const auto& info) {
                           std::string name = SDL_GetPixelFormatName(info.param);
                           return name.substr(name.rfind('_') + 1);
                         });

TEST_F(RidePlateTest, PlateOfScreenSizeIsShownPixelForPixel) {
  auto noise = [](int x, int y) {
    const unsigned v = (x * 7919u + y * 104729u) * 2654435761u;
    return SDL_Color{Uint8(v >> 24), Uint8(v >> 16), Uint8(v >> 8), 255};
  };
  write_plate(plate, 64, 36, noise);
  RidePlate layer(load_plate(plate, SDL_PIXELFORMAT_RGB888), 64, 36, SDL_PIXELFORMAT_RGB888);
  const ViewImage view = layer._view(1.0, 1.0);
  EXPECT_EQ(layer.crop, (Crop{0, 0, 64, 36}));
  EXPECT_EQ(view.surface, layer.img.get());  // read in place, not scaled
  auto screen = make_screen(64, 36);
  SDL_BlitSurface(view.surface, &view.rect, screen.get(), nullptr);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 64; ++x) {
      const SDL_Color got = pixel_at(screen.get(), x, y), want = noise(x, y);
      ASSERT_EQ((std::tuple{got.r, got.g, got.b}), (std::tuple{want.r, want.g, want.b})) << x << "," << y;
    }
  const ScreenPoint f = layer.focus();
  EXPECT_DOUBLE_EQ(f.x, 32);
  EXPECT_NEAR(f.y, 0.17 * 36, 1e-9);
}

TEST_F(RidePlateTest, PlatesAlphaIsIgnored) {
  write_plate(plate, 50, 50, [](int, int) { return SDL_Color{200, 100, 50, 0}; });
  RidePlate layer(load_plate(plate, SDL_PIXELFORMAT_RGB888), 20, 20, SDL_PIXELFORMAT_RGB888);
  auto screen = make_screen(20, 20);
  SDL_FillRect(screen.get(), nullptr, 0);
  layer.step(screen.get(), 3);
  const SDL_Color c = pixel_at(screen.get(), 10, 10);
  EXPECT_EQ((std::tuple{c.r, c.g, c.b}), (std::tuple{Uint8{200}, Uint8{100}, Uint8{50}}));
}

TEST_F(RidePlateTest, FocusBeforeTheFirstViewIsThePlateStretched) {
  write_plate(plate, 80, 60, flat(0, 0, 0));
  RidePlate layer(load_plate(plate, SDL_PIXELFORMAT_RGB888), 640, 360, SDL_PIXELFORMAT_RGB888);
  EXPECT_EQ(layer.crop, (Crop{0, 0, 80, 60}));
  EXPECT_DOUBLE_EQ(layer.focus().x, 320);
  EXPECT_DOUBLE_EQ(layer.focus().y, 0.17 * 360);
  EXPECT_DOUBLE_EQ(layer.s, 8.0);
}

// A picture of the user's own with a red spot at its focus: through the cycle the spot is under
// the layer's focus on the screen, and after `show` the next picture's spot is.
TEST_F(RidePlateTest, PictureFocusIsWhereTheSpotIsOnScreen) {
  auto spotted = [](double fx, double fy) {
    return [=](int x, int y) {
      const bool spot = std::hypot(x - fx * 400, y - fy * 300) < 8;
      return spot ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 90, 0, 255};
    };
  };
  write_plate(plate, 400, 300, spotted(0.3, 0.7));
  const auto other = tmp.path() / "other.png";
  write_plate(other, 400, 300, spotted(0.8, 0.25));
  auto screen = make_screen(320, 180);
  RidePlate layer(load_plate(plate, SDL_PIXELFORMAT_RGB888), 320, 180, SDL_PIXELFORMAT_RGB888, NormPoint{0.3, 0.7});
  auto red_under_focus = [&](double t) {
    layer.step(screen.get(), t);
    const ScreenPoint f = layer.focus();
    const SDL_Color c = pixel_at(screen.get(), static_cast<int>(f.x), static_cast<int>(f.y));
    return c.r > 200 && c.g < 60;
  };
  for (double t = 0; t < 38; t += 1.7) EXPECT_TRUE(red_under_focus(t)) << "t " << t;
  const ScreenPoint before = layer.focus();
  layer.show(load_plate(other, SDL_PIXELFORMAT_RGB888), NormPoint{0.8, 0.25});
  EXPECT_EQ(layer.crop, (Crop{0, 0, 400, 300}));
  for (double t = 46; t < 84; t += 1.7) EXPECT_TRUE(red_under_focus(t)) << "t " << t;  // out of the veil
  EXPECT_GT(layer.focus().x, before.x);
  EXPECT_LT(layer.focus().y, before.y);
}

// The bytes of a screen's w × h pixels, row by row without the pitch's padding.
std::vector<Uint8> frame_bytes(SDL_Surface* s) {
  std::vector<Uint8> out;
  const int row = s->w * s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), p, p + row);
  }
  return out;
}

// One decoded plate serves the rides of several displays: no layer copies or re-reads it.
TEST_F(RidePlateTest, LayersSharingOnePlateDrawWhatLayersOfTheirOwnDraw) {
  write_plate(plate, 240, 180, [](int x, int y) { return SDL_Color{Uint8(x), Uint8(y), Uint8(x ^ y), 255}; });
  const SharedPlate shared = load_plate(plate, SDL_PIXELFORMAT_RGB888);
  const std::vector<std::pair<int, int>> sizes{{192, 108}, {128, 72}, {90, 120}};
  std::vector<std::unique_ptr<RidePlate>> sharing, own;
  for (auto [w, h] : sizes) {
    sharing.push_back(std::make_unique<RidePlate>(shared, w, h, SDL_PIXELFORMAT_RGB888));
    own.push_back(std::make_unique<RidePlate>(load_plate(plate, SDL_PIXELFORMAT_RGB888), w, h, SDL_PIXELFORMAT_RGB888));
    EXPECT_EQ(sharing.back()->img->pixels, shared->pixels);
  }
  std::filesystem::remove(plate);  // what the sharing layers show no longer depends on the file
  for (double t : {0.0, 9.5, 40.0, 42.0, 45.0}) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      auto a = make_screen(sizes[i].first, sizes[i].second), b = make_screen(sizes[i].first, sizes[i].second);
      EXPECT_EQ(sharing[i]->step(a.get(), t), own[i]->step(b.get(), t));
      EXPECT_EQ(sharing[i]->crop, own[i]->crop);
      ASSERT_EQ(frame_bytes(a.get()), frame_bytes(b.get())) << "t " << t << ", size " << i;
    }
  }
  // A screen of another format gets a converted copy; the shared pixels stay as loaded.
  const std::vector<Uint8> before(static_cast<const Uint8*>(shared->pixels),
                                  static_cast<const Uint8*>(shared->pixels) + shared->pitch * shared->h);
  RidePlate other(shared, 64, 36, SDL_PIXELFORMAT_BGR888);
  EXPECT_NE(other.img->pixels, shared->pixels);
  auto screen = make_screen(64, 36, SDL_PIXELFORMAT_BGR888);
  other.step(screen.get(), 40);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), static_cast<const Uint8*>(shared->pixels)));
}

// How far apart two w × h frames in RGB888 are, over their color bytes.
struct Apart {
  double mean = 0;
  int worst = 0;
};

Apart apart(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
  Apart d;
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i % 4 == 3) continue;  // the padding byte
    const int e = std::abs(int{a[i]} - int{b[i]});
    d.mean += e;
    d.worst = std::max(d.worst, e);
    ++n;
  }
  d.mean /= static_cast<double>(n);
  return d;
}

// The crop (cx, cy, cw, ch) of the whole plate scaled to w × h, as every view was made before
// the plate had reduced copies.
std::vector<Uint8> from_whole_plate(const SharedPlate& plate, int cx, int cy, int cw, int ch, int w, int h) {
  std::vector<Uint8> out(static_cast<std::size_t>(w) * h * 4);
  const auto* px = static_cast<const std::uint8_t*>(plate->pixels) + cy * plate->pitch + cx * 4;
  SmoothScaler().scale(PixelRect{px, cw, ch, plate->pitch}, PixelTarget{out.data(), w, h, std::ptrdiff_t{w} * 4});
  return out;
}

// A screen the plate is 2.5 times or more is drawn from the plate's reduced copies. Its frames
// show the picture of the crop scaled from the whole plate within the filter's own error: what
// moving the crop by one plate pixel (as the truncation of its place and the saddle's rhythm do
// all the time) changes in that picture, on average and at worst. Larger screens are drawn from
// the plate itself, byte for byte as before. (From the third level on, for screens under a
// tenth of the plate, the blur at the footprints' ends outgrows that yardstick a little.)
TEST(SmallScreens, ShowThePictureOfTheWholePlateWithinTheFiltersOwnError) {
  const SharedPlate plate = load_plate(GLADEWEND_PLATE, SDL_PIXELFORMAT_RGB888);
  const struct {
    int w, h;
    bool from_plate;
  } cases[] = {{320, 240, false}, {640, 480, false}, {400, 300, false}, {640, 360, false}, {1100, 640, true},
               {1280, 720, true}};
  for (const auto& c : cases) {
    RidePlate layer(plate, c.w, c.h, SDL_PIXELFORMAT_RGB888);
    auto screen = make_screen(c.w, c.h);
    for (const double t : {0.0, 7.3, 21.1, 37.0}) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at t " + std::to_string(t));
      layer.step(screen.get(), t);
      const Crop k = layer.crop;
      const std::vector<Uint8> shown = frame_bytes(screen.get()),
                               whole = from_whole_plate(plate, k.cx, k.cy, k.cw, k.ch, c.w, c.h);
      const Apart error = apart(shown, whole);
      if (c.from_plate) {
        EXPECT_EQ(error.worst, 0);
        continue;
      }
      // One plate pixel along both axes where the plate leaves room, back where it ends.
      const auto step = [](int at, int size, int plate_size) { return at + size < plate_size ? 1 : at > 0 ? -1 : 0; };
      const int dx = step(k.cx, k.cw, layer.pw), dy = step(k.cy, k.ch, layer.ph);
      const Apart own = apart(from_whole_plate(plate, k.cx + dx, k.cy + dy, k.cw, k.ch, c.w, c.h), whole);
      EXPECT_LE(error.mean, own.mean);
      EXPECT_LE(error.worst, own.worst);
      EXPECT_GT(error.worst, 0);  // drawn from a reduced copy indeed
    }
  }
}

struct BadPlate {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* says;
};

void PrintTo(const BadPlate& c, std::ostream* os) { *os << c.name; }

class BadPlates : public RidePlateTest, public ::testing::WithParamInterface<BadPlate> {};

TEST_P(BadPlates, AreRefusedWithAMessageNamingThePath) {
  GetParam().make(plate);
  try {
    RidePlate layer(load_plate(plate, SDL_PIXELFORMAT_RGB888), 64, 36, SDL_PIXELFORMAT_RGB888);
    FAIL() << "accepted";
  } catch (const Failure& f) {
    const std::string message = f.what();
    EXPECT_NE(message.find(plate.string()), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_EQ(f.status, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plates, BadPlates,
    ::testing::Values(
        BadPlate{"one_pixel_wide", [](const auto& p) { write_plate(p, 1, 40, flat(1, 2, 3)); }, "at least 2x2"},
        BadPlate{"one_pixel_high", [](const auto& p) { write_plate(p, 40, 1, flat(1, 2, 3)); }, "at least 2x2"},
        BadPlate{"not_an_image", [](const auto& p) { std::ofstream(p) << "certainly not a PNG"; }, "cannot read plate"},
        BadPlate{"empty_file", [](const auto& p) { std::ofstream{p}; }, "cannot read plate"},
        BadPlate{"directory", [](const auto& p) { std::filesystem::create_directory(p); }, "cannot read plate"},
        BadPlate{"truncated_png",
                 [](const auto& p) {
                   write_plate(p, 64, 64, [](int x, int y) { return SDL_Color{Uint8(x * 3), Uint8(y), 9, 255}; });
                   std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
                 },
                 "cannot read plate"}),
    [](const auto& info) { return std::string(info.param.name); });

// The plate as libpng's simplified reader gave it, converted by SDL: what the frames were drawn
// from before the plate had a decoder of its own.
SurfacePtr plate_by_libpng(const std::filesystem::path& path, Uint32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  image.format = PNG_FORMAT_RGB;
  SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, int(image.width), int(image.height), 24, SDL_PIXELFORMAT_RGB24));
  if (!png_image_finish_read(&image, nullptr, rgb->pixels, rgb->pitch, nullptr)) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(rgb.get(), format, 0));
}

TEST(PlateDecoding, ShippedPlateIsTheSameToTheLastByte) {
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
    const SurfacePtr before = plate_by_libpng(GLADEWEND_PLATE, format);
    ASSERT_TRUE(before);
    const SharedPlate now = load_plate(GLADEWEND_PLATE, format);
    ASSERT_EQ(now->w, before->w);
    ASSERT_EQ(now->h, before->h);
    for (int y = 0; y < now->h; ++y)
      ASSERT_EQ(std::memcmp(static_cast<const char*>(now->pixels) + y * now->pitch,
                            static_cast<const char*>(before->pixels) + y * before->pitch, std::size_t(now->w) * 4),
                0)
          << "row " << y << " in " << SDL_GetPixelFormatName(format);
  }
}

}  // namespace
}  // namespace gladewend
