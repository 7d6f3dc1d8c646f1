// Prints statistics of a PNG for the end-to-end tests:
//   pngstat FILE                  "W H mean_r mean_g mean_b stddev" (stddev within channels)
//   pngstat FILE X Y              "r g b" of one pixel
//   pngstat FILE near R G B TOL   "NEAR BELOW TOTAL": pixels within TOL of (R, G, B) on every
//                                 channel, and pixels darker than it by more than TOL on any
//   pngstat FILE region X Y W H   "stddev bright_x bright_y hash" of that rectangle: stddev as
//                                 above; where its brightest cell of an 8 × 8 grid lies, as
//                                 fractions of its width and height (the cell's centre); and a
//                                 hash of its pixels, which tells two frames apart
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double stddev_of(const std::vector<double>& sum, const std::vector<double>& sq, double n) {
  double variance = 0;  // mean of the three channels' variances
  for (int c = 0; c < 3; ++c) variance += std::max(0.0, sq[c] / n - (sum[c] / n) * (sum[c] / n)) / 3;
  return std::sqrt(variance);
}

int region(const std::vector<unsigned char>& px, long w, long h, char** at) {
  const long x0 = std::atol(at[0]), y0 = std::atol(at[1]), rw = std::atol(at[2]), rh = std::atol(at[3]);
  if (x0 < 0 || y0 < 0 || rw < 8 || rh < 8 || x0 + rw > w || y0 + rh > h) {
    std::fprintf(stderr, "pngstat: region %ldx%ld at %ld,%ld is not inside the %ldx%ld image\n", rw, rh, x0, y0, w, h);
    return 1;
  }
  constexpr int GRID = 8;
  std::vector<double> sum(3), sq(3), cells(GRID * GRID);
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (long y = y0; y < y0 + rh; ++y)
    for (long x = x0; x < x0 + rw; ++x) {
      const unsigned char* p = &px[(y * w + x) * 3];
      for (int c = 0; c < 3; ++c) {
        sum[c] += p[c];
        sq[c] += double(p[c]) * p[c];
        hash = (hash ^ p[c]) * 1099511628211ull;
      }
      cells[((y - y0) * GRID / rh) * GRID + (x - x0) * GRID / rw] += p[0] + p[1] + p[2];
    }
  const long best = std::max_element(cells.begin(), cells.end()) - cells.begin();
  std::printf("%.1f %.3f %.3f %016llx\n", stddev_of(sum, sq, double(rw) * rh), (best % GRID + 0.5) / GRID,
              (best / GRID + 0.5) / GRID, static_cast<unsigned long long>(hash));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4 && argc != 7) {
    std::fprintf(stderr, "usage: pngstat FILE [X Y | near R G B TOL | region X Y W H]\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) {
    std::fprintf(stderr, "pngstat: cannot read %s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
    std::fprintf(stderr, "pngstat: cannot decode %s: %s\n", argv[1], image.message);
    return 1;
  }
  const long w = image.width, h = image.height;
  if (argc == 7 && std::string(argv[2]) == "region") return region(px, w, h, argv + 3);
  if (argc == 7) {
    const int want[3] = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    const int tol = std::atoi(argv[6]);
    long near = 0, below = 0;
    for (long i = 0; i < w * h; ++i) {
      bool is_near = true, is_below = false;
      for (int c = 0; c < 3; ++c) {
        const int d = px[i * 3 + c] - want[c];
        is_near = is_near && std::abs(d) <= tol;
        is_below = is_below || d < -tol;
      }
      near += is_near;
      below += is_below;
    }
    std::printf("%ld %ld %ld\n", near, below, w * h);
    return 0;
  }
  if (argc == 4) {
    const long x = std::atol(argv[2]), y = std::atol(argv[3]);
    if (x < 0 || y < 0 || x >= w || y >= h) return 1;
    const unsigned char* p = &px[(y * w + x) * 3];
    std::printf("%d %d %d\n", p[0], p[1], p[2]);
    return 0;
  }
  double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
  for (long i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) {
      const double v = px[i * 3 + c];
      sum[c] += v;
      sq[c] += v * v;
    }
  const double n = static_cast<double>(w * h);
  double variance = 0;  // mean of the three channels' variances
  for (int c = 0; c < 3; ++c) variance += std::max(0.0, sq[c] / n - (sum[c] / n) * (sum[c] / n)) / 3;
  const double stddev = std::sqrt(variance);
  std::printf("%ld %ld %.1f %.1f %.1f %.1f\n", w, h, sum[0] / n, sum[1] / n, sum[2] / n, stddev);
  return 0;
}
