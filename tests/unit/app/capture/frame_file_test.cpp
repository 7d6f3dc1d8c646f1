/*
 * Exercises replace_file on real folders, each test in a temporary directory of its own. The three
 * outcomes are covered in turn: true with the new bytes under the name, a Failure thrown when the
 * name cannot be replaced, and false when the callback cancels. After each one the folder is
 * listed, so a leftover temporary file would show up as an extra entry.
 */
#include "frame_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "failure.h"
#include "temp_dir.h"

namespace gladewend {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// which no comparison here accepts.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only a view of the string's memory. A temporary made from a literal lives until the end of the
// full expression, long enough for the call it is passed to, but the span must not be kept beyond
// that.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // directory_iterator promises no order, so the names are sorted before they are compared.
  std::sort(out.begin(), out.end());
  return out;
}

struct ReplaceCase {
  const char* name;
  std::function<void(const fs::path& dir)> before;  // what stands in the folder beforehand
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceFile : public ::testing::TestWithParam<ReplaceCase> {
 protected:
  gladewend::testing::TempDir tmp;
};

// Whatever held the name, the name ends up holding the new bytes and nothing outside changes.
TEST_P(ReplaceFile, PutsTheBytesUnderTheNameAndTouchesNothingElse) {
  // `outside` lies next to the folder, where the link ../outside.txt leads; writing through that
  // link would overwrite "precious".
  const fs::path dir = tmp.path() / "shots", outside = tmp.path() / "outside.txt";
  fs::create_directory(dir);
  std::ofstream(outside) << "precious";
  GetParam().before(dir);
  ASSERT_TRUE(replace_file(dir / "frame.png", bytes("new frame"), "check frame"));
  // Looks at the name itself, whereas the read below would follow a link and could find the right
  // bytes in the wrong file.
  EXPECT_FALSE(fs::is_symlink(dir / "frame.png"));
  EXPECT_EQ(read(dir / "frame.png"), "new frame");
  EXPECT_EQ(read(outside), "precious");
  EXPECT_EQ(entries(dir).size(), 1u) << "a temporary file was left";
}

// The stale file holds 14 bytes and the new one 9, so overwriting in place without truncating
// would leave a visible tail.
INSTANTIATE_TEST_SUITE_P(
    Names, ReplaceFile,
    ::testing::Values(ReplaceCase{"nothing", [](const fs::path&) {}},
                      ReplaceCase{"stale_file", [](const fs::path& d) { std::ofstream(d / "frame.png") << "old and longer"; }},
                      ReplaceCase{"link_to_a_file_outside",
                                  [](const fs::path& d) { fs::create_symlink("../outside.txt", d / "frame.png"); }},
                      ReplaceCase{"dangling_link", [](const fs::path& d) { fs::create_symlink("../gone", d / "frame.png"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFileFails, WithOneLineNamingThePathAndLeavesNoTemporaryFile) {
  gladewend::testing::TempDir tmp;
  fs::create_directory(tmp.path() / "frame.png");  // a directory cannot be replaced by a file
  try {
    replace_file(tmp.path() / "frame.png", bytes("x"), "check frame");
    // Reached only if nothing was thrown; without it such a run would pass unnoticed.
    FAIL() << "succeeded";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "cannot write check frame " + (tmp.path() / "frame.png").string() + ": Is a directory");
  }
  EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"frame.png"});
}

TEST(ReplaceFileCancelled, DropsTheFileAndKeepsTheOldOne) {
  gladewend::testing::TempDir tmp;
  std::ofstream(tmp.path() / "frame.png") << "old";
  // The callback answers true, which cancels the replacement: that is reported by the return
  // value, not by an exception.
  EXPECT_FALSE(replace_file(tmp.path() / "frame.png", bytes("new"), "check frame", [] { return true; }));
  EXPECT_EQ(read(tmp.path() / "frame.png"), "old");
  EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"frame.png"});
}

}  // namespace
}  // namespace gladewend
