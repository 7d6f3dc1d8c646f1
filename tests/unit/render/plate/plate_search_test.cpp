#include "plate_search.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "failure.h"
#include "temp_dir.h"

namespace gladewend {
namespace {

namespace fs = std::filesystem;

using testing::touch;

struct Layout {
  bool beside = false, packaged = false;
};

class PlateSearchTest : public ::testing::Test {
 protected:
  gladewend::testing::TempDir tmp;
  fs::path bin() const { return tmp.path() / "bin"; }
  fs::path appdir() const { return tmp.path() / "squashfs-root"; }
  fs::path packaged() const { return appdir() / "usr/share/gladewend/plate.png"; }
  PlateSearch search(bool appimage_vars = true) const {
    PlateSearch s{bin(), std::nullopt, std::nullopt};
    if (appimage_vars) {
      s.appimage = (tmp.path() / "Gladewend.AppImage").string();
      s.appdir = appdir().string();
    }
    return s;
  }
};

TEST_F(PlateSearchTest, PrefersThePlateBesideTheProgram) {
  touch(bin() / "plate.png");
  touch(packaged());
  EXPECT_EQ(find_plate_in(search()), bin() / "plate.png");
}

TEST_F(PlateSearchTest, FallsBackToThePackagesCopy) {
  fs::create_directories(bin());
  touch(packaged());
  EXPECT_EQ(find_plate_in(search()), packaged());
}

TEST_F(PlateSearchTest, PackageCopyNeedsBothAppImageVariables) {
  fs::create_directories(bin());
  touch(packaged());
  EXPECT_FALSE(find_plate_in(search(false)));
  PlateSearch only_appdir = search();
  only_appdir.appimage.reset();
  EXPECT_FALSE(find_plate_in(only_appdir));
  PlateSearch only_appimage = search();
  only_appimage.appdir.reset();
  EXPECT_FALSE(find_plate_in(only_appimage));
}

TEST_F(PlateSearchTest, NothingFoundAnywhere) {
  fs::create_directories(bin());
  EXPECT_FALSE(find_plate_in(search()));
  EXPECT_FALSE(find_plate_in(PlateSearch{}));
}

TEST_F(PlateSearchTest, ExistenceIsAllThatCounts) {
  // A directory of that name is found (decoding fails later), and so is a link to a file.
  fs::create_directories(bin() / "plate.png");
  touch(packaged());
  EXPECT_EQ(find_plate_in(search()), bin() / "plate.png");

  touch(tmp.path() / "real.png");
  fs::remove(bin() / "plate.png");
  fs::create_symlink(tmp.path() / "real.png", bin() / "plate.png");
  EXPECT_EQ(find_plate_in(search()), bin() / "plate.png");
}

// A link to nothing is a plate put there that cannot be reached: the line names the link, where
// it points (from the link's folder when the link is relative) and why that cannot be read.
TEST_F(PlateSearchTest, ALinkToNothingNamesItsTarget) {
  fs::create_directories(bin());
  touch(packaged());
  const struct {
    fs::path target, named;
  } links[] = {{tmp.path() / "nowhere.png", tmp.path() / "nowhere.png"},
               {"../gone/plate.png", tmp.path() / "gone/plate.png"}};
  for (const auto& link : links) {
    fs::remove(bin() / "plate.png");
    fs::create_symlink(link.target, bin() / "plate.png");
    try {
      find_plate_in(search());
      ADD_FAILURE() << "a link to nothing passed: " << link.target;
    } catch (const Failure& f) {
      EXPECT_EQ(std::string(f.what()), "cannot read plate " + (bin() / "plate.png").string() + ": it is a link to " +
                                           link.named.string() + ": No such file or directory");
    }
  }
}

TEST_F(PlateSearchTest, NameIsExactlyPlatePng) {
  touch(bin() / "Plate.png");
  touch(bin() / "plate.PNG");
  EXPECT_FALSE(find_plate_in(search(false)));
}

// A plate that is there but cannot be reached is reported with its path and the reason, not
// taken for a missing one.
TEST_F(PlateSearchTest, APlateOutOfReachSaysWhy) {
  fs::create_directories(bin());
  fs::create_symlink("plate.png", bin() / "plate.png");  // a link to itself
  touch(packaged());
  try {
    find_plate_in(search());
    ADD_FAILURE() << "a link loop passed";
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), "cannot read plate " + (bin() / "plate.png").string() +
                                         ": Too many levels of symbolic links");
  }
  // A folder that may not be searched: the permission only stops someone other than root.
  fs::remove(bin() / "plate.png");
  touch(bin() / "plate.png");
  fs::permissions(bin(), fs::perms::owner_write | fs::perms::owner_read);
  if (::geteuid() != 0) {
    try {
      find_plate_in(search());
      ADD_FAILURE() << "an unsearchable folder passed";
    } catch (const Failure& f) {
      EXPECT_EQ(std::string(f.what()), "cannot read plate " + (bin() / "plate.png").string() + ": Permission denied");
    }
  }
  fs::permissions(bin(), fs::perms::owner_all);
}

TEST(ProgramDirectory, IsAbsoluteAndHoldsThisExecutable) {
  const fs::path dir = program_directory();
  EXPECT_TRUE(dir.is_absolute());
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
}  // namespace gladewend
