#include "jpeg_plate.h"

// libjpeg's header needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <string>
#include <algorithm>
#include <bit>
#include <utility>

#include <jpeglib.h>
#include <jerror.h>

#include "exif_orientation.h"
#include "failure.h"
#include "plate_guard.h"

namespace gladewend {

namespace {

// libjpeg reports errors through a callback that must not return; it jumps back to the one
// place below, with the reason kept here. Nothing with a destructor lives between the two.
struct Session {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf back;
  char why[JMSG_LENGTH_MAX];
  const std::atomic<bool>* cancel;
  bool cancelled;
  bool ended;  // libjpeg ran out of bytes and went on with the end-of-image marker it makes up
  int max_scans;
};

Session& session_of(j_common_ptr c) { return *reinterpret_cast<Session*>(reinterpret_cast<char*>(c) - offsetof(Session, info)); }

[[noreturn]] void on_error(j_common_ptr c) {
  Session& s = session_of(c);
  c->err->format_message(c, s.why);
  std::longjmp(s.back, 1);
}

// Warnings (damaged data that libjpeg fills in) are not errors; nothing is printed. The end of
// the file is noted: past it, libjpeg reads its own made-up marker bytes as if they were data.
void on_message(j_common_ptr c, int level) {
  if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF) session_of(c).ended = true;
}

// The kind of file named in messages: the scan budget applies to every kind.
const char* kind_of(const jpeg_decompress_struct& info) {
  if (info.progressive_mode) return "progressive";
  return info.arith_code || info.data_precision != 8 ? "sequential" : "baseline";
}

void on_progress(j_common_ptr c) {
  Session& s = session_of(c);
  const auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (s.cancel->load(std::memory_order_relaxed)) {
    s.cancelled = true;
    std::longjmp(s.back, 1);
  }
  if (d->input_scan_number > s.max_scans) {
    std::snprintf(s.why, sizeof s.why, "more than %d scans in a %s JPEG of %ux%u pixels", s.max_scans,
                  kind_of(*d), d->image_width, d->image_height);
    std::longjmp(s.back, 1);
  }
}

// The libjpeg order that lays the colors out as `order` does on this machine, if there is one.
bool direct_space(PixelOrder order, J_COLOR_SPACE& space) {
  int at[3];
  int i = 0;
  for (const int shift : {order.r_shift, order.g_shift, order.b_shift}) {
    if (shift % 8) return false;
    at[i++] = std::endian::native == std::endian::little ? shift / 8 : 3 - shift / 8;
  }
  struct Option {
    int r, g, b;
    J_COLOR_SPACE space;
  };
  for (const Option o : {Option{0, 1, 2, JCS_EXT_RGBX}, Option{2, 1, 0, JCS_EXT_BGRX}, Option{1, 2, 3, JCS_EXT_XRGB},
                         Option{3, 2, 1, JCS_EXT_XBGR}})
    if (at[0] == o.r && at[1] == o.g && at[2] == o.b) {
      space = o.space;
      return true;
    }
  return false;
}

// The steps that call into libjpeg, each returning false after an error jumped back into it.
// They hold nothing with a destructor, which such a jump would skip.
bool read_header(Session& s, std::span<const std::uint8_t> file) {
  if (setjmp(s.back)) return false;
  jpeg_mem_src(&s.info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_save_markers(&s.info, JPEG_APP0 + 1, 0xFFFF);  // EXIF, for the orientation
  if (jpeg_read_header(&s.info, TRUE) == JPEG_HEADER_OK) return true;
  std::snprintf(s.why, sizeof s.why, "a JPEG of tables only, without an image");
  return false;
}

bool start(Session& s, J_COLOR_SPACE space) {
  if (setjmp(s.back)) return false;
  s.info.out_color_space = space;
  jpeg_start_decompress(&s.info);
  return true;
}

// Rows go straight into the plate, or through `row` (RGB) when libjpeg has no such order.
bool read_rows(Session& s, PlatePixels& out, std::uint8_t* row, PixelOrder order) {
  if (setjmp(s.back)) return false;
  while (s.info.output_scanline < s.info.output_height) {
    std::uint32_t* dst = out.row(int(s.info.output_scanline));
    JSAMPROW target = row ? row : reinterpret_cast<JSAMPROW>(dst);
    jpeg_read_scanlines(&s.info, &target, 1);
    if (row)
      for (int x = 0; x < out.w; ++x) dst[x] = order.pixel(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

// The orientation of the first APP1 segment that is EXIF; 1 without one.
int orientation_of(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
      return exif_orientation({m->data, m->data_length});
  return 1;
}

struct Destroy {
  jpeg_decompress_struct* info;
  ~Destroy() { jpeg_destroy_decompress(info); }
};

}  // namespace

int jpeg_scan_budget(std::uint64_t w, std::uint64_t h) {
  const std::uint64_t pixels = std::max<std::uint64_t>(1, w * h);
  return static_cast<int>(std::clamp<std::uint64_t>(JPEG_SCAN_PIXELS / pixels, JPEG_MIN_SCANS, JPEG_MAX_SCANS));
}

PlatePixels decode_jpeg_plate(std::span<const std::uint8_t> file, PixelOrder order, const std::atomic<bool>& cancel) {
  Session s{};
  s.info.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = on_error;
  s.errors.emit_message = on_message;
  jpeg_create_decompress(&s.info);
  const Destroy destroy{&s.info};
  s.progress.progress_monitor = on_progress;
  s.info.progress = &s.progress;
  s.cancel = &cancel;

  // A size over the caps is the reason given, even when the file goes wrong after declaring it;
  // a file that ended inside its header declared no size: what was read there is made up.
  bool header_ended = false;
  auto failed = [&]() -> PlatePixels {
    if (s.cancelled) return {};
    if (header_ended) throw Failure("truncated JPEG: the file ends before its header is complete");
    if (s.info.image_width && s.info.image_height)
      if (std::string why = plate_size_refusal(PlateType::Jpeg, s.info.image_width, s.info.image_height); !why.empty())
        throw Failure(why);
    throw Failure(s.why);
  };
  const bool header_read = read_header(s, file);
  header_ended = s.ended;
  if (!header_read || header_ended) return failed();
  // Read now: finishing the decompression frees the saved markers.
  const int orientation = orientation_of(s.info);
  if (std::string why = plate_size_refusal(PlateType::Jpeg, s.info.image_width, s.info.image_height); !why.empty())
    throw Failure(why);
  if (const std::uint64_t pixels = std::uint64_t{s.info.image_width} * s.info.image_height;
      s.info.progressive_mode && pixels > JPEG_PROGRESSIVE_MAX_PIXELS)
    throw Failure("progressive JPEG of " + std::to_string(s.info.image_width) + "x" +
                  std::to_string(s.info.image_height) + " pixels; at most " +
                  std::to_string(JPEG_PROGRESSIVE_MAX_PIXELS / (1024 * 1024)) +
                  " megapixels are accepted in a progressive one (save it as a baseline JPEG or a PNG)");
  if (s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK)
    throw Failure("CMYK JPEG images are not accepted as plates; convert it to RGB");
  s.max_scans = jpeg_scan_budget(s.info.image_width, s.info.image_height);
  J_COLOR_SPACE space = JCS_RGB;
  const bool direct = direct_space(order, space);
  if (!start(s, space)) return failed();
  const int w = int(s.info.output_width), h = int(s.info.output_height);
  PlatePixels out{PixelBuffer(std::size_t(w) * h * 4, "the plate's pixels"), w, h, std::size_t(w) * 4};
  const PixelBuffer row(direct ? 0 : std::size_t(w) * 3, "a row of the plate");
  if (!read_rows(s, out, direct ? nullptr : row.data(), order)) return failed();
  return orient_plate(std::move(out), orientation);
}

}  // namespace gladewend
