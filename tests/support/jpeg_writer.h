#pragma once
// A JPEG written into memory by libjpeg itself, for tests that need a real encoder's file: grey or
// RGB, baseline or progressive, its rows asked of the caller.
#include <cstdint>
#include <cstdio>  // jpeglib.h uses FILE without declaring it
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace gladewend::testing {

struct JpegFile {
  std::vector<std::uint8_t> bytes;
  int scans = 0;  // as libjpeg wrote them: one for a baseline file, more for a progressive one
};

// `fill(row, y)` sets row y: w pixels of one byte (grey) or three (RGB) each.
template <class Fill>
JpegFile encode_jpeg(int w, int h, bool grey, bool progressive, Fill fill) {
  jpeg_compress_struct c;
  jpeg_error_mgr errors;
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(std::size_t(w) * std::size_t(c.input_components));
  while (c.next_scanline < c.image_height) {
    fill(row, c.next_scanline);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  JpegFile file{{out, out + size}, c.num_scans};
  jpeg_destroy_compress(&c);
  std::free(out);
  return file;
}

}  // namespace gladewend::testing
