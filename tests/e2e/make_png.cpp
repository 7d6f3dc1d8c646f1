// Writes a small PNG whose header declares any size, for the hostile-plate tests:
//   make_png FILE W H DEPTH COLOR_TYPE [ROWS [TEXTS [FILTER]]]
// IHDR as given, then TEXTS compressed text chunks (zTXt) of 1 MiB each once inflated, then one
// IDAT holding ROWS rows of zeros (none when 0 or left out), each row with the filter type
// FILTER (0, none, by default), then IEND;
// every chunk with a correct CRC, so a decoder goes as far as the header takes it.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put32(std::vector<unsigned char>& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 9) {
    std::fprintf(stderr, "usage: make_png FILE W H DEPTH COLOR_TYPE [ROWS [TEXTS [FILTER]]]\n");
    return 2;
  }
  const std::uint32_t w = std::strtoul(argv[2], nullptr, 10), h = std::strtoul(argv[3], nullptr, 10);
  const int depth = std::atoi(argv[4]), color = std::atoi(argv[5]);
  const unsigned long rows = argc >= 7 ? std::strtoul(argv[6], nullptr, 10) : 0;
  const unsigned long texts = argc >= 8 ? std::strtoul(argv[7], nullptr, 10) : 0;
  const int filter = argc == 9 ? std::atoi(argv[8]) : 0;
  std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ihdr;
  put32(ihdr, w);
  put32(ihdr, h);
  for (int v : {depth, color, 0, 0, 0}) ihdr.push_back(static_cast<unsigned char>(v));
  chunk(png, "IHDR", ihdr);
  if (texts) {
    const std::vector<unsigned char> text(1 << 20, 'a');
    uLongf packed_size = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> ztxt{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    ztxt.resize(ztxt.size() + packed_size);
    if (compress(ztxt.data() + 9, &packed_size, text.data(), static_cast<uLong>(text.size())) != Z_OK) return 1;
    ztxt.resize(9 + packed_size);
    for (unsigned long i = 0; i < texts; ++i) chunk(png, "zTXt", ztxt);
  }
  if (rows) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::size_t row = 1 + (std::size_t{w} * channels[color] * depth + 7) / 8;
    std::vector<unsigned char> raw(row * rows, 0);
    for (std::size_t at = 0; at < raw.size(); at += row) raw[at] = static_cast<unsigned char>(filter);
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return 1;
    packed.resize(packed_size);
    chunk(png, "IDAT", packed);
  }
  chunk(png, "IEND", {});
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fclose(f) != 0) return 1;
  return 0;
}
