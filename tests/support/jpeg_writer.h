#pragma once
// A JPEG written into memory by libjpeg itself, for tests that need a real encoder's file: grey or
// RGB, baseline or progressive, its rows asked of the caller.
#include <cstdint>
#include <cstdio>  // jpeglib.h uses FILE without declaring it
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include <jpeglib.h>

namespace gladewend::testing {

struct JpegFile {
  std::vector<std::uint8_t> bytes;
  int scans = 0;  // as libjpeg wrote them: one for a baseline file, more for a progressive one
};

// `fill(row, y)` sets row y: w pixels of one byte (grey) or three (RGB) each. `full_chroma` keeps
// the color at every pixel instead of every second one, so that a picture of flat 8 × 8 blocks
// decodes to the same pixels wherever the blocks stand. `per_component` puts each component of a
// baseline file in a scan of its own, one after the other: with `full_chroma`, the layout for
// which a decoder holds the most for the whole image.
template <class Fill>
JpegFile encode_jpeg(int w, int h, bool grey, bool progressive, Fill fill, bool full_chroma = false,
                     bool per_component = false) {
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
  if (full_chroma && !grey) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_scan_info scans[MAX_COMPONENTS];
  if (per_component && !progressive) {
    for (int i = 0; i < c.num_components; ++i) scans[i] = {1, {i}, 0, 63, 0, 0};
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

// An EXIF APP1 segment's data ("Exif\0\0" and a TIFF block in either byte order) whose first
// image directory holds the orientation tag alone.
inline std::vector<std::uint8_t> exif_orientation_data(int orientation, bool big_endian = false) {
  auto u16 = [&](std::vector<std::uint8_t>& d, unsigned v) {
    if (big_endian) d.insert(d.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    else d.insert(d.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
  };
  auto u32 = [&](std::vector<std::uint8_t>& d, unsigned v) {
    if (big_endian) { u16(d, v >> 16); u16(d, v & 0xFFFF); }
    else { u16(d, v & 0xFFFF); u16(d, v >> 16); }
  };
  std::vector<std::uint8_t> d = {'E', 'x', 'i', 'f', 0, 0};
  d.insert(d.end(), big_endian ? std::initializer_list<std::uint8_t>{'M', 'M'} : std::initializer_list<std::uint8_t>{'I', 'I'});
  u16(d, 42);
  u32(d, 8);                  // the first directory, right after the header
  u16(d, 1);                  // one entry
  u16(d, 0x0112);             // orientation
  u16(d, 3);                  // SHORT
  u32(d, 1);                  // one value
  u16(d, unsigned(orientation));  // held at the start of the four-byte value field
  u16(d, 0);
  u32(d, 0);                  // no next directory
  return d;
}

// `jpeg` with an APP1 segment holding `app1` put right after its start-of-image marker.
inline std::vector<std::uint8_t> with_app1(const std::vector<std::uint8_t>& jpeg, const std::vector<std::uint8_t>& app1) {
  const std::size_t length = app1.size() + 2;  // the segment's length counts its own two bytes
  std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)});
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

}  // namespace gladewend::testing
