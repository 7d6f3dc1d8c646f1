// Writes the fuzz targets' first corpora into FOLDER/<target>/, from the tests' own writers: a
// PNG of every color type and depth, plain and interlaced, with every row filter (libpng, as the
// decoder's tests write them); JPEGs by libjpeg, grey and color, baseline and progressive; and
// command lines the options' tests use. The e2e generators' hostile plates are added by
// script/fuzz.
//   make_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jpeg_writer.h"
#include "png_reference.h"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// Arguments as the targets read them: separated by NUL bytes.
std::string line(const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? std::string(1, '\0') : "") + args[i];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  const struct {
    int color;
    std::vector<int> depths;
  } kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  for (const auto& k : kinds)
    for (const int depth : k.depths)
      for (const bool interlaced : {false, true}) {
        const auto png = text(gladewend::testing::write_png({k.color, depth, interlaced, 13, 7}));
        const std::string name = "c" + std::to_string(k.color) + "d" + std::to_string(depth) + (interlaced ? "i" : "") + ".png";
        put(root / "png_plate", name, png);
        put(root / "plate_file", name, png);
      }
  for (const bool grey : {true, false})
    for (const bool progressive : {false, true}) {
      const auto jpeg = gladewend::testing::encode_jpeg(19, 11, grey, progressive, [](std::vector<JSAMPLE>& row, unsigned y) {
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = JSAMPLE(i * 7 + y * 13);
      });
      const std::string name = std::string(grey ? "grey" : "rgb") + (progressive ? "_progressive" : "") + ".jpg";
      put(root / "jpeg_plate", name, text(jpeg.bytes));
      put(root / "plate_file", name, text(jpeg.bytes));
    }
  put(root / "plate_file", "gif", "GIF89a\1\0\1\0");
  put(root / "plate_file", "bmp", "BM\0\0\0\0");

  const std::vector<std::vector<std::string>> saver = {
      {}, {"--windowed"}, {"--version"}, {"-h"}, {"--help", "--root"}, {"-window-id", "0x1a00007"}, {"-ROOT"},
      {"--capture", "out", "640x360", "2"}, {"-window", "-delay", "66666", "-fps"}, {"--plate", "/tmp/a.jpg", "-root"},
      {"-plate", "", "-delay", "-1"}, {"-install", "-visual", "default", "-mono", "-window-id", "0x2a"}};
  for (std::size_t i = 0; i < saver.size(); ++i) put(root / "saver_options", std::to_string(i), line(saver[i]));
  const std::vector<std::vector<std::string>> capture = {
      {"out", "640x360", "2.5"}, {"out", "--frames", "2280-2880"}, {"out", "--FRAMES", "0-0", "1e1"},
      {"out", "--frames"}, {"out", "99999999999x1", "-0.5", "--frames", "9-1"}};
  for (std::size_t i = 0; i < capture.size(); ++i) put(root / "capture_options", std::to_string(i), line(capture[i]));
  const std::vector<std::vector<std::string>> hack = {
      {"\x01", "-root"}, {"0x1a00007", "-root"}, {"", "-window-id", "123"}, {"\x01", "--window-id"},
      {"junk", "-window-id", "0X1FFFFFFF"}};
  for (std::size_t i = 0; i < hack.size(); ++i) put(root / "hack_options", std::to_string(i), line(hack[i]));
  const std::vector<std::vector<std::string>> display = {
      {"\x01", "wayland-0", "\x01", "\1"}, {"", "wayland-1", "", "\0"}, {"wayland", "\x01", "\x01", "\0"},
      {"Wayland,x11", "wayland-0", "\x01", "\1"}, {"x11", "wayland-0", "5", "\1"}, {"wayland, ", "\x01", "3", "\0"}};
  for (std::size_t i = 0; i < display.size(); ++i) put(root / "display_path", std::to_string(i), line(display[i]));
  return 0;
}
