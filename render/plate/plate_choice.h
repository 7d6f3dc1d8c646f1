#pragma once
// Which painting a run shows: the one named on the command line (a picture, or a folder of them),
// else the user's own in their configuration folder, else the user's folder of pictures there,
// else the one beside the program (plate_search.h). Pure: what is there is asked of the caller.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gladewend {

// The names the user's painting may have in $XDG_CONFIG_HOME/gladewend/, in the order tried.
inline constexpr const char* USER_PLATE_NAMES[] = {"plate.png", "plate.jpg"};
// The user's folder of pictures in $XDG_CONFIG_HOME/gladewend/, shown one per ride cycle.
inline constexpr const char* USER_PLATES_FOLDER = "plates";

struct PlateChoice {
  enum class Source { Option, User, UserFolder, BesideProgram };
  Source source = Source::BesideProgram;
  std::optional<std::filesystem::path> path;  // none for BesideProgram: plate_search.h finds it
  bool operator==(const PlateChoice&) const = default;
};

// The user's gladewend configuration folder: $XDG_CONFIG_HOME/gladewend when that is an absolute
// path (relative ones are ignored, as the XDG rules ask), else $HOME/.config/gladewend; none
// without a HOME either. Null or empty variables count as unset.
std::optional<std::filesystem::path> user_plate_folder(const char* xdg_config_home, const char* home);

// `option`: the file after --plate, if given. `present` says whether something stands at a path
// (a file, a folder, a link even to nothing): a user's painting that is there is chosen, and a
// choice that cannot be read is an error, never a quiet fall back to another picture.
PlateChoice choose_plate(const std::optional<std::string>& option, const char* xdg_config_home, const char* home,
                         const std::function<bool(const std::filesystem::path&)>& present);

// `present` for this machine: an entry at the path, links not followed; a path that cannot be
// looked at (a folder on the way that may not be searched) counts as there, so that reading it
// gives the reason.
bool entry_present(const std::filesystem::path& path);

// Whether the choice is a folder of pictures: the user's folder, or a folder named by --plate
// (`is_folder` says whether a path is a folder, links followed).
bool chosen_folder(const PlateChoice& choice, const std::function<bool(const std::filesystem::path&)>& is_folder);

// `is_folder` for this machine.
bool folder_at(const std::filesystem::path& path);

}  // namespace gladewend
