#pragma once
// libpng on both sides of the plate decoder's tests: PNG files of every kind written in memory,
// and the reference reading of them, 8-bit RGB with the alpha dropped and the colors as stored.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace gladewend::testing {

using Bytes = std::vector<std::uint8_t>;

struct PngKind {
  int color, depth;
  bool interlaced;
  int w, h;
};

// A PNG of `kind` with random samples (a random palette of 2^depth entries for color type 3),
// every row filter allowed, so each gets used.
inline Bytes write_png(const PngKind& k, unsigned seed = 1) {
  std::mt19937 rng(seed);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the test PNG");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, k.w, k.h, k.depth, k.color, k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_ALL_FILTERS);
  if (k.color == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> palette(std::size_t(1) << k.depth);
    for (auto& c : palette) c = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
  }
  png_write_info(png, info);
  const int channels = k.color == 2 ? 3 : k.color == 4 ? 2 : k.color == 6 ? 4 : 1;
  const std::size_t row_bytes = (std::size_t(k.w) * channels * k.depth + 7) / 8;
  // Smooth in part, so that the filters have something to predict, and noisy in part.
  std::vector<Bytes> rows(k.h, Bytes(row_bytes));
  for (int y = 0; y < k.h; ++y)
    for (std::size_t i = 0; i < row_bytes; ++i) rows[y][i] = (i + y) % 3 ? std::uint8_t(i * 5 + y * 3) : std::uint8_t(rng());
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct ReferenceImage {
  int w = 0, h = 0;
  Bytes rgb;  // w × h × 3
};

// libpng's reading: palettes and low depths expanded, 16 bits scaled to 8, grey made RGB, alpha
// and transparency dropped, no gamma applied.
inline ReferenceImage read_png_reference(const Bytes& file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  struct Source {
    const Bytes* file;
    std::size_t at;
  } src{&file, 0};
  ReferenceImage out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng could not read the test PNG");
  }
  png_set_read_fn(png, &src, [](png_structp p, png_bytep data, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(p));
    if (s->at + n > s->file->size()) png_error(p, "read past the end");
    std::memcpy(data, s->file->data() + s->at, n);
    s->at += n;
  });
  png_read_info(png, info);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_scale_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out.w = int(png_get_image_width(png, info));
  out.h = int(png_get_image_height(png, info));
  out.rgb.resize(std::size_t(out.w) * out.h * 3);
  std::vector<png_bytep> rows;
  for (int y = 0; y < out.h; ++y) rows.push_back(out.rgb.data() + std::size_t(y) * out.w * 3);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

}  // namespace gladewend::testing
