/*
 * Settles where the plate comes from by trying sources in a fixed order and stopping at the first
 * that applies. The choosing functions take the environment values and the file checks as
 * arguments; the two functions that look at the disk can be passed in as those checks.
 */
#include "plate_choice.h"

#include <system_error>

namespace gladewend {

namespace fs = std::filesystem;

std::optional<fs::path> user_plate_folder(const char* xdg_config_home, const char* home) {
  if (xdg_config_home && *xdg_config_home && fs::path(xdg_config_home).is_absolute())
    return fs::path(xdg_config_home) / "gladewend";
  if (home && *home) return fs::path(home) / ".config" / "gladewend";
  return std::nullopt;
}

PlateChoice choose_plate(const std::optional<std::string>& option, const char* xdg_config_home, const char* home,
                         const std::function<bool(const fs::path&)>& present) {
  // Taken without asking whether it exists, so a mistyped path is not replaced by another picture.
  if (option) return {PlateChoice::Source::Option, fs::path(*option)};
  if (const auto folder = user_plate_folder(xdg_config_home, home)) {
    // With both plate.png and plate.jpg there, plate.png wins, and either one hides the plates
    // folder.
    for (const char* name : USER_PLATE_NAMES)
      if (present(*folder / name)) return {PlateChoice::Source::User, *folder / name};
    if (present(*folder / USER_PLATES_FOLDER)) return {PlateChoice::Source::UserFolder, *folder / USER_PLATES_FOLDER};
  }
  return {};
}

bool entry_present(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  // A link to nothing counts as existing here because its own status is read, not its target's.
  if (fs::exists(status)) return true;
  // A missing entry, or a missing folder on the way, is an absence; any other error is not.
  return ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
}

bool chosen_folder(const PlateChoice& choice, const std::function<bool(const fs::path&)>& is_folder) {
  if (choice.source == PlateChoice::Source::UserFolder) return true;
  // A User choice is never a folder, even if a directory bears that name.
  return choice.source == PlateChoice::Source::Option && choice.path && is_folder(*choice.path);
}

bool folder_at(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace gladewend
