#pragma once
// A JPEG written into memory by libjpeg itself, for tests that need a real encoder's file: grey or
// RGB, baseline or progressive, its rows asked of the caller. A baseline RGB file may have its
// components in separate scans (`per_component`), one after the other, each at full resolution
// (4:4:4): the layout for which a decoder holds the most for the whole image.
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
JpegFile encode_jpeg(int w, int h, bool grey, bool progressive, Fill fill, bool per_component = false) {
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
  jpeg_scan_info scans[MAX_COMPONENTS];
  if (per_component && !progressive) {
    for (int i = 0; i < c.num_components; ++i) {
      scans[i] = {1, {i}, 0, 63, 0, 0};
      c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    }
    c.scan_info = scans;
    c.num_scans = c.num_components;
  }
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
