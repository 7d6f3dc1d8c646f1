// Writes a plate of four known regions for the end-to-end tests:
//   make_plate FILE W H [ORIENTATION]
// The upright W × H picture is split at W/2 and H/2 into four flat quarters: red top left, green
// top right, blue bottom left, yellow bottom right. FILE ending in .png gets it as an RGB PNG;
// ending in .jpg, as a JPEG that keeps the color of every pixel, stored the way a camera held
// under EXIF ORIENTATION (1 to 8) stores it, with that orientation in its EXIF data. With W, H,
// W/2 and H/2 multiples of 8 the JPEG's flat 8 × 8 blocks decode to the same pixels however
// they were stored.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "jpeg_writer.h"
#include "png_writer.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};
constexpr Rgb QUARTERS[2][2] = {{{220, 40, 40}, {40, 200, 60}}, {{40, 60, 220}, {230, 220, 40}}};

Rgb upright(int x, int y, int w, int h) { return QUARTERS[y >= h / 2][x >= w / 2]; }

// Where the camera put the shown pixel (x, y) of the upright W × H picture, in its stored w × h one.
void stored_at(int orientation, int x, int y, int w, int h, int& sx, int& sy) {
  switch (orientation) {
    case 2: sx = w - 1 - x, sy = y; break;
    case 3: sx = w - 1 - x, sy = h - 1 - y; break;
    case 4: sx = x, sy = h - 1 - y; break;
    case 5: sx = y, sy = x; break;
    case 6: sx = y, sy = h - 1 - x; break;
    case 7: sx = w - 1 - y, sy = h - 1 - x; break;
    case 8: sx = w - 1 - y, sy = x; break;
    default: sx = x, sy = y;
  }
}

// The upright picture, w × h pixels of three bytes.
std::vector<std::uint8_t> upright_picture(int w, int h) {
  std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = upright(x, y, w, h);
      std::uint8_t* p = &rgb[(std::size_t(y) * w + x) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  return rgb;
}

bool write_jpeg(const char* path, int w, int h, int orientation) {
  const bool turned = orientation >= 5 && orientation <= 8;
  const int sw = turned ? h : w, sh = turned ? w : h;
  const std::vector<std::uint8_t> shown = upright_picture(w, h);
  std::vector<std::uint8_t> stored(shown.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx, sy;
      stored_at(orientation, x, y, sw, sh, sx, sy);
      std::copy_n(&shown[(std::size_t(y) * w + x) * 3], 3, &stored[(std::size_t(sy) * sw + sx) * 3]);
    }
  auto jpeg = gladewend::testing::encode_jpeg(
                  sw, sh, false, false,
                  [&](std::vector<JSAMPLE>& row, unsigned y) {
                    std::copy(stored.begin() + std::ptrdiff_t(y) * sw * 3, stored.begin() + std::ptrdiff_t(y + 1) * sw * 3,
                              row.begin());
                  },
                  true)
                  .bytes;
  if (orientation) jpeg = gladewend::testing::with_app1(jpeg, gladewend::testing::exif_orientation_data(orientation));
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(jpeg.data(), 1, jpeg.size(), f) == jpeg.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: make_plate FILE W H [ORIENTATION]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), orientation = argc == 5 ? std::atoi(argv[4]) : 0;
  const bool png = path.size() > 4 && path.substr(path.size() - 4) == ".png";
  const bool ok =
      png ? gladewend::testing::write_rgb_png(argv[1], w, h, upright_picture(w, h)) : write_jpeg(argv[1], w, h, orientation);
  if (!ok) std::fprintf(stderr, "make_plate: cannot write %s\n", argv[1]);
  return ok ? 0 : 1;
}
