#include "png_plate.h"

#include <libdeflate.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "failure.h"
#include "plate_guard.h"

namespace gladewend {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

[[noreturn]] void refuse(const std::string& why) { throw Failure(why); }

constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t MAX_CHUNK = 0x7FFFFFFF;  // bytes: the largest length a chunk may declare

struct Chunk {
  std::size_t at;  // offset of its data in the file
  std::uint32_t length;
  char type[5];
};

// The chunk starting at `at`, whole within the file, or why not.
std::string chunk_at(Bytes file, std::size_t at, Chunk& c) {
  if (file.size() - at < 8) return "the file ends before its image is complete";
  c.length = be32(&file[at]);
  std::memcpy(c.type, &file[at + 4], 4);
  c.type[4] = 0;
  c.at = at + 8;
  for (int i = 0; i < 4; ++i)
    if (!std::isalpha(static_cast<unsigned char>(c.type[i]))) return "invalid chunk type";
  if (c.length > MAX_CHUNK) return std::string(c.type) + ": chunk length too large";
  if (file.size() - c.at < std::size_t{c.length} + 4) return std::string(c.type) + ": the file ends inside it";
  return "";
}

bool crc_holds(Bytes file, const Chunk& c) {
  const std::uint32_t stored = be32(&file[c.at + c.length]);
  return libdeflate_crc32(0, &file[c.at - 4], std::size_t{c.length} + 4) == stored;
}

bool critical(const Chunk& c) { return !(c.type[0] & 0x20); }
bool is(const Chunk& c, const char* type) { return std::memcmp(c.type, type, 4) == 0; }

bool valid_depth(int color, int depth) {
  switch (color) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
  }
  return false;
}

int channels(int color) {
  switch (color) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
  }
  return 1;
}

}  // namespace

PngHeaderRead read_png_header(Bytes file) {
  PngHeaderRead out;
  if (file.size() < 8 || std::memcmp(file.data(), SIGNATURE, 8) != 0) return {{}, "not a PNG file"};
  Chunk c;
  if (std::string why = chunk_at(file, 8, c); !why.empty()) return {{}, why};
  if (!is(c, "IHDR") || c.length != 13) return {{}, "the image header (IHDR) is missing"};
  if (!crc_holds(file, c)) return {{}, "IHDR: CRC error"};
  const std::uint8_t* p = &file[c.at];
  PngHeader& h = out.header;
  h = {be32(p), be32(p + 4), p[8], p[9], p[12] == 1};
  if (h.w == 0 || h.h == 0 || h.w > MAX_CHUNK || h.h > MAX_CHUNK) out.why = "IHDR: invalid image size";
  else if (!valid_depth(h.color, h.depth))
    out.why = "IHDR: invalid bit depth " + std::to_string(h.depth) + " for color type " + std::to_string(h.color);
  else if (p[10] != 0) out.why = "IHDR: unknown compression method";
  else if (p[11] != 0) out.why = "IHDR: unknown filter method";
  else if (p[12] > 1) out.why = "IHDR: unknown interlace method";
  return out;
}

namespace {

// One pass of the image: every pixel of the plate for a plain one, a seventh of the Adam7 grid
// for an interlaced one.
struct Pass {
  int x0, y0, dx, dy;
  std::uint32_t w, h;  // pixels in this pass
};

std::vector<Pass> passes_of(const PngHeader& h) {
  if (!h.interlaced) return {{0, 0, 1, 1, h.w, h.h}};
  static constexpr int ADAM7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::vector<Pass> out;
  for (const auto& a : ADAM7) {
    const std::uint32_t w = (h.w + a[2] - 1 - a[0]) / a[2], ph = (h.h + a[3] - 1 - a[1]) / a[3];
    if (h.w > std::uint32_t(a[0]) && h.h > std::uint32_t(a[1]) && w && ph) out.push_back({a[0], a[1], a[2], a[3], w, ph});
  }
  return out;
}

std::size_t row_bytes(std::uint32_t w, int bits_per_pixel) { return (std::size_t{w} * bits_per_pixel + 7) / 8; }

// Undoes the filter of one row in place, given the row above it as already undone (or none).
// `bpp` is the distance in bytes to the corresponding byte of the pixel before (at least 1).
template <int BPP>
void unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n) {
  switch (filter) {
    case 0: return;
    case 1:
      for (std::size_t i = BPP; i < n; ++i) row[i] = std::uint8_t(row[i] + row[i - BPP]);
      return;
    case 2:
      if (above)
        for (std::size_t i = 0; i < n; ++i) row[i] = std::uint8_t(row[i] + above[i]);
      return;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= BPP ? row[i - BPP] : 0, up = above ? above[i] : 0;
        row[i] = std::uint8_t(row[i] + ((left + up) >> 1));
      }
      return;
    case 4:
      for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= BPP ? row[i - BPP] : 0, b = above ? above[i] : 0,
                  c = above && i >= BPP ? above[i - BPP] : 0;
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        row[i] = std::uint8_t(row[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
      }
      return;
  }
}

void unfilter_row(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n, int bpp) {
  switch (bpp) {
    case 1: return unfilter<1>(filter, row, above, n);
    case 2: return unfilter<2>(filter, row, above, n);
    case 3: return unfilter<3>(filter, row, above, n);
    case 4: return unfilter<4>(filter, row, above, n);
    case 6: return unfilter<6>(filter, row, above, n);
    default: return unfilter<8>(filter, row, above, n);
  }
}

// A 16-bit sample rounded to 8 bits, the same way libpng's scaling does it.
inline std::uint32_t scale16(const std::uint8_t* s) {
  const int high = s[0];
  return std::uint32_t(high + ((((s[1] - high + 128) * 65535)) >> 24)) & 0xFF;
}

// Writes one unfiltered row of `w` pixels as words in the screen's order.
class RowWriter {
 public:
  RowWriter(const PngHeader& h, PixelOrder order, Bytes palette) : h_(h), order_(order) {
    // Grey levels and palette entries as finished pixels; an index past the palette is black.
    for (int i = 0; i < 256; ++i) table_[i] = order.pixel(i, i, i);
    if (h.color == 3) {
      for (int i = 0; i < 256; ++i) table_[i] = 0;
      for (std::size_t i = 0; i < palette.size() / 3; ++i)
        table_[i] = order.pixel(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
    }
  }

  void operator()(const std::uint8_t* s, std::uint32_t w, std::uint32_t* out) const {
    const PixelOrder o = order_;
    switch (h_.color * 100 + h_.depth) {
      case 208: return each(w, out, [&](std::uint32_t i) { return o.pixel(s[3 * i], s[3 * i + 1], s[3 * i + 2]); });
      case 608: return each(w, out, [&](std::uint32_t i) { return o.pixel(s[4 * i], s[4 * i + 1], s[4 * i + 2]); });
      case 216:
        return each(w, out, [&](std::uint32_t i) {
          return o.pixel(scale16(s + 6 * i), scale16(s + 6 * i + 2), scale16(s + 6 * i + 4));
        });
      case 616:
        return each(w, out, [&](std::uint32_t i) {
          return o.pixel(scale16(s + 8 * i), scale16(s + 8 * i + 2), scale16(s + 8 * i + 4));
        });
      case 8:
      case 308: return each(w, out, [&](std::uint32_t i) { return table_[s[i]]; });
      case 408: return each(w, out, [&](std::uint32_t i) { return table_[s[2 * i]]; });
      case 16: return each(w, out, [&](std::uint32_t i) { return table_[scale16(s + 2 * i)]; });
      case 416: return each(w, out, [&](std::uint32_t i) { return table_[scale16(s + 4 * i)]; });
    }
    packed(s, w, out);
  }

 private:
  template <class Pixel>
  static void each(std::uint32_t w, std::uint32_t* out, Pixel pixel) {
    for (std::uint32_t i = 0; i < w; ++i) out[i] = pixel(i);
  }

  // 1, 2 or 4 bits a pixel, the leftmost pixel in the high bits; grey levels stretched to 8 bits.
  void packed(const std::uint8_t* s, std::uint32_t w, std::uint32_t* out) const {
    const int d = h_.depth, per_byte = 8 / d, mask = (1 << d) - 1;
    const int stretch = h_.color == 3 ? 1 : 255 / mask;
    for (std::uint32_t i = 0; i < w; ++i) {
      const int v = (s[i / per_byte] >> (8 - d - d * int(i % per_byte))) & mask;
      out[i] = table_[v * stretch];
    }
  }

  PngHeader h_;
  PixelOrder order_;
  std::uint32_t table_[256];
};

struct ImageData {
  std::span<std::uint8_t> compressed;  // every IDAT's data, gathered at the start of the file
  std::uint8_t palette[768];           // copied out: the gathering overwrites the file's front
  std::size_t palette_bytes = 0;
};

// Walks the chunks after the header: critical ones checked, ancillary ones passed over unread.
ImageData gather(std::span<std::uint8_t> file, const PngHeader& h) {
  ImageData out;
  std::size_t at = 8, gathered = 0;
  bool seen_data = false;
  for (;;) {
    Chunk c;
    if (std::string why = chunk_at(file, at, c); !why.empty()) {
      if (seen_data && at == file.size()) break;  // no IEND: what is there may still be whole
      refuse(why);
    }
    at = c.at + c.length + 4;
    if (is(c, "IHDR") && c.at != 16) refuse("IHDR: out of place");
    if (!critical(c)) continue;
    if (!crc_holds(file, c)) refuse(std::string(c.type) + ": CRC error");
    if (is(c, "IEND")) break;
    if (is(c, "PLTE")) {
      if (c.length % 3 || c.length == 0 || c.length > 768) refuse("PLTE: invalid palette length");
      if (!seen_data) {
        std::memcpy(out.palette, &file[c.at], c.length);
        out.palette_bytes = c.length;
      }
    } else if (is(c, "IDAT")) {
      seen_data = true;
      // Moved down over the chunks already read, which nothing looks at again.
      std::memmove(&file[gathered], &file[c.at], c.length);
      gathered += c.length;
    } else if (!is(c, "IHDR")) {
      refuse(std::string(c.type) + ": unknown critical chunk");
    }
  }
  if (!seen_data) refuse("the file has no image data (IDAT)");
  if (h.color == 3 && out.palette_bytes == 0) refuse("the palette (PLTE) is missing");
  out.compressed = file.first(gathered);
  return out;
}

void inflate(Bytes compressed, std::uint8_t* out, std::size_t size) {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  const std::unique_ptr<libdeflate_decompressor, Free> d(libdeflate_alloc_decompressor());
  if (!d) refuse("out of memory for its decompressor");
  std::size_t got = 0;
  switch (libdeflate_zlib_decompress(d.get(), compressed.data(), compressed.size(), out, size, &got)) {
    case LIBDEFLATE_SUCCESS:
      if (got != size) refuse("IDAT: the image data ends early");
      return;
    case LIBDEFLATE_INSUFFICIENT_SPACE: refuse("IDAT: more image data than the image holds");
    default: refuse("IDAT: invalid compressed data");
  }
}

}  // namespace

PlatePixels decode_png_plate(std::span<std::uint8_t> file, PixelOrder order, const std::atomic<bool>& cancel) {
  const PngHeaderRead head = read_png_header(file);
  if (!head.why.empty()) refuse(head.why);
  const PngHeader& h = head.header;
  if (std::string why = plate_size_refusal(PlateType::Png, h.w, h.h); !why.empty()) refuse(why);

  const ImageData data = gather(file, h);
  const RowWriter write_row(h, order, Bytes(data.palette, data.palette_bytes));

  const int bits = h.depth * channels(h.color);
  const int bpp = std::max(1, bits / 8);
  const std::vector<Pass> passes = passes_of(h);
  std::size_t raw_size = 0;
  for (const Pass& p : passes) raw_size += std::size_t{p.h} * (1 + row_bytes(p.w, bits));
  PixelBuffer raw(raw_size, "the plate's image data");
  inflate(data.compressed, raw.data(), raw_size);

  PlatePixels out{PixelBuffer(std::size_t{h.w} * h.h * 4, "the plate's pixels"), int(h.w), int(h.h), std::size_t{h.w} * 4};
  // Pass rows are spread over the plate through one row of finished pixels.
  std::vector<std::uint32_t> spread(h.interlaced ? h.w : 0);
  std::uint8_t* row = raw.data();
  // The image data is given back as the rows before the one above are done with, so that it and
  // the plate do not both stand whole: 16-bit RGBA's data is twice the plate's size.
  constexpr std::size_t RELEASE_STEP = 16u << 20;  // bytes
  std::size_t released = 0;
  for (const Pass& p : passes) {
    const std::size_t n = row_bytes(p.w, bits);
    const std::uint8_t* above = nullptr;
    for (std::uint32_t y = 0; y < p.h; ++y, row += 1 + n) {
      if (cancel.load(std::memory_order_relaxed)) return {};
      if (const std::size_t done = std::size_t(row - raw.data()); done - released >= RELEASE_STEP + 2 * (1 + n)) {
        released = done - 2 * (1 + n);  // the row above stays
        raw.release_front(released);
      }
      if (row[0] > 4) refuse("IDAT: invalid filter type " + std::to_string(row[0]));
      unfilter_row(row[0], row + 1, above, n, bpp);
      above = row + 1;
      if (!h.interlaced) {
        write_row(row + 1, p.w, out.row(int(y)));
        continue;
      }
      write_row(row + 1, p.w, spread.data());
      std::uint32_t* dst = out.row(int(p.y0 + y * p.dy));
      for (std::uint32_t x = 0; x < p.w; ++x) dst[p.x0 + x * p.dx] = spread[x];
    }
  }
  return out;
}

}  // namespace gladewend
