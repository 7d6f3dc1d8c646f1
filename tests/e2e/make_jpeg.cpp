// Writes a JPEG with many scans, for the hostile-plate tests:
//   make_jpeg FILE W H SCANS [NOISE [components]]
// A flat W × H image (or grey 128 with noise of up to ±NOISE, which makes every scan carry data
// and so every pass cost more) written by libjpeg as a grey progressive file, or with
// "components" as a color baseline file at full resolution (4:4:4) with each component in a scan
// of its own; its last scan
// then repeated until the file holds SCANS scans. Every repeat is sound on its own, so a decoder without a budget
// makes one more pass over the image for each.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "jpeg_writer.h"

int main(int argc, char** argv) {
  const bool components = argc == 7 && std::string(argv[6]) == "components";
  if (argc != 5 && argc != 6 && !components) {
    std::fprintf(stderr, "usage: make_jpeg FILE W H SCANS [NOISE [components]]\n");
    return 2;
  }
  const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), scans = std::atoi(argv[4]);
  const unsigned noise = argc >= 6 ? unsigned(std::atoi(argv[5])) : 0;
  std::uint32_t seed = 1;
  const auto jpeg = gladewend::testing::encode_jpeg(w, h, !components, !components, [&](std::vector<JSAMPLE>& row, unsigned) {
    for (JSAMPLE& v : row) {
      v = 128;
      if (noise) {
        seed = seed * 1664525u + 1013904223u;  // a linear congruential generator: the same file every run
        v = JSAMPLE(128 - int(noise) + int((seed >> 16) % (2 * noise + 1)));
      }
    }
  }, components, components);
  const std::uint8_t* out = jpeg.bytes.data();
  const std::size_t size = jpeg.bytes.size();

  // The last scan runs from the last start-of-scan marker to the end-of-image marker.
  std::size_t last = 0;
  for (std::size_t i = 2; i + 1 < size; ++i)
    if (out[i] == 0xFF && out[i + 1] == 0xDA) last = i;
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || !last) return 1;
  bool ok = std::fwrite(out, 1, size - 2, f) == size - 2;
  for (int i = jpeg.scans; i < scans && ok; ++i) ok = std::fwrite(out + last, 1, size - 2 - last, f) == size - 2 - last;
  ok = ok && std::fwrite(out + size - 2, 1, 2, f) == 2;
  return ok && std::fclose(f) == 0 ? 0 : 1;
}
