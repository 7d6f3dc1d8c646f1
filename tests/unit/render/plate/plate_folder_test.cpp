#include "plate_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "failure.h"
#include "picture_order.h"
#include "temp_dir.h"

namespace gladewend {
namespace {

namespace fs = std::filesystem;

using testing::touch;

// Pictures in subfolders and through links, each once; other files, dangling links and a link
// back up the tree are passed over.
TEST(PlateFolder, ListsPicturesOnceThroughLinksAndLoops) {
  testing::TempDir tmp;
  const fs::path root = tmp.path() / "photos";
  touch(root / "b.jpg");
  touch(root / "A.PNG");
  touch(root / "c.JPEG");
  touch(root / "notes.txt");
  touch(root / "raw.cr2");
  touch(root / "2024" / "summer" / "lake.jpg");
  touch(tmp.path() / "elsewhere" / "far.png");
  fs::create_directory_symlink(root, root / "2024" / "back_up");          // a loop
  fs::create_directory_symlink(tmp.path() / "elsewhere", root / "linked");  // followed
  fs::create_symlink(root / "b.jpg", root / "same_as_b.jpg");               // a second name
  fs::create_symlink(root / "gone.jpg", root / "dangling.jpg");
  fs::create_directory(root / "folder.jpg");  // a folder, whatever its name

  const std::vector<fs::path> got = list_pictures(root);
  const std::vector<fs::path> want = {root / "2024" / "summer" / "lake.jpg", root / "A.PNG", root / "b.jpg",
                                      root / "c.JPEG", root / "linked" / "far.png", root / "same_as_b.jpg"};
  EXPECT_EQ(got, want);
}

TEST(PlateFolder, AFolderThatCannotBeListedIsNamed) {
  testing::TempDir tmp;
  try {
    list_pictures(tmp.path() / "missing");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_NE(std::string(f.what()).find("cannot read picture folder " + (tmp.path() / "missing").string()),
              std::string::npos)
        << f.what();
  }
}

TEST(PictureNames, PngAndJpegInAnyCase) {
  for (const char* yes : {"a.png", "a.PNG", "b.jpg", "c.JpEg", "dir/x.y.jpeg"}) EXPECT_TRUE(picture_name(yes)) << yes;
  for (const char* no : {"a.gif", "png", ".png.txt", "a.jpe", "a", "a.webp"}) EXPECT_FALSE(picture_name(no)) << no;
}

std::vector<fs::path> names(int n) {
  std::vector<fs::path> v;
  for (int i = 0; i < n; ++i) v.push_back("p" + std::to_string(100 + i) + ".jpg");
  return v;
}

// Shuffled: every round shows each picture once, the rounds differ, and no picture comes twice
// in a row, also across a round's end.
TEST(PictureOrder, ShufflesEachRoundWithoutRepeats) {
  for (const int n : {1, 2, 3, 7, 40}) {
    PictureOrder order([&] { return names(n); }, true, 38 + n);
    std::vector<std::vector<fs::path>> rounds(6);
    std::optional<fs::path> last;
    for (auto& round : rounds)
      for (int i = 0; i < n; ++i) {
        const auto p = order.next();
        ASSERT_TRUE(p);
        if (n > 1) {
          EXPECT_NE(p, last) << "n " << n;
        }
        last = p;
        round.push_back(*p);
      }
    for (const auto& round : rounds) EXPECT_EQ(std::set<fs::path>(round.begin(), round.end()).size(), std::size_t(n));
    if (n >= 7) {
      EXPECT_NE(rounds[0], rounds[1]);
      EXPECT_NE(rounds[0], names(n));
    }
  }
}

// In capture the order is the names' own, round after round: frames are reproducible.
TEST(PictureOrder, NameOrderWhenNotShuffled) {
  PictureOrder order([] { return std::vector<fs::path>{"c.png", "a.png", "b/z.jpg", "b/a.jpg"}; }, false, 0);
  std::vector<fs::path> got;
  for (int i = 0; i < 8; ++i) got.push_back(*order.next());
  const std::vector<fs::path> want = {"a.png", "b/a.jpg", "b/z.jpg", "c.png", "a.png", "b/a.jpg", "b/z.jpg", "c.png"};
  EXPECT_EQ(got, want);
}

// The folder is looked at again at each round's start: pictures added come in the next round,
// removed ones go; a picture that failed is never offered again; nothing left gives none.
TEST(PictureOrder, FollowsTheFolderBetweenRoundsAndDropsBrokenPictures) {
  std::vector<fs::path> folder = {"a.png", "b.png"};
  int listed = 0;
  PictureOrder order([&] { ++listed; return folder; }, false, 0);
  EXPECT_EQ(order.next(), fs::path("a.png"));
  folder = {"a.png", "b.png", "c.png"};
  EXPECT_EQ(order.next(), fs::path("b.png"));  // the round under way goes on as it began
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(order.next(), fs::path("a.png"));
  EXPECT_EQ(listed, 2);
  order.drop("b.png");
  EXPECT_EQ(order.next(), fs::path("c.png"));
  EXPECT_EQ(order.next(), fs::path("a.png"));
  EXPECT_EQ(order.next(), fs::path("c.png"));
  folder = {"b.png"};
  EXPECT_EQ(order.next(), std::nullopt);
  folder = {"d.png"};
  EXPECT_EQ(order.next(), fs::path("d.png"));
}

}  // namespace
}  // namespace gladewend
