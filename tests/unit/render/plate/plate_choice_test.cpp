#include "plate_choice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>

#include "temp_dir.h"

namespace gladewend {
namespace {

namespace fs = std::filesystem;
using Source = PlateChoice::Source;

struct ChoiceCase {
  const char* name;
  std::optional<std::string> option;
  const char* xdg;
  const char* home;
  std::set<std::string> present;  // the paths where something stands
  PlateChoice choice;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoosePlate : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoosePlate, TakesTheOptionThenTheUsersPaintingThenTheOneBesideTheProgram) {
  const ChoiceCase& c = GetParam();
  const PlateChoice got =
      choose_plate(c.option, c.xdg, c.home, [&](const fs::path& p) { return c.present.count(p.string()) > 0; });
  EXPECT_EQ(got.source, c.choice.source);
  EXPECT_EQ(got.path, c.choice.path);
}

const PlateChoice BESIDE{};
PlateChoice option(const char* p) { return {Source::Option, fs::path(p)}; }
PlateChoice user(const char* p) { return {Source::User, fs::path(p)}; }
PlateChoice user_folder(const char* p) { return {Source::UserFolder, fs::path(p)}; }

INSTANTIATE_TEST_SUITE_P(
    Table, ChoosePlate,
    ::testing::Values(
        ChoiceCase{"option", "photo.jpg", "/c", "/h", {}, option("photo.jpg")},
        // The option wins over a user's painting, and is taken even where nothing stands: reading
        // it then says why, and no other picture is shown.
        ChoiceCase{"option_over_user", "/p/a.png", "/c", "/h", {"/c/gladewend/plate.png"}, option("/p/a.png")},
        ChoiceCase{"option_missing", "/nowhere.png", nullptr, "/h", {}, option("/nowhere.png")},
        ChoiceCase{"user_png", std::nullopt, "/c", "/h", {"/c/gladewend/plate.png"}, user("/c/gladewend/plate.png")},
        ChoiceCase{"user_jpg", std::nullopt, "/c", "/h", {"/c/gladewend/plate.jpg"}, user("/c/gladewend/plate.jpg")},
        ChoiceCase{"png_before_jpg", std::nullopt, "/c", "/h", {"/c/gladewend/plate.jpg", "/c/gladewend/plate.png"},
                   user("/c/gladewend/plate.png")},
        ChoiceCase{"home_config_without_xdg", std::nullopt, nullptr, "/h", {"/h/.config/gladewend/plate.png"},
                   user("/h/.config/gladewend/plate.png")},
        ChoiceCase{"empty_xdg_is_unset", std::nullopt, "", "/h", {"/h/.config/gladewend/plate.jpg"},
                   user("/h/.config/gladewend/plate.jpg")},
        ChoiceCase{"relative_xdg_is_ignored", std::nullopt, "conf", "/h",
                   {"conf/gladewend/plate.png", "/h/.config/gladewend/plate.png"}, user("/h/.config/gladewend/plate.png")},
        // XDG_CONFIG_HOME set: ~/.config is not looked at.
        ChoiceCase{"xdg_set_home_config_unread", std::nullopt, "/c", "/h", {"/h/.config/gladewend/plate.png"}, BESIDE},
        ChoiceCase{"other_names_unread", std::nullopt, "/c", "/h", {"/c/gladewend/plate.jpeg", "/c/gladewend/Plate.png"},
                   BESIDE},
        ChoiceCase{"neither", std::nullopt, "/c", "/h", {}, BESIDE},
        // The user's folder of pictures comes after the user's own painting, before the shipped one.
        ChoiceCase{"user_folder", std::nullopt, "/c", "/h", {"/c/gladewend/plates"}, user_folder("/c/gladewend/plates")},
        ChoiceCase{"user_file_over_folder", std::nullopt, "/c", "/h", {"/c/gladewend/plates", "/c/gladewend/plate.jpg"},
                   user("/c/gladewend/plate.jpg")},
        ChoiceCase{"option_over_user_folder", "/p", "/c", "/h", {"/c/gladewend/plates"}, option("/p")},
        ChoiceCase{"home_config_folder", std::nullopt, nullptr, "/h", {"/h/.config/gladewend/plates"},
                   user_folder("/h/.config/gladewend/plates")},
        ChoiceCase{"no_home_at_all", std::nullopt, nullptr, nullptr, {"/.config/gladewend/plate.png"}, BESIDE},
        ChoiceCase{"empty_home", std::nullopt, nullptr, "", {"/.config/gladewend/plate.png"}, BESIDE}));

// What stands at a path, on the real file system: a link to nothing is there (reading it tells
// the user why it shows nothing); a missing file or folder is not.
TEST(EntryPresent, CountsEntriesNotTheirTargets) {
  gladewend::testing::TempDir tmp;
  std::ofstream(tmp.path() / "plate.png") << "x";
  fs::create_symlink(tmp.path() / "gone.png", tmp.path() / "dangling.png");
  fs::create_directory(tmp.path() / "folder.png");
  EXPECT_TRUE(entry_present(tmp.path() / "plate.png"));
  EXPECT_TRUE(entry_present(tmp.path() / "dangling.png"));
  EXPECT_TRUE(entry_present(tmp.path() / "folder.png"));
  EXPECT_FALSE(entry_present(tmp.path() / "missing.png"));
  EXPECT_FALSE(entry_present(tmp.path() / "missing" / "plate.png"));
  EXPECT_FALSE(entry_present(tmp.path() / "plate.png" / "plate.png"));  // a file on the way
}

// A folder named by --plate, or the user's folder, is ridden as a folder; a file is not.
TEST(ChosenFolder, TheUsersFolderAndFoldersNamedByTheOption) {
  gladewend::testing::TempDir tmp;
  std::ofstream(tmp.path() / "photo.jpg") << "x";
  fs::create_directory(tmp.path() / "holiday");
  fs::create_directory_symlink(tmp.path() / "holiday", tmp.path() / "link");
  EXPECT_TRUE(chosen_folder(option((tmp.path() / "holiday").c_str()), folder_at));
  EXPECT_TRUE(chosen_folder(option((tmp.path() / "link").c_str()), folder_at));
  EXPECT_FALSE(chosen_folder(option((tmp.path() / "photo.jpg").c_str()), folder_at));
  EXPECT_FALSE(chosen_folder(option((tmp.path() / "missing").c_str()), folder_at));
  EXPECT_TRUE(chosen_folder(user_folder("/anywhere/plates"), folder_at));
  EXPECT_FALSE(chosen_folder(user((tmp.path() / "holiday").c_str()), folder_at));
  EXPECT_FALSE(chosen_folder(BESIDE, folder_at));
}

}  // namespace
}  // namespace gladewend
