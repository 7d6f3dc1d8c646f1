/*
 * Moves pictures to and from PNG files. write_png and read_png own the file, the row table and the
 * message buffer, while write_rows and read_rows make the libpng calls and own only its structs.
 * When libpng fails, on_error stores the message and jumps back into the helper, which frees the
 * structs and returns false; the outer function then closes the file and builds the error text.
 */
#include "png_io.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace painter {
namespace {

// libpng reports errors by longjmp; these helpers keep every object with a destructor out of
// the frames that the jump crosses, and hand back a plain C message instead.
struct ErrorSink {
  // A plain array needs no destructor, so the jump can pass it by; longer messages are cut to 255
  // characters.
  char text[256];
};

// libpng requires that its error handler does not return, hence the jump.
void on_error(png_structp png, png_const_charp msg) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->text, sizeof sink->text, "%s", msg);
  png_longjmp(png, 1);
}
// Warnings are dropped, since the picture can still be processed after one.
void on_warning(png_structp, png_const_charp) {}

// Larger pictures than the painter would paint are refused before any memory is taken for them.
constexpr int MAX_READ_SIDE = 16384;

bool write_rows(std::FILE* f, const Picture& pic, png_bytepp rows, ErrorSink* sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when first called; a later libpng error arrives here a second time with 1, so
  // this one branch cleans up for all the calls below.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pic.w), static_cast<png_uint_32>(pic.h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Only the pointers are handed over, so the rows must stay alive until png_write_png returns.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool read_rows(std::FILE* f, Picture* pic, std::vector<png_bytep>* rows, int* color_type,
               int* bit_depth, ErrorSink* sink) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  pic->w = static_cast<int>(png_get_image_width(png, info));
  pic->h = static_cast<int>(png_get_image_height(png, info));
  *color_type = png_get_color_type(png, info);
  *bit_depth = png_get_bit_depth(png, info);
  // This failure is found here rather than by libpng, so it fills the sink itself and returns
  // without a jump.
  if (pic->w > MAX_READ_SIDE || pic->h > MAX_READ_SIDE) {
    std::snprintf(sink->text, sizeof sink->text, "%d x %d pixels is larger than %d on a side", pic->w, pic->h,
                  MAX_READ_SIDE);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Whatever the file holds (palette, grey, alpha, 16 bits), hand back 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Lets png_read_image make every pass an interlaced file needs.
  png_set_interlace_handling(png);
  // Applies the conversions requested above to the row layout, so it must follow them and come
  // before any row is read; each pixel then takes 3 bytes.
  png_read_update_info(png, info);
  // Sized before the row pointers are taken, because a later resize could move the buffer and
  // leave them dangling.
  pic->rgb.resize(static_cast<std::size_t>(pic->w) * pic->h * 3);
  rows->resize(static_cast<std::size_t>(pic->h));
  for (int y = 0; y < pic->h; ++y)
    (*rows)[y] = pic->rgb.data() + static_cast<std::size_t>(y) * pic->w * 3;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

// The picture's buffer must hold w × h × 3 bytes, as the row pointers are computed from w and h
// alone.
std::string write_png(const std::string& path, const Picture& pic) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "painter: cannot write " + path + ": " + std::strerror(errno);
  std::vector<png_bytep> rows(static_cast<std::size_t>(pic.h));
  for (int y = 0; y < pic.h; ++y)
    rows[y] = const_cast<png_bytep>(pic.rgb.data() + static_cast<std::size_t>(y) * pic.w * 3);
  // Zeroed, so the text is an empty string if a helper fails before libpng reports anything.
  ErrorSink sink{};
  const bool ok = write_rows(f, pic, rows.data(), &sink);
  // Buffered bytes may reach the disk only now, so a full disk can show up here even after libpng
  // has succeeded.
  const bool flushed = std::fflush(f) == 0;
  const int flush_errno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!ok) return "painter: cannot write " + path + ": " + sink.text;
  if (!flushed || !closed) return "painter: cannot write " + path + ": " + std::strerror(flush_errno);
  return {};
}

// On success `error` is left as it was, so a caller that tests it must pass it in empty.
Picture read_png(const std::string& path, std::string& error, int* color_type, int* bit_depth) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return {};
  }
  Picture pic;
  std::vector<png_bytep> rows;
  // These stay -1 if reading fails before the header is understood, and are passed on even then.
  int ct = -1, bd = -1;
  ErrorSink sink{};
  const bool ok = read_rows(f, &pic, &rows, &ct, &bd, &sink);
  std::fclose(f);
  if (color_type) *color_type = ct;
  if (bit_depth) *bit_depth = bd;
  // A failed read may have set the size or filled some rows, so that picture is dropped for an
  // empty one.
  if (!ok) {
    error = "cannot read " + path + ": " + sink.text;
    return {};
  }
  return pic;
}

}  // namespace painter
